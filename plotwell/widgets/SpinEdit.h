#ifndef PLOTWELL_WIDGETS_SPINEDIT_H
#define PLOTWELL_WIDGETS_SPINEDIT_H

#include <cstdint>
#include <functional>
#include <string>

namespace Plotwell
{
   // What the spin edit's rules need of its edit.
   class iSpinEditHost
   {
   public:
      virtual std::string EditText() const = 0;
      // Shows a text without reporting it as a change.
      virtual void SetEditTextQuietly(std::string const &text) = 0;
      // Shows a text as typing does: the edit reports the change
      // (TSpinEditCore::TextChanged).
      virtual void SetEditText(std::string const &text) = 0;
      virtual void SelectAll() = 0;
      virtual void CaretToEnd() = 0;

   protected:
      ~iSpinEditHost() = default;
   };

   // The spin edit without its window: a 64-bit value whose text the owner
   // supplies; a typed text is the owner's to read and report back with
   // BacksetValue. Steps stop at the ends of the 64-bit range.
   class TSpinEditCore
   {
   public:
      // Where a change came from.
      enum : int
      {
         SourceControl = 0,
         SourceTyped = 1,
         SourceAssigned = -1,
      };

      // Key codes of the keys it acts on.
      enum : int
      {
         KeyPageUp = 33,
         KeyPageDown = 34,
         KeyUp = 38,
         KeyDown = 40,
      };

      static constexpr int WheelNotch = 120;

      explicit TSpinEditCore(iSpinEditHost &host);

      std::function<void(int Source)> OnChange;
      std::function<std::string(std::int64_t Value)> OnGetValueText;

      std::int64_t Value() const noexcept { return FValue; }
      void SetValue(std::int64_t v);
      void BacksetValue(std::int64_t v) noexcept { FValue = v; }
      std::int64_t Min() const noexcept { return FMin; }
      void SetMin(std::int64_t v);
      std::int64_t Max() const noexcept { return FMax; }
      void SetMax(std::int64_t v);
      std::int64_t Increment() const noexcept { return FIncrement; }
      void SetIncrement(std::int64_t v) noexcept { FIncrement = v > 0 ? v : 1; }
      // Limited only while a bound is not 0.
      bool Limited() const noexcept { return FMin != 0 || FMax != 0; }

      std::string Text() const { return host.EditText(); }
      void SetText(std::string const &s);

      void doIncrement();
      void doDecrement();
      void ChangeStep(int source);

      // The edit's own text change.
      void TextChanged() { ChangeStep(SourceTyped); }
      // Every key-down and key-up of the edit: true when the key was used.
      bool KeyDownOrUp(int key);
      void EnterPressed();
      void Leave();
      void Wheel(int amount);

      // Increment, bounds and text onto another spin edit; then the rest of
      // the control (its change handler among it) is copied, and dest
      // reports the change as assigned.
      void AssignTo(TSpinEditCore &dest, std::function<void()> const &copyRest) const;

   private:
      std::string ValueText(std::int64_t v) const;
      void Step(bool up);

      iSpinEditHost &host;
      std::int64_t FValue = 0;
      std::int64_t FMin = 0;
      std::int64_t FMax = 0;
      std::int64_t FIncrement = 1;
      bool FdownKey = false;
      std::int64_t wheel = 0;
   };
}

#endif
