#ifndef PLOTWELL_WIDGETS_WX_TQELDATETIMEPICKER_H
#define PLOTWELL_WIDGETS_WX_TQELDATETIMEPICKER_H

#include "plotwell/widgets/DateTimePicker.h"

#include <wx/panel.h>

class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxTimePickerCtrl;

namespace Plotwell
{
   // The date or time entry field: a date control with its drop-down
   // calendar (no date allowed in check-box mode), or a time control with a
   // check box in front in that mode. The rules are the headless picker's;
   // this window shows them and reports the user's changes to it. The
   // calendar colours are kept, not drawn: the desktop's calendar draws
   // itself.
   class TQelDateTimePicker: public wxPanel, private iDateTimeNative
   {
   public:
      // now: the value it starts with; by default the local clock's.
      explicit TQelDateTimePicker(wxWindow *parent, wxWindowID id = wxID_ANY, wxString const &name = "TQelDateTimePicker");
      TQelDateTimePicker(wxWindow *parent, wxWindowID id, TDateTime now, wxString const &name = "TQelDateTimePicker");
      ~TQelDateTimePicker() override;

      DateTimePicker &Rules() noexcept { return picker; }

      TDateTime GetDate() const noexcept { return picker.GetDate(); }
      TDateTime GetTime() const noexcept { return picker.GetTime(); }
      void SetDate(TDateTime value) { picker.SetDate(value); }
      void SetTime(TDateTime value) { picker.SetTime(value); }
      TDateTime GetMaxDate() const noexcept { return picker.GetMaxDate(); }
      TDateTime GetMinDate() const noexcept { return picker.GetMinDate(); }
      void SetMaxDate(TDateTime value) { picker.SetMaxDate(value); }
      void SetMinDate(TDateTime value) { picker.SetMinDate(value); }
      bool GetChecked() const noexcept { return picker.GetChecked(); }
      void SetChecked(bool value) { picker.SetChecked(value); }
      bool GetShowCheckbox() const noexcept { return picker.GetShowCheckbox(); }
      void SetShowCheckbox(bool value) { picker.SetShowCheckbox(value); }
      TDateTimeKind GetKind() const noexcept { return picker.GetKind(); }
      void SetKind(TDateTimeKind value) { picker.SetKind(value); }
      TQelDateTimeColors &CalColors() noexcept { return picker.CalColors(); }

      // The control the user types into: a date or a time control.
      wxWindow *Control() const noexcept { return control; }
      wxDatePickerCtrl *DateControl() const noexcept;
      wxTimePickerCtrl *TimeControl() const noexcept;
      wxCheckBox *CheckBox() const noexcept { return checkBox; }

      bool Enable(bool enable = true) override;
      // The control takes the font, and the picker the height it then needs.
      bool SetFont(wxFont const &font) override;

   private:
      void Init(TDateTime now);
      void CreateControl();
      void ReportShown();
      void FitControl();
      void DateChanged(wxDateEvent &event);

      bool SendDateTime(TSystemTime const &time) override;
      void SendNoDate() override;
      bool ReadDateTime(TSystemTime &time) override;
      void SendRange(TDateTime minimum, TDateTime maximum) override;
      void SendCalColor(int index, Chart::TColor rgb) override;
      void Repaint() override;

      DateTimePicker picker;
      wxWindow *control = nullptr;
      wxCheckBox *checkBox = nullptr;
      bool hasDate = true;
      bool ownFont = false;
   };
}

#endif
