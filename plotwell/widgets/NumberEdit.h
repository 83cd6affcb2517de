#ifndef PLOTWELL_WIDGETS_NUMBEREDIT_H
#define PLOTWELL_WIDGETS_NUMBEREDIT_H

#include <cstdint>
#include <functional>
#include <string>

namespace Plotwell
{
   // What the number edit's rules need of the edit they run in.
   class iNumberEditHost
   {
   public:
      virtual std::string EditText() const = 0;
      // Shows a text; an edit with its window then reports the change
      // (TNumberEditCore::Change) as typing does.
      virtual void SetEditText(std::string const &text) = 0;
      virtual long SelStart() const = 0;
      virtual long SelEnd() const = 0;
      virtual void SetCaret(long position) = 0;
      virtual bool HasWindow() const = 0;
      virtual void Beep() = 0;
      // The edit's own change event.
      virtual void FireChange() = 0;

   protected:
      ~iNumberEditHost() = default;
   };

   // The number edit without its window: the key filter, the check of every
   // changed text against the bounds, the refusal that puts the last good
   // text back, and the value's setters.
   class TNumberEditCore
   {
   public:
      // The refusals and their codes.
      enum : std::uint32_t
      {
         ErrFloat = 1,
         ErrNegative = 2,
         ErrAboveMax = 3,
         ErrInvalidKey = 4,
         ErrBelowMin = 5,
      };

      explicit TNumberEditCore(iNumberEditHost &host);

      std::function<void(double NewValue)> OnValueChange;
      std::function<void()> OnEnterPressed;
      std::function<void(std::uint32_t code, std::string const &codemsg)> OnKeyError;

      double Value() const noexcept { return FValue; }
      void setValue(double v);
      double MaxValue() const noexcept { return FMaxValue; }
      void setMaxValue(double v);
      double MinValue() const noexcept { return FMinValue; }
      void setMinValue(double v);
      bool AllowFloat() const noexcept { return FAllowFloat; }
      void setAllowFloat(bool b);
      bool BeepOnError() const noexcept { return FBeepOnError; }
      void setBeepOnError(bool b) noexcept { FBeepOnError = b; }
      // A plain number with a point; anything else is 0.
      void setText(std::string const &s);

      // A typed character, before the edit takes it: false drops it.
      bool KeyPress(char32_t key);
      // Every change of the edit's text.
      void Change();
      void DoError(std::uint32_t code);

      // The text of a refusal, built with the bounds as they are now.
      std::string ErrorMessage(std::uint32_t code) const;

   private:
      iNumberEditHost &host;
      double FValue = 0;
      double FMaxValue = 2147483647;
      double FMinValue = 0;
      bool FAllowFloat = true;
      bool FBeepOnError = false;
      std::string OldText;
      bool inError = false;
   };
}

#endif
