/*
 * Presents a spin edit core as a wx control: value, limits and increment live in the core, while
 * the windows, their layout and the tab stop live here. Most calls go straight through to the
 * core, which touches the field only by way of Host. Host and core are members, so they last as
 * long as the control.
 */
#ifndef PLOTWELL_WIDGETS_WX_WINSPINEDIT_H
#define PLOTWELL_WIDGETS_WX_WINSPINEDIT_H

#include "plotwell/widgets/SpinEdit.h"

#include <wx/control.h>

#include <cstdint>
#include <functional>
#include <string>

class wxKeyEvent;
class wxTextCtrl;

namespace Plotwell
{
   class TArrowButtons;

   // A 64-bit whole number in an edit with arrows beside it. The owner
   // writes the number's text (OnGetValueText) and reads what is typed
   // (OnChange with Source 1, then BacksetValue).
   class TWinSpinEdit: public wxControl
   {
   public:
      TWinSpinEdit(wxWindow *parent, wxWindowID id = wxID_ANY, wxPoint const &pos = wxDefaultPosition);
      ~TWinSpinEdit() override;

      std::function<void(wxObject *sender, int Source)> OnChange;
      // While this is unset, the core receives an empty string as the text of any value.
      std::function<std::string(std::int64_t Value)> OnGetValueText;

      std::int64_t GetValue() const noexcept { return core.Value(); }
      void SetValue(std::int64_t v) { core.SetValue(v); }
      void BacksetValue(std::int64_t v) noexcept { core.BacksetValue(v); }
      std::int64_t GetMin() const noexcept { return core.Min(); }
      void SetMin(std::int64_t v) { core.SetMin(v); }
      std::int64_t GetMax() const noexcept { return core.Max(); }
      void SetMax(std::int64_t v) { core.SetMax(v); }
      std::int64_t GetIncrement() const noexcept { return core.Increment(); }
      void SetIncrement(std::int64_t v) noexcept { core.SetIncrement(v); }
      std::string GetText() const;
      void SetText(std::string const &s) { core.SetText(s); }
      bool GetTabStop() const noexcept { return tabStop; }
      void SetTabStop(bool b) noexcept { tabStop = b; }

      void doIncrement() { core.doIncrement(); }
      void doDecrement() { core.doDecrement(); }
      void AssignTo(TWinSpinEdit &dest) const;

      void SetFocus() override;
      // The control itself takes no focus; SetFocus sends it to the edit inside.
      bool AcceptsFocus() const override { return false; }

      wxTextCtrl *Edit() const noexcept { return FEdit; }
      TArrowButtons *Arrows() const noexcept { return FUpdown; }

      // A least height: Height takes the edit's best height when that is larger.
      static constexpr int FixedHeight = 21;
      static constexpr int FirstWidth = 121;
      // The longest plain 64-bit number, -9223372036854775808, has 20 characters and fits.
      static constexpr int MaxTextLength = 21;

   protected:
      wxSize DoGetBestSize() const override;
      void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

   private:
      struct Host final: iSpinEditHost
      {
         explicit Host(TWinSpinEdit &spin_): spin(spin_) {}
         std::string EditText() const override;
         void SetEditTextQuietly(std::string const &text) override;
         void SetEditText(std::string const &text) override;
         void SelectAll() override;
         void CaretToEnd() override;
         TWinSpinEdit &spin;
      };

      void LayoutChildren();
      void OnEditKey(wxKeyEvent &event);
      int Height() const;

      // Null until the constructor has made the children, which is why DoSetSize and
      // LayoutChildren test both pointers.
      wxTextCtrl *FEdit = nullptr;
      TArrowButtons *FUpdown = nullptr;
      bool tabStop = true;
      Host host{*this};
      // Must stay declared after host, since members are built in order of declaration and the
      // core is given a reference to host.
      TSpinEditCore core{host};
   };
}

#endif
