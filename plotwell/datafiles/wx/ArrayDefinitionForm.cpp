/*
 * Shows one array file's label file and time-stamp settings in a dialog and writes edits back
 * through the interfaces the file supports. SetViewFile is the way in: it finds those interfaces,
 * fills the lists, loads the values and then works out which controls are live. While it fills,
 * FFilling is set, so the change handlers return before they touch the file. From then on a
 * handler turns a control's value into the file's units or column references and passes it on. The
 * chosen method waits in FDateTimeMethod until OKButtonClick, and both label-file buttons come
 * back through SetViewFile to reload the form.
 */
#include "plotwell/datafiles/wx/ArrayDefinitionForm.h"

#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/TQelIntervalPicker.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace Plotwell
{
   namespace
   {
      // The file side keeps its text as UTF-8. Bytes that are not valid UTF-8 come out as an empty
      // string.
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      wxStaticText *caption(wxWindow *parent, wxString const &text, wxString const &name)
      {
         return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
      }

      // GTK's file filters match case as they are written; the desktop the
      // label files come from matches "*.fsl" whatever the case.
      constexpr char const *FSLFilter = "FSL Files (*.fsl)|*.fsl;*.FSL|All Files (*.*)|*.*";
      // The largest signed 32-bit value, which a double holds exactly, so FixedNumberChange can
      // clamp to it and then cast without overflow.
      constexpr double MaxFixedValue = 2147483647;
      // 23:59 in milliseconds: 82,800,000 for the hours and 3,540,000 for the minutes make
      // 86,340,000. The clock picker works in hours and minutes, so this is the last time of day
      // it can show.
      constexpr std::int64_t MaxFixedTime = 23 * 3600000 + 59 * 60000;
      constexpr std::int64_t MinDataInterval = 1000;
      // Twenty-four days come to 2,073,600,000 milliseconds, which still fits a signed 32-bit
      // count; a twenty-fifth day would pass 2,147,483,647.
      constexpr std::int64_t MaxDataInterval = 24 * MSecsPerDay;

      // Makes the number edit of a fixed-value row. It starts at 0 and disabled, and
      // EnableControls switches it on when the row's list selection calls for a fixed value.
      TQelNumberEdit *fixedNumber(wxWindow *parent, wxString const &name)
      {
         auto *edit = new TQelNumberEdit(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name);
         edit->setMaxValue(MaxFixedValue);
         edit->setText("0");
         // Room for the largest value it takes.
         edit->SetMinSize(wxSize(edit->GetSizeFromTextSize(edit->GetTextExtent("2147483647")).GetWidth(), -1));
         edit->Enable(false);
         return edit;
      }

      wxChoice *rowList(wxWindow *parent, wxString const &name)
      {
         return new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, name);
      }

      // The folder the label file is looked for in: the current label
      // file's, else the data file's.
      std::string startFolder(std::string const &label, std::string const &data)
      {
         // "/data/run.fsl" gives "/data". A bare file name has no parent and gives an empty
         // string, as do two empty names.
         std::filesystem::path const from(label.empty() ? data : label);
         return from.parent_path().string();
      }
   }

   // The controls are made and laid out first and their handlers attached last, so the starting
   // values set here reach no handler. Creation order is also the tab order, which is why the
   // controls are made from top to bottom.
   TArrayDefinitionForm::TArrayDefinitionForm(wxWindow *owner)
      : TQelForm<wxDialog>(owner, wxID_ANY, "Array Definitions", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "ArrayDefinitionForm")
   {
      ArrayLabel = caption(this, "Array ", "ArrayLabel");
      ArrayLabel->SetFont(ArrayLabel->GetFont().Bold());
      FSLFileLabel = caption(this, "FSL File", "FSLFileLabel");
      FSLFilenameEdit = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "FSLFilenameEdit");
      // The width is measured from 28 capital Ws in the control's own font, so it follows the
      // desktop's font size.
      FSLFilenameEdit->SetMinSize(wxSize(FSLFilenameEdit->GetSizeFromTextSize(FSLFilenameEdit->GetTextExtent(
                                            wxString('W', 28))).GetWidth(), -1));
      FSLFilenameBrowseButton = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "FSLFilenameBrowseButton");
      ClearButton = new wxButton(this, wxID_ANY, "Clear", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "ClearButton");

      // wxRB_GROUP opens the group here. The two method buttons made later carry no such flag and
      // so join it, which keeps the three mutually exclusive although other controls are created
      // between them.
      NoTimestampRadioButton = new wxRadioButton(this, wxID_ANY, "No Timestamp", wxDefaultPosition, wxDefaultSize,
         wxRB_GROUP, wxDefaultValidator, "NoTimestampRadioButton");
      RealTimeRadioButton = new wxRadioButton(this, wxID_ANY, "Extract Timestamp using RealTime fields", wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "RealTimeRadioButton");

      auto *fields = new wxFlexGridSizer(3, wxSize(8, 4));
      fields->AddGrowableCol(1);
      // Fills the heading cell above the row names; without it "Field" and "Fixed Value" would
      // each stand one column too far left.
      fields->AddSpacer(0);
      fields->Add(caption(this, "Field", "Label5"));
      fields->Add(caption(this, "Fixed Value", "Label8"));
      YearComboBox = rowList(this, "YearComboBox");
      FixedYearNumberEdit = fixedNumber(this, "FixedYearNumberEdit");
      DayComboBox = rowList(this, "DayComboBox");
      FixedDayNumberEdit = fixedNumber(this, "FixedDayNumberEdit");
      TimeComboBox = rowList(this, "TimeComboBox");
      FixedTimeIntervalPicker = new TQelIntervalPicker(this, wxID_ANY, "FixedTimeIntervalPicker");
      // A reference into the picker, which belongs to the dialog as a child window; it is used
      // again below to attach the change handler.
      IntervalPicker &clock = FixedTimeIntervalPicker->Rules();
      clock.setMinTimeUnit(TTimeUnit::tuMinute);
      clock.setMaxTimeUnit(TTimeUnit::tuHour);
      clock.setCaptions(TTimeUnit::tuHour, ":");
      clock.setCaptions(TTimeUnit::tuMinute, "");
      clock.maxInterval().SetInterval(MaxFixedTime);
      FixedTimeIntervalPicker->Enable(false);
      SecondComboBox = rowList(this, "SecondComboBox");
      FixedSecondsNumberEdit = fixedNumber(this, "FixedSecondsNumberEdit");
      // Both arrays are indexed by TArrayTimeRow, in RowList, RowFixedControl and the loops over
      // the rows. Their order has to stay year, day, time, seconds and match each other, or a list
      // would drive another row's setting.
      Lists = {YearComboBox, DayComboBox, TimeComboBox, SecondComboBox};
      Fixed = {FixedYearNumberEdit, FixedDayNumberEdit, FixedTimeIntervalPicker, FixedSecondsNumberEdit};
      char const *const rows[] = {"Year", "Day", "Time", "Seconds"};
      for(std::size_t i = 0; i < Lists.size(); ++i)
      {
         // The captions are named Label1 to Label4, one above the array index.
         fields->Add(caption(this, rows[i], wxString::Format("Label%d", static_cast<int>(i + 1))), 0,
            wxALIGN_CENTER_VERTICAL);
         fields->Add(Lists[i], 0, wxEXPAND);
         fields->Add(Fixed[i], 0, wxALIGN_CENTER_VERTICAL);
      }

      FirstAndIntervalRadioButton = new wxRadioButton(this, wxID_ANY, "Generate Timestamp", wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "FirstAndIntervalRadioButton");
      InitialDatePicker = new TQelDateTimePicker(this, wxID_ANY, "InitialDatePicker");
      InitialTimePicker = new TQelDateTimePicker(this, wxID_ANY, "InitialTimePicker");
      // The same control class serves twice, once for the date and once for the time of day;
      // FirstTimeChange joins the two halves.
      InitialTimePicker->SetKind(TDateTimeKind::dtkTime);
      ScanIntervalPicker = new TQelIntervalPicker(this, wxID_ANY, "ScanIntervalPicker");
      IntervalPicker &scan = ScanIntervalPicker->Rules();
      scan.setMinTimeUnit(TTimeUnit::tuSecond);
      scan.setMaxTimeUnit(TTimeUnit::tuDay);
      // Keeps the interval between one second and 24 days, in step with the second and day units
      // set above.
      scan.minInterval().SetInterval(MinDataInterval);
      scan.maxInterval().SetInterval(MaxDataInterval);
      for(wxWindow *picker: {static_cast<wxWindow *>(InitialDatePicker), static_cast<wxWindow *>(InitialTimePicker),
             static_cast<wxWindow *>(ScanIntervalPicker)})
         picker->Enable(false);

      OKButton = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "OKButton");

      auto *label = new wxBoxSizer(wxHORIZONTAL);
      label->Add(FSLFileLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      label->Add(FSLFilenameEdit, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
      label->Add(FSLFilenameBrowseButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
      label->Add(ClearButton, 0, wxALIGN_CENTER_VERTICAL);

      auto *generated = new wxFlexGridSizer(2, wxSize(16, 4));
      // A doubled ampersand shows as one; a single one would be taken as a keyboard mnemonic.
      generated->Add(caption(this, "Initial Date && Time", "Label6"));
      generated->Add(caption(this, "Data Interval", "Label7"));
      auto *first = new wxBoxSizer(wxHORIZONTAL);
      first->Add(InitialDatePicker, 0, wxRIGHT, 4);
      first->Add(InitialTimePicker);
      generated->Add(first);
      generated->Add(ScanIntervalPicker, 0, wxALIGN_CENTER_VERTICAL);

      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(OKButton);

      // The rows of a method stand indented under its radio button.
      constexpr int Indent = 24;
      // Wraps a sizer in a line that begins with the indent. The outer sizer it is added to takes
      // ownership, so nothing here has to be deleted.
      auto indented = [](wxSizer *rows) {
         auto *line = new wxBoxSizer(wxHORIZONTAL);
         line->AddSpacer(Indent);
         line->Add(rows, 1);
         return line;
      };
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(ArrayLabel, 0, wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(label, 0, wxEXPAND | wxALL, 8);
      all->Add(NoTimestampRadioButton, 0, wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(RealTimeRadioButton, 0, wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(indented(fields), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(FirstAndIntervalRadioButton, 0, wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(indented(generated), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(buttons, 0, wxEXPAND | wxALL, 8);
      // The sizer has to be set before FitToContents, which asks the form for it.
      SetSizer(all);
      FitToContents();

      // Neither Escape nor the close box stand for "Ok": closing keeps the
      // method as it was.
      SetEscapeId(wxID_NONE);
      SetHelpContext(this, ArrayDefinitionHelpContext);

      // The row is captured by value, so each handler keeps its own row after the loop has moved
      // on.
      for(TArrayTimeRow row: {TArrayTimeRow::Year, TArrayTimeRow::Day, TArrayTimeRow::Time, TArrayTimeRow::Seconds})
         RowList(row)->Bind(wxEVT_CHOICE, [this, row](wxCommandEvent &) { ListChange(row); });
      // The three number edits share FixedNumberChange, and the row passed along tells it which
      // setter to use. These callbacks hold a pointer to the form, so the destructor takes them
      // off again.
      FixedYearNumberEdit->OnChange = [this](wxObject *) {
         FixedNumberChange(TArrayTimeRow::Year, FixedYearNumberEdit->Value());
      };
      FixedDayNumberEdit->OnChange = [this](wxObject *) {
         FixedNumberChange(TArrayTimeRow::Day, FixedDayNumberEdit->Value());
      };
      FixedSecondsNumberEdit->OnChange = [this](wxObject *) {
         FixedNumberChange(TArrayTimeRow::Seconds, FixedSecondsNumberEdit->Value());
      };
      // The picker counts milliseconds while the file takes a fraction of a day: 06:00 is
      // 21,600,000 milliseconds and goes over as 0.25.
      clock.OnChange = [this] {
         if(!FFilling && FArrayTimeOptions)
            FArrayTimeOptions->SetFixedTime(MillisecondsToDays(FixedTimeIntervalPicker->getInterval()));
      };
      // The first time is one value shown in two pickers, so a change in either sends the whole of
      // it.
      InitialDatePicker->Rules().OnChange = [this] { FirstTimeChange(); };
      InitialTimePicker->Rules().OnChange = [this] { FirstTimeChange(); };
      scan.OnChange = [this] {
         if(!FFilling && FArrayTimeOptions)
            FArrayTimeOptions->SetDataInterval(MillisecondsToDays(ScanIntervalPicker->getInterval()));
      };
      NoTimestampRadioButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) { MethodClick(dtmNone); });
      RealTimeRadioButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) { MethodClick(dtmRealTime); });
      FirstAndIntervalRadioButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) { MethodClick(dtmFirstAndInterval); });
      FSLFilenameBrowseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { BrowseClick(); });
      ClearButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ClearClick(); });
      // The handler does not skip the event, so the dialog's own handling of wxID_OK does not run
      // and OKButtonClick alone ends the dialog.
      OKButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OKButtonClick(); });
   }

   TArrayDefinitionForm::~TArrayDefinitionForm()
   {
      // The children go after our members: nothing they report late may
      // reach the file.
      for(TQelNumberEdit *edit: {FixedYearNumberEdit, FixedDayNumberEdit, FixedSecondsNumberEdit})
         edit->OnChange = nullptr;
      FixedTimeIntervalPicker->Rules().OnChange = nullptr;
      ScanIntervalPicker->Rules().OnChange = nullptr;
      InitialDatePicker->Rules().OnChange = nullptr;
      InitialTimePicker->Rules().OnChange = nullptr;
   }

   // Grows the client area to what the sizer needs without shrinking it: a 500 x 300 area that
   // needs 460 x 340 becomes 500 x 340. The layout runs again at the end because the size may have
   // changed.
   void TArrayDefinitionForm::FitToContents()
   {
      Layout();
      wxSize const best = GetSizer()->GetMinSize();
      wxSize const now = GetClientSize();
      SetMinClientSize(best);
      SetClientSize(wxSize(std::max(now.GetWidth(), best.GetWidth()), std::max(now.GetHeight(), best.GetHeight())));
      Layout();
   }

   // The order matters: the lists need their items before a selection can be set, and
   // EnableControls reads those selections and the method. Fitting comes last because the new
   // label text can change the room needed. A null file is allowed and empties the lists.
   void TArrayDefinitionForm::SetViewFile(iViewFile *file)
   {
      FViewFile = file;
      // The two interfaces are optional. A cast that fails gives null, and so does a null file;
      // the handlers test for this before they write.
      FArrayTimeOptions = dynamic_cast<iArrayTimeOptions *>(file);
      FCDFFile = dynamic_cast<iCDFFile *>(file);

      FFilling = true;
      // ChangeValue sets the text without sending a text event.
      FSLFilenameEdit->ChangeValue(FCDFFile ? Wx(FCDFFile->GetFSLFilename()) : wxString());
      ArrayLabel->SetLabel(FCDFFile ? wxString::Format("Array %u", FCDFFile->GetArrayID()) : wxString("Array "));
      FillLists();
      ShowTimeOptions();
      FFilling = false;
      EnableControls();
      FitToContents();
   }

   // Gives the four lists the same items, or none without a file. Setting the items drops a list's
   // selection, so ShowTimeOptions has to run afterwards.
   void TArrayDefinitionForm::FillLists()
   {
      std::vector<std::string> items;
      if(FViewFile)
      {
         // Taken from the file and not from FDateTimeMethod, which still holds the previous value
         // here: ShowTimeOptions sets it later.
         TDateTimeMethod const method = FArrayTimeOptions ? FArrayTimeOptions->GetDateTimeMethod() : dtmNone;
         items = ArrayDefinitionItems(static_cast<std::int32_t>(FViewFile->GetMaxColumns()), method,
            [this](std::int32_t column) { return FViewFile->GetFieldName(column); });
      }
      wxArrayString shown;
      for(std::string const &item: items)
         shown.Add(Wx(item));
      for(wxChoice *list: Lists)
         list->Set(shown);
   }

   // Copies the file's settings into the controls. It relies on the caller having set FFilling,
   // since setting a picker or edit may run its change handler.
   void TArrayDefinitionForm::ShowTimeOptions()
   {
      if(!FArrayTimeOptions)
      {
         FDateTimeMethod = dtmNone;
         NoTimestampRadioButton->SetValue(true);
         return;
      }
      iArrayTimeOptions &o = *FArrayTimeOptions;
      // In the order of TArrayTimeRow, because the index is cast to a row below.
      std::int32_t const references[] = {o.GetYearColumn(), o.GetDayColumn(), o.GetTimeColumn(), o.GetSecondColumn()};
      for(std::size_t i = 0; i < Lists.size(); ++i)
      {
         // A stored reference is not itself a list position; the conversion depends on the row,
         // and ListChange uses the opposite one, ArrayItemReference.
         std::int32_t const item = ArrayReferenceItem(static_cast<TArrayTimeRow>(i), references[i]);
         // A reference past the file's columns selects nothing.
         Lists[i]->SetSelection(item >= 0 && item < static_cast<std::int32_t>(Lists[i]->GetCount()) ? item : wxNOT_FOUND);
      }

      FDateTimeMethod = o.GetDateTimeMethod();
      wxRadioButton *const checked[] = {NoTimestampRadioButton, RealTimeRadioButton, FirstAndIntervalRadioButton};
      // The method serves as the index, so the buttons stand in the order none, real time, first
      // and interval. A value past the last one checks "No Timestamp", while FDateTimeMethod keeps
      // what the file gave until a method is clicked.
      checked[FDateTimeMethod <= dtmFirstAndInterval ? FDateTimeMethod : dtmNone]->SetValue(true);

      FixedYearNumberEdit->setValue(o.GetFixedYear());
      FixedDayNumberEdit->setValue(o.GetFixedDay());
      FixedSecondsNumberEdit->setValue(o.GetFixedSeconds());
      FixedTimeIntervalPicker->setInterval(DaysToMilliseconds(o.GetFixedTime()));

      TDateTime const first = o.GetFirstTime();
      // A day the desktop's calendar refuses leaves the picker as it was.
      InitialDatePicker->Rules().SetDateTime(InitialDateValue(first));
      // The date and the time of day come from the same value, each picker taking its half.
      InitialTimePicker->Rules().SetDateTime(InitialTimeValue(first));
      ScanIntervalPicker->setInterval(DaysToMilliseconds(o.GetDataInterval()));
   }

   // Works out afresh which controls are live, from the method and the four selections. It has to
   // run after a change to either of them.
   void TArrayDefinitionForm::EnableControls()
   {
      // A list without a selection passes on wxNOT_FOUND, which is -1.
      std::array<std::int32_t, 4> items{};
      for(std::size_t i = 0; i < Lists.size(); ++i)
         items[i] = Lists[i]->GetSelection();
      // The namespace has to be spelled out: inside the class the plain name finds this member,
      // which takes no arguments. Without time options the method counts as none, whatever
      // FDateTimeMethod holds.
      TArrayDefinitionEnables const enables = Plotwell::EnableControls(FArrayTimeOptions ? FDateTimeMethod : dtmNone, items);
      for(std::size_t i = 0; i < Lists.size(); ++i)
      {
         Lists[i]->Enable(enables.Lists);
         Fixed[i]->Enable(enables.Fixed[i]);
      }
      InitialDatePicker->Enable(enables.Pickers);
      InitialTimePicker->Enable(enables.Pickers);
      ScanIntervalPicker->Enable(enables.Pickers);
   }

   // Writes the picked column to the file as that row's reference. With nothing selected the file
   // keeps the reference it has.
   void TArrayDefinitionForm::ListChange(TArrayTimeRow row)
   {
      if(FFilling || !FArrayTimeOptions)
         return;
      std::int32_t const item = RowList(row)->GetSelection();
      if(item == wxNOT_FOUND)
         return;
      std::int32_t const reference = ArrayItemReference(row, item);
      switch(row)
      {
      case TArrayTimeRow::Year: FArrayTimeOptions->SetYearColumn(reference); break;
      case TArrayTimeRow::Day: FArrayTimeOptions->SetDayColumn(reference); break;
      case TArrayTimeRow::Time: FArrayTimeOptions->SetTimeColumn(reference); break;
      case TArrayTimeRow::Seconds: FArrayTimeOptions->SetSecondColumn(reference); break;
      }
      // The new item may turn the row's fixed-value control on or off.
      EnableControls();
   }

   // Rounds to a whole number, halves away from zero, and holds it to the range from 0 to
   // 2147483647: 12.5 becomes 13 and -3 becomes 0.
   void TArrayDefinitionForm::FixedNumberChange(TArrayTimeRow row, double value)
   {
      if(FFilling || !FArrayTimeOptions)
         return;
      // The edit holds whole numbers up to 2147483647: the rounding fits.
      auto const whole = static_cast<std::int32_t>(std::clamp(std::round(value), 0.0, MaxFixedValue));
      switch(row)
      {
      case TArrayTimeRow::Year: FArrayTimeOptions->SetFixedYear(whole); break;
      case TArrayTimeRow::Day: FArrayTimeOptions->SetFixedDay(whole); break;
      case TArrayTimeRow::Seconds: FArrayTimeOptions->SetFixedSeconds(whole); break;
      // The time row has an interval picker in place of a number edit, and its own handler writes
      // the value.
      case TArrayTimeRow::Time: break;
      }
   }

   // Reads both pickers whichever one changed. While the form fills, the date is set before the
   // time, and the FFilling test keeps that mix of new date and old time from being written.
   void TArrayDefinitionForm::FirstTimeChange()
   {
      if(FFilling || !FArrayTimeOptions)
         return;
      FArrayTimeOptions->SetFirstTime(FirstTimeFromPickers(InitialDatePicker->GetDate(), InitialTimePicker->GetTime()));
   }

   // Holds the choice in the form and updates the controls; the file's method stays as it is until
   // "Ok".
   void TArrayDefinitionForm::MethodClick(TDateTimeMethod method)
   {
      if(FFilling)
         return;
      FDateTimeMethod = method;
      EnableControls();
      // Picking this method does not fire the interval picker's change handler, so the interval on
      // screen is written here. Otherwise a user who accepts it untouched would leave the file
      // with its earlier one.
      if(method == dtmFirstAndInterval && FArrayTimeOptions)
         FArrayTimeOptions->SetDataInterval(MillisecondsToDays(ScanIntervalPicker->getInterval()));
   }

   // Asks for a label file and hands it to TakeFSLFile. A cancelled dialog or a refused file
   // leaves the form as it is.
   void TArrayDefinitionForm::BrowseClick()
   {
      if(!FViewFile || !FCDFFile)
         return;
      std::optional<std::string> const chosen = Chart::DialogRunner::OpenFile(
         this, "", startFolder(FCDFFile->GetFSLFilename(), FViewFile->GetFilename()), FSLFilter);
      if(!chosen || !TakeFSLFile(*FViewFile, *FCDFFile, *chosen, this))
         return;
      // Reloads the whole form from the file. This also replaces a method that was clicked but not
      // yet applied with the one the file now reports.
      SetViewFile(FViewFile.get());
   }

   void TArrayDefinitionForm::ClearClick()
   {
      if(!FViewFile || !FCDFFile || !FArrayTimeOptions)
         return;
      ClearFSLFile(*FViewFile, *FCDFFile, *FArrayTimeOptions, this);
      SetViewFile(FViewFile.get());
      // Has to follow SetViewFile, which loads the file's method into this field and would
      // overwrite it. "Ok" then applies no method unless another is clicked first.
      FDateTimeMethod = dtmNone;
   }

   // Writes the held method before closing. EndModal needs the dialog to be running under
   // ShowModal.
   void TArrayDefinitionForm::OKButtonClick()
   {
      if(FArrayTimeOptions)
         FArrayTimeOptions->SetDateTimeMethod(FDateTimeMethod);
      EndModal(wxID_OK);
   }
}
