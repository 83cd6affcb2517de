#include "settings/panel/MySpinCtrl.h"

#include "settings/panel/Beep.h"
#include "settings/panel/MySpinButton.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/TextFit.h"
#include "settings/panel/logic/SpinText.h"

#include <wx/sizer.h>
#include <wx/valtext.h>

#include <algorithm>

wxDEFINE_EVENT(myEVT_SPIN_CTRL_CHANGED, MySpinCtrlChangedEvent);

MySpinCtrlChangedEvent::MySpinCtrlChangedEvent(int id, bool valid_):
   wxCommandEvent(myEVT_SPIN_CTRL_CHANGED, id), valid(valid_)
{ }

namespace
{
   enum part_id
   {
      arrow_id = 1,
      text_id = 2
   };

   wxString decimal(std::int32_t value)
   { return wxString::Format("%d", static_cast<int>(value)); }

   std::int32_t read_text(wxTextCtrl const *text)
   { return read_spin_text(text->GetValue().utf8_string()); }
}

// The spin control's text field: as wide as the range's longest number.
class CustomTextCtrl: public MyTextCtrl
{
public:
   CustomTextCtrl(MySpinCtrl *owner_, std::int32_t value):
      MyTextCtrl(owner_, text_id, decimal(value), wxDefaultPosition, wxDefaultSize, 0,
         wxTextValidator(wxFILTER_NUMERIC), "text"),
      owner(owner_)
   {
      // GTK knows the entry's margins only once it is realized
      Bind(wxEVT_CREATE, [this](wxWindowCreateEvent &event) {
         event.Skip();
         if(event.GetWindow() != this)
            return;
         InvalidateBestSize();
         owner->InvalidateBestSize();
         owner->GetSizer()->SetSizeHints(owner);
         if(wxWindow *page = owner->GetParent())
         {
            page->Layout();
            page->FitInside();
         }
      });
   }

protected:
   wxSize DoGetBestSize() const override
   {
      // The entry's frame and margins come on top of the digits, and room
      // for the cursor after them: without it GTK scrolls the first digit
      // away.
      return wxSize(width_for_text(*this, widest_value()) + FromDIP(2), MyTextCtrl::DoGetBestSize().GetHeight());
   }

private:
   // No allowed value is wider in this font: the longer bound's length in
   // the widest digit, with the sign where the range has one.
   wxString widest_value() const
   {
      wxString const minimum = decimal(owner->minimum);
      wxString const maximum = decimal(owner->maximum);
      wxString digit = "0";
      for(char d = '1'; d <= '9'; ++d)
         if(GetTextExtent(wxString(d)).GetWidth() > GetTextExtent(digit).GetWidth())
            digit = wxString(d);
      auto const digits = [](wxString const &number) { return number.length() - (number.StartsWith("-") ? 1 : 0); };
      wxString rtn(digit[0], std::max(digits(minimum), digits(maximum)));
      if(owner->minimum < 0)
         rtn.Prepend("-");
      return rtn;
   }

   MySpinCtrl *const owner;
};

// The spin control's arrows: no taller than a line of text needs. The
// toolkit's own arrows here are wider and taller than a native narrow pair
// and fail to draw below their minimum, so neither size goes under it.
class CustomSpinButton: public MySpinButton
{
public:
   explicit CustomSpinButton(wxWindow *owner):
      MySpinButton(owner, arrow_id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL, "My Spin Button")
   { }

   static constexpr int narrowest = 10;

protected:
   wxSize DoGetBestSize() const override
   {
      wxSize const toolkit = MySpinButton::DoGetBestSize();
      return wxSize(toolkit.GetWidth(), std::max(GetCharHeight() + 8, toolkit.GetHeight()));
   }
};

