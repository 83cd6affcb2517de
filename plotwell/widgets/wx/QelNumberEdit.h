#ifndef PLOTWELL_WIDGETS_WX_QELNUMBEREDIT_H
#define PLOTWELL_WIDGETS_WX_QELNUMBEREDIT_H

#include "plotwell/runtime/StringLoaderFillable.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/widgets/NumberEdit.h"

#include <wx/textctrl.h>

#include <cstdint>
#include <functional>
#include <string>

class wxKeyEvent;

namespace Plotwell
{
   // A single-line edit that holds a number: keys are filtered, every change
   // is checked against the bounds, and a refused one puts the last good
   // text back and is reported with a code and its text.
   class TQelNumberEdit: public wxTextCtrl, public TStaticInterfacedObject, public iStringLoaderFillable
   {
   public:
      TQelNumberEdit(wxWindow *parent, wxWindowID id = wxID_ANY, wxPoint const &pos = wxDefaultPosition,
                     wxSize const &size = wxDefaultSize, long style = 0, wxString const &name = "QelNumberEdit");

      std::function<void(wxObject *Sender, double NewValue)> OnValueChange;
      std::function<void(wxObject *Sender)> OnEnterPressed;
      std::function<void(wxObject *Sender, std::uint32_t code, std::string const &codemsg)> OnKeyError;
      // The edit's change event: every accepted text, typed or set.
      std::function<void(wxObject *Sender)> OnChange;

      // The value the edit holds (FValue).
      double Value() const noexcept { return core.Value(); }
      void setValue(double v) { core.setValue(v); }
      double MaxValue() const noexcept { return core.MaxValue(); }
      void setMaxValue(double v) { core.setMaxValue(v); }
      double MinValue() const noexcept { return core.MinValue(); }
      void setMinValue(double v) { core.setMinValue(v); }
      bool AllowFloat() const noexcept { return core.AllowFloat(); }
      void setAllowFloat(bool b) { core.setAllowFloat(b); }
      bool BeepOnError() const noexcept { return core.BeepOnError(); }
      void setBeepOnError(bool b) noexcept { core.setBeepOnError(b); }
      std::string getText() const;
      // A plain number with a point; anything else is 0.
      void setText(std::string const &s) { core.setText(s); }

      // Name + ".ID_Text" in the context, the current text as default.
      void StringLoaderFill(std::string const &context, std::uint8_t charset) override;

   private:
      struct Host final: iNumberEditHost
      {
         explicit Host(TQelNumberEdit &edit_): edit(edit_) {}
         std::string EditText() const override;
         void SetEditText(std::string const &text) override;
         long SelStart() const override;
         long SelEnd() const override;
         void SetCaret(long position) override;
         bool HasWindow() const override { return true; }
         void Beep() override;
         void FireChange() override;
         TQelNumberEdit &edit;
      };

      void OnChar(wxKeyEvent &event);

      Host host{*this};
      TNumberEditCore core{host};
   };
}

#endif
