/*
 * Puts a native date or time control on a panel and keeps it in step with the picker object, which
 * holds the date, the kind and the check box setting. CreateControl builds the control for the
 * current kind and is run again through OnRecreate. User changes arrive in DateChanged or the
 * check box handler, and ReportShown reads the control and hands the result to the picker. The
 * Send and Read methods work in the other direction, from held values to the control and back. The
 * flag hasDate tells whether the control stands for a date at all, whatever it displays.
 */
#include "plotwell/widgets/wx/TQelDateTimePicker.h"

#include "plotwell/runtime/PlainMessage.h"

#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/timectrl.h>

#include <cmath>

namespace Plotwell
{
   namespace date_time_control
   {
      // The least width of the control, applied in FitControl.
      constexpr int PartWidth = 186;

      wxDateTime ToWx(TSystemTime const &time)
      {
         // wxDateTime counts months from 0, so wMonth 3 becomes 2, which is March. The fields must
         // form a real date; an all-zero time would give month -1.
         return wxDateTime(time.wDay, static_cast<wxDateTime::Month>(time.wMonth - 1), time.wYear, time.wHour,
            time.wMinute, time.wSecond, time.wMilliseconds);
      }

      TSystemTime FromWx(wxDateTime const &value)
      {
         TSystemTime time;
         // The value must be valid, which callers check first. The month goes back to counting
         // from 1; the weekday needs no shift, as Sunday is 0 on both sides.
         wxDateTime::Tm const tm = value.GetTm();
         time.wYear = static_cast<std::uint16_t>(tm.year);
         time.wMonth = static_cast<std::uint16_t>(tm.mon + 1);
         time.wDay = tm.mday;
         time.wDayOfWeek = static_cast<std::uint16_t>(value.GetWeekDay());
         time.wHour = tm.hour;
         time.wMinute = tm.min;
         time.wSecond = tm.sec;
         time.wMilliseconds = tm.msec;
         return time;
      }

      // The desktop's controls are made of parts: each takes the font and
      // measures itself again.
      void SetControlFont(wxWindow *window, wxFont const &font)
      {
         window->SetFont(font);
         for(wxWindow *child: window->GetChildren())
            SetControlFont(child, font);
         // Comes after the children have the font, so that the next measurement counts their new
         // sizes.
         window->InvalidateBestSize();
      }

      TDateTime LocalNow()
      {
         // Stays 0 if the conversion fails, as its result is not looked at.
         TDateTime now = 0;
         TrySystemTimeToDateTime(FromWx(wxDateTime::UNow()), now);
         return now;
      }
   }
   using namespace date_time_control;

   TQelDateTimePicker::TQelDateTimePicker(wxWindow *parent, wxWindowID id, wxString const &name):
      TQelDateTimePicker(parent, id, LocalNow(), name)
   {
   }