MySpinCtrl::MySpinCtrl(wxWindow *parent, wxWindowID id, std::int32_t minimum_, std::int32_t maximum_,
   std::int32_t value_, wxPoint const &pos, wxSize const &size, long):
   wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
   text(nullptr),
   arrow(nullptr),
   value(value_),
   minimum(minimum_),
   maximum(maximum_),
   updating(false)
{
   text = new CustomTextCtrl(this, value);
   arrow = new CustomSpinButton(this);
   arrow->SetRange(minimum, maximum);
   arrow->SetValue(value);
   // both were measured before their own sizes could answer
   text->InvalidateBestSize();
   arrow->InvalidateBestSize();

   auto *sizer = new wxBoxSizer(wxHORIZONTAL);
   sizer->Add(text, 0);
   sizer->Add(3, 10);
   sizer->Add(arrow, 0, wxEXPAND);
   arrow->SetMaxSize(wxSize(std::max(CustomSpinButton::narrowest, arrow->GetBestSize().GetWidth()), -1));
   SetSizer(sizer);
   Layout();
   sizer->SetSizeHints(this);

   text->Bind(wxEVT_TEXT, &MySpinCtrl::on_text_changed, this);
   text->Bind(wxEVT_KEY_DOWN, &MySpinCtrl::on_text_key, this);
   arrow->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent &) { on_arrow(1); });
   arrow->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent &) { on_arrow(-1); });
   Bind(wxEVT_COMMAND_SET_FOCUS, &MySpinCtrl::on_part_focus, this);
   Bind(wxEVT_COMMAND_KILL_FOCUS, &MySpinCtrl::on_part_focus_lost, this);
}

void MySpinCtrl::set_value(std::int32_t new_value)
{
   if(new_value < minimum || new_value > maximum)
      return;
   value = new_value;
   arrow->SetValue(value);
   text->ChangeValue(decimal(value));
}

wxTextCtrl *MySpinCtrl::get_text_part() const
{ return text; }

wxSpinButton *MySpinCtrl::get_arrow_part() const
{ return arrow; }

void MySpinCtrl::on_text_changed(wxCommandEvent &)
{
   // Not skipped: the text field's own event ends here.
   if(updating)
      return;
   std::int32_t const number = read_text(text);
   if(number >= minimum && number <= maximum)
   {
      value = number;
      arrow->SetValue(value);
      report(true);
   }
   else
      report(false);
}

void MySpinCtrl::on_arrow(int step)
{
   if((step > 0 && value >= maximum) || (step < 0 && value <= minimum))
   {
      // the toolkit's arrows may have moved on their own
      arrow->SetValue(value);
      return;
   }
   set_value(value + step);
   text->SetFocus();
   text->SelectAll();
   report(true);
}

void MySpinCtrl::on_text_key(wxKeyEvent &event)
{
   int const key = event.GetKeyCode();
   if((key != WXK_UP && key != WXK_DOWN) || event.ControlDown() || event.AltDown())
   {
      event.Skip();
      return;
   }
   int const step = key == WXK_UP ? 1 : -1;
   if((step > 0 && value >= maximum) || (step < 0 && value <= minimum))
   {
      system_beep();
      return;
   }
   value += step;
   arrow->SetValue(value);
   updating = true;
   text->ChangeValue(decimal(value));
   updating = false;
   text->SelectAll();
   report(true);
}

void MySpinCtrl::on_part_focus(wxCommandEvent &event)
{
   wxWindow *const parent = GetParent();
   if(parent == nullptr)
      return;
   wxCommandEvent relabelled(event);
   relabelled.SetId(GetId());
   relabelled.SetEventObject(parent);
   parent->GetEventHandler()->ProcessEvent(relabelled);
}

void MySpinCtrl::on_part_focus_lost(wxCommandEvent &event)
{
   // Ends here: the parent hears the corrected value instead.
   if(event.GetId() != text_id)
      return;
   std::int32_t const number = read_text(text);
   if(number < minimum)
      value = minimum;
   else if(number > maximum)
      value = maximum;
   if(number != value)
   {
      text->SetValue(decimal(value));
      system_beep();
   }
}

void MySpinCtrl::report(bool valid)
{
   wxWindow *const parent = GetParent();
   if(parent == nullptr)
      return;
   if(valid)
   {
      wxCommandEvent updated(wxEVT_TEXT, GetId());
      updated.SetEventObject(parent);
      updated.SetString(text->GetValue());
      parent->GetEventHandler()->ProcessEvent(updated);
   }
   MySpinCtrlChangedEvent changed(GetId(), valid);
   changed.SetEventObject(parent);
   parent->GetEventHandler()->ProcessEvent(changed);
}