   TQelDateTimePicker::TQelDateTimePicker(wxWindow *parent, wxWindowID id, TDateTime now, wxString const &name):
      wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name), picker(now)
   {
      Init(now);
   }

   TQelDateTimePicker::~TQelDateTimePicker()
   {
      // Detaches the picker while the panel and its control still exist; wxPanel's destructor
      // deletes the child windows afterwards.
      picker.DestroyWnd();
   }

   void TQelDateTimePicker::Init(TDateTime)
   {
      // The sizer has to exist before CreateControl, which clears it and fills it again.
      SetSizer(new wxBoxSizer(wxHORIZONTAL));
      picker.OnRecreate = [this] { CreateControl(); };
      Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent &event) {
         picker.StyleChanged();
         event.Skip();
      });
      CreateControl();
   }

   wxDatePickerCtrl *TQelDateTimePicker::DateControl() const noexcept
   {
      // The cast gives null for a time control and also before a control exists, so callers choose
      // their branch by testing the pointer.
      return dynamic_cast<wxDatePickerCtrl *>(control);
   }

   wxTimePickerCtrl *TQelDateTimePicker::TimeControl() const noexcept
   {
      return dynamic_cast<wxTimePickerCtrl *>(control);
   }

   void TQelDateTimePicker::CreateControl()
   {
      // The picker is detached before its control is deleted. Clear(true) deletes the windows as
      // well as the sizer items, so both pointers are reset at once. The date itself survives,
      // since it is read from the picker and not from the old control.
      picker.DestroyWnd();
      wxSizer *sizer = GetSizer();
      sizer->Clear(true);
      control = nullptr;
      checkBox = nullptr;
      hasDate = true;
      wxDateTime const shown = ToWx(DateTimeToSystemTime(picker.GetDateTime()));
      if(picker.GetKind() == TDateTimeKind::dtkDate)
      {
         // The desktop's date control has no up-down mode: every mode drops down.
         long style = wxDP_DROPDOWN | wxDP_SHOWCENTURY;
         // The date control draws its own check box for this style; wxTimePickerCtrl has none, so
         // the other branch adds a separate one.
         if(picker.GetShowCheckbox())
            style |= wxDP_ALLOWNONE;
         auto *date = new wxDatePickerCtrl(this, wxID_ANY, shown, wxDefaultPosition, wxDefaultSize, style);
         date->Bind(wxEVT_DATE_CHANGED, &TQelDateTimePicker::DateChanged, this);
         control = date;
      }
      else
      {
         if(picker.GetShowCheckbox())
         {
            checkBox = new wxCheckBox(this, wxID_ANY, wxString());
            checkBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
               // A tick raises no time event, so the change is reported from here.
               hasDate = checkBox->GetValue();
               ReportShown();
            });
            sizer->Add(checkBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
         }
         auto *time = new wxTimePickerCtrl(this, wxID_ANY, shown);
         // Time events are wxDateEvent objects too, so one handler serves both kinds.
         time->Bind(wxEVT_TIME_CHANGED, &TQelDateTimePicker::DateChanged, this);
         control = time;
      }
      // The drop-down's own events come up from the calendar's combo box.
      control->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent &) { picker.DropDown(); });
      control->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent &) { picker.CloseUp(); });
      sizer->Add(control, 1, wxALIGN_CENTER_VERTICAL);
      // IsThisEnabled looks at the panel's own state and leaves its parents out. With IsEnabled, a
      // control built under a disabled parent would stay disabled after the parent is enabled.
      control->Enable(IsThisEnabled());
      if(checkBox != nullptr)
         checkBox->Enable(IsThisEnabled());

      // A rebuilt control starts with the default font, so one set through SetFont has to be given
      // again.
      if(ownFont)
         SetControlFont(control, GetFont());
      FitControl();
      // Comes last, when the control is complete: SendDateTime refuses a value while there is
      // none.
      picker.CreateWnd(this);
   }

   void TQelDateTimePicker::FitControl()
   {
      wxSize best = GetSizer()->CalcMin();
      // The width grows but does not shrink, while the height follows the font. A best size of 140
      // by 26 becomes 186 by 26, and a panel already 250 wide stays at 250.
      best.x = std::max(best.x, PartWidth);
      SetMinSize(best);
      SetSize(wxSize(std::max(GetSize().x, best.x), best.y));
      Layout();
   }

   bool TQelDateTimePicker::SetFont(wxFont const &font)
   {
      bool const changed = wxPanel::SetFont(font);
      if(control != nullptr)
      {
         // Noted so that CreateControl repeats the font. The control takes it even when the panel
         // reports no change.
         ownFont = true;
         SetControlFont(control, font);
         FitControl();
      }
      return changed;
   }

   void TQelDateTimePicker::DateChanged(wxDateEvent &event)
   {
      // A date control whose check box is cleared reports an invalid date.
      hasDate = event.GetDate().IsValid();
      ReportShown();
   }

   void TQelDateTimePicker::ReportShown()
   {
      TSystemTime shown;
      // Without a date the result is false and every field is zero; the zero time is passed on to
      // the picker as it is.
      ReadDateTime(shown);
      // The dispatch boundary: a refused date is told and the held one shown.
      try
      {
         picker.DateTimeChanged(shown);
      }
      catch(std::exception const &error)
      {
         ShowPlainMessage(error.what());
      }
   }

   // Returns false and leaves the control unchanged if there is no control, the time does not
   // convert, or the day lies outside the date control's range.
   bool TQelDateTimePicker::SendDateTime(TSystemTime const &time)
   {
      TDateTime value = 0;
      if(control == nullptr || !TrySystemTimeToDateTime(time, value))
         return false;
      wxDateTime const shown = ToWx(time);
      if(auto *date = DateControl())
      {
         wxDateTime low, high;
         date->GetRange(&low, &high);
         // Whole days are compared, so 15:30 on the last permitted day is accepted although the
         // bound stands at midnight.
         wxDateTime const day = shown.GetDateOnly();
         if((low.IsValid() && day < low.GetDateOnly()) || (high.IsValid() && day > high.GetDateOnly()))
            return false;
         date->SetValue(shown);
      }
      else if(auto *clock = TimeControl())
         clock->SetValue(shown);
      hasDate = true;
      if(checkBox != nullptr)
         checkBox->SetValue(true);
      return true;
   }

   void TQelDateTimePicker::SendNoDate()
   {
      hasDate = false;
      // A date control without wxDP_ALLOWNONE does not accept an invalid date and keeps showing
      // its last one; hasDate alone then records that there is none.
      if(auto *date = DateControl(); date != nullptr && date->HasFlag(wxDP_ALLOWNONE))
         date->SetValue(wxDefaultDateTime);
      if(checkBox != nullptr)
         checkBox->SetValue(false);
   }

   bool TQelDateTimePicker::ReadDateTime(TSystemTime &time)
   {
      // Cleared first, so a false result comes with zero fields and not with the caller's old
      // ones.
      time = TSystemTime{};
      if(control == nullptr || !hasDate)
         return false;
      wxDateTime value;
      if(auto *date = DateControl())
         value = date->GetValue();
      else if(auto *clock = TimeControl())
      {
         // The time control keeps a time of day; the day is the held one's.
         wxDateTime const day = ToWx(DateTimeToSystemTime(picker.GetDateTime()));
         // With 5 May 08:00 held and the clock at 14:30, the result is 5 May 14:30.
         value = clock->GetValue();
         if(value.IsValid())
            value = wxDateTime(day.GetDay(), day.GetMonth(), day.GetYear(), value.GetHour(), value.GetMinute(),
               value.GetSecond(), value.GetMillisecond());
      }
      if(!value.IsValid())
         return false;
      time = FromWx(value);
      return true;
   }

   void TQelDateTimePicker::SendRange(TDateTime minimum, TDateTime maximum)
   {
      // A range applies to dates, so a time control ignores it. The fraction of a bound is its
      // time of day and is cut off, and an invalid wxDateTime leaves that side open.
      auto *date = DateControl();
      if(date == nullptr)
         return;
      // A bound of 0 is none.
      wxDateTime const low = minimum != 0 ? ToWx(DateTimeToSystemTime(std::trunc(minimum))) : wxDefaultDateTime;
      wxDateTime const high = maximum != 0 ? ToWx(DateTimeToSystemTime(std::trunc(maximum))) : wxDefaultDateTime;
      date->SetRange(low, high);
   }

   void TQelDateTimePicker::SendCalColor(int, Chart::TColor) {}

   void TQelDateTimePicker::Repaint()
   {
      if(control != nullptr)
         control->Refresh();
      Refresh();
   }

   bool TQelDateTimePicker::Enable(bool enable)
   {
      // The return value speaks for the panel alone; the control and the check box are set in
      // either case.
      bool const changed = wxPanel::Enable(enable);
      // The toolkit greys the text of a disabled control itself.
      if(control != nullptr)
         control->Enable(enable);
      if(checkBox != nullptr)
         checkBox->Enable(enable);
      return changed;
   }
}
