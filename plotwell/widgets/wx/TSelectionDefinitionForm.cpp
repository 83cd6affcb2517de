/*
 * Builds the range dialog and keeps its date, time, span and record controls in step with one
 * working copy of the selection. A change in a control goes through its handler to FRules, and the
 * answer goes to Changed, which corrects the edit, sets the span or shows the copy in the other
 * controls. SetViewSelection makes the copy; until then Apply has nothing to write. Apply passes
 * the copy and the real selection to ApplySelectionRange, while the colour bypasses the copy and
 * goes to the real selection. FEditing remembers changes since the last Apply and decides whether
 * Close asks.
 */
#include "plotwell/widgets/wx/TSelectionDefinitionForm.h"

#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/QelMessageForm.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/TQelIntervalPicker.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

namespace Plotwell
{
   namespace
   {
      constexpr int MinClientWidth = 479, MinClientHeight = 270;
      // The largest span the interval picker takes: 100000 days.
      constexpr std::int64_t MaxSpanMilliseconds = 8640000000000;

      // The maximum is the largest 32-bit unsigned row number. It is provisional for the two
      // record edits, which SetViewSelection limits to the lines of the file; the record span edit
      // keeps it.
      TWinSpinEdit *RecordEdit(wxWindow *parent, wxString const &name)
      {
         auto *edit = new TWinSpinEdit(parent);
         edit->SetName(name);
         edit->SetIncrement(1);
         edit->SetMax(4294967295);
         return edit;
      }
   }

   // The controls and the layout come first and the handlers last, so setting up the pickers and
   // edits runs none of the form's own code.
   TSelectionDefinitionForm::TSelectionDefinitionForm(wxWindow *owner)
      : TQelForm<wxDialog>(owner, wxID_ANY, "Selection Definition", wxDefaultPosition, wxDefaultSize, wxCAPTION,
           "SelectionDefinitionForm")
   {
      // wxAutoBufferedPaintDC in FormPaint needs this style. It also stops wxWidgets from erasing
      // the background before the gradient covers it.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      auto *set = new wxStaticBoxSizer(wxVERTICAL, this, "Set Selection");
      // The controls of the group are children of the static box, not of the dialog, as wxWidgets
      // advises for a wxStaticBoxSizer.
      wxWindow *box = set->GetStaticBox();
      box->SetName("GroupBox1");

      InitialDatePicker = DatePicker(box, "InitialDatePicker");
      InitialTimePicker = TimePicker(box, "InitialTimePicker");
      EndingDatePicker = DatePicker(box, "EndingDatePicker");
      EndingTimePicker = TimePicker(box, "EndingTimePicker");
      SelectionIntervalPicker = new TQelIntervalPicker(box, wxID_ANY, "SelectionIntervalPicker");
      IntervalPicker &span = SelectionIntervalPicker->Rules();
      span.setMinTimeUnit(TTimeUnit::tuMillisecond);
      span.setMaxTimeUnit(TTimeUnit::tuDay);
      span.setCurrTimeUnit(TTimeUnit::tuDay);
      // SetSpanQuietly clamps to this same limit, so the two must change together.
      span.maxInterval().SetInterval(MaxSpanMilliseconds);
      span.setWrap(true);
      span.setLeadingZeros(true);
      span.setFollowThemes(true);
      BeginRecordNumberEdit1 = RecordEdit(box, "BeginRecordNumberEdit1");
      EndRecordNumberEdit1 = RecordEdit(box, "EndRecordNumberEdit1");
      SelectionIntervalEdit1 = RecordEdit(box, "SelectionIntervalEdit1");
      ApplyButton = new wxButton(box, wxID_APPLY, "&Apply", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "ApplyButton");

      auto *times = new wxFlexGridSizer(3, 6, 8);
      AddCaptioned(*times, box, "Initial Time", "Label8", {InitialDatePicker, InitialTimePicker});
      AddCaptioned(*times, box, "Ending Time", "Label10", {EndingDatePicker, EndingTimePicker});
      AddCaptioned(*times, box, "Time Span", "Label12", {SelectionIntervalPicker});
      auto *dates = new wxBoxSizer(wxVERTICAL);
      dates->Add(Caption(box, "Date/Time Options:", "Label14"), 0, wxBOTTOM, 6);
      dates->Add(times);

      auto *numbers = new wxFlexGridSizer(2, 6, 8);
      AddCaptioned(*numbers, box, "Initial Record", "Label9", {BeginRecordNumberEdit1});
      AddCaptioned(*numbers, box, "Ending Record", "Label11", {EndRecordNumberEdit1});
      AddCaptioned(*numbers, box, "Record Span", "Label13", {SelectionIntervalEdit1});
      auto *records = new wxBoxSizer(wxVERTICAL);
      records->Add(Caption(box, "Record Number Options:", "Label15"), 0, wxBOTTOM, 6);
      records->Add(numbers);

      auto *columns = new wxBoxSizer(wxHORIZONTAL);
      columns->Add(dates, 0, wxRIGHT, 16);
      columns->Add(records);
      set->Add(columns, 0, wxALL, 6);
      set->Add(ApplyButton, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 6);

      TSelectionColorRow const color = ColorRow(this);
      SelectionColorPanel = color.Panel;
      WallBrowseButton = color.Browse;
      CloseButton = new wxButton(this, wxID_CLOSE, "&Close", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "CloseButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "HelpButton");
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(CloseButton, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);

      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(set, 0, wxEXPAND | wxALL, 8);
      all->Add(color.Sizer, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
      all->Add(buttons, 0, wxEXPAND | wxALL, 8);
      SetSizer(all);
      FitClientSize(*this, *all, MinClientWidth, MinClientHeight);

      // The form and its Help button carry the same topic; the button's handler reads it back from
      // the button.
      SetHelpContext(this, HelpTopic);
      SetHelpContext(HelpButton, HelpTopic);

      // The text of the two record edits comes from FRules, whereas the record span is shown as a
      // plain decimal number.
      BeginRecordNumberEdit1->OnGetValueText = [this](std::int64_t v) { return FRules.RecordText(v); };
      EndRecordNumberEdit1->OnGetValueText = [this](std::int64_t v) { return FRules.RecordText(v); };
      SelectionIntervalEdit1->OnGetValueText = [](std::int64_t v) { return std::to_string(v); };
      // The edit hands over both its number and its raw text, and names itself as the source so
      // that mirroring does not overwrite what is being typed.
      BeginRecordNumberEdit1->OnChange = [this](wxObject *, int source) {
         TWinSpinEdit *const edit = BeginRecordNumberEdit1;
         Changed(FRules.BeginRecord(source, edit->GetValue(), edit->GetText()), edit);
      };
      EndRecordNumberEdit1->OnChange = [this](wxObject *, int source) {
         TWinSpinEdit *const edit = EndRecordNumberEdit1;
         Changed(FRules.EndRecord(source, edit->GetValue(), edit->GetText()), edit);
      };
      SelectionIntervalEdit1->OnChange = [this](wxObject *, int source) {
         TWinSpinEdit *const edit = SelectionIntervalEdit1;
         Changed(FRules.RecordSpan(source, edit->GetValue(), edit->GetText()), edit);
      };
      // Either initial picker reports the date and the time joined into one moment, so both can
      // share a rule. The captured picker is the one that changed and is left alone by the
      // mirroring.
      for(TQelDateTimePicker *picker: {InitialDatePicker, InitialTimePicker})
         picker->Rules().OnChange = [this, picker] {
            Changed(FRules.InitialDateTime(PickedDateTime(InitialDatePicker->GetDate(), InitialTimePicker->GetTime())),
               picker);
         };
      // The ending pickers also join date and time, but each has its own rule, so FRules can tell
      // which half was changed.
      EndingDatePicker->Rules().OnChange = [this] {
         Changed(FRules.EndingDate(PickedDateTime(EndingDatePicker->GetDate(), EndingTimePicker->GetTime())),
            EndingDatePicker);
      };
      EndingTimePicker->Rules().OnChange = [this] {
         Changed(FRules.EndingTime(PickedDateTime(EndingDatePicker->GetDate(), EndingTimePicker->GetTime())),
            EndingTimePicker);
      };
      span.OnChange = [this] { SelectionIntervalPickerChange(); };

      ApplyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ApplyButtonClick(); });
      WallBrowseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { WallBrowseButtonClick(); });
      CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CloseButtonClick(); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpShowContext(HelpContext(HelpButton)); });
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) { FormPaint(); });
   }

   // Members are destroyed in reverse order, so FRules, which was given a pointer to the working
   // copy, goes before the copy does.
   TSelectionDefinitionForm::~TSelectionDefinitionForm() = default;

   // Replaces the selection and its working copy together. With null the form lets go of both and
   // the controls keep what they last showed.
   void TSelectionDefinitionForm::SetViewSelection(iViewSelection *V)
   {
      // The rules let go of the old copy before it is deleted, so they are not left with a
      // dangling pointer.
      FRules.SetCopy(nullptr);
      FTempViewSelection.reset();
      FViewSelection = V;
      if(V == nullptr)
         return;
      FTempViewSelection = std::make_unique<TViewSelection>();
      CopySelectionSettings(V, FTempViewSelection.get());
      FRules.SetCopy(FTempViewSelection.get());
      ShowColor(*SelectionColorPanel, V->GetSeriesColor());
      // The null source matches no control, so every one of them is filled from the copy.
      MirrorSelection(FTempViewSelection.get(), nullptr);
      std::int64_t const n = FRules.TotalLines();
      // Each edit leaves room for one row at the other end: with 100 lines the start runs from 1
      // to 99 and the end from 2 to 100. These limits alone do not keep the start before the end,
      // since 50 and 10 both lie within them.
      BeginRecordNumberEdit1->SetMin(1);
      BeginRecordNumberEdit1->SetMax(n - 1);
      EndRecordNumberEdit1->SetMin(2);
      EndRecordNumberEdit1->SetMax(n);
   }

   void TSelectionDefinitionForm::MirrorSelection(iViewSelection *selection, wxWindow *source)
   {
      if(selection == nullptr)
         return;
      iViewFile *const file = selection->GetViewFile();
      std::uint32_t const start = selection->GetStartRow(), stop = selection->GetStopRow();
      if(source != BeginRecordNumberEdit1)
         BeginRecordNumberEdit1->SetValue(start);
      if(source != EndRecordNumberEdit1)
         EndRecordNumberEdit1->SetValue(stop);
      // Both ends count, so rows 10 to 19 give 10. The 64-bit subtraction keeps a stop before the
      // start from wrapping: 5 and 8 give -2.
      if(source != SelectionIntervalEdit1)
         SelectionIntervalEdit1->SetValue(std::int64_t{stop} - start + 1);
      // Time stamps come from the file; without one only the record edits are updated and the
      // pickers keep their values.
      if(file == nullptr)
         return;
      TDateTime const first = file->GetTimeStamp(start), last = file->GetTimeStamp(stop);
      if(source != InitialDatePicker)
         ShowDate(*InitialDatePicker, first);
      if(source != InitialTimePicker)
         ShowTime(*InitialTimePicker, first);
      if(source != EndingDatePicker)
         ShowDate(*EndingDatePicker, last);
      if(source != EndingTimePicker)
         ShowTime(*EndingTimePicker, last);
      if(source != SelectionIntervalPicker)
      {
         // FRules works on the working copy, but the selection shown may be the real one, as after
         // Apply. Temporary rules compute the span of whichever was passed.
         SelectionRangeRules shown;
         shown.SetCopy(selection);
         SetSpanQuietly(shown.SpanMilliseconds());
      }
   }

   // Carries out what a rule answered for the control that changed. The parts of the answer are
   // optional and independent of each other.
   void TSelectionDefinitionForm::Changed(TRangeAnswer const &answer, wxWindow *source)
   {
      // Only the record edits can be set back; for a picker the cast gives null and this part is
      // skipped.
      if(answer.Backset)
         if(auto *const edit = dynamic_cast<TWinSpinEdit *>(source))
            edit->BacksetValue(*answer.Backset);
      if(answer.Span)
         SetSpanQuietly(*answer.Span);
      if(answer.Mirror)
         MirrorSelection(FTempViewSelection.get(), source);
      // Set even if the answer asks for nothing, so every change that arrives here makes Close
      // ask.
      FEditing = true;
   }

   // Shows a span without treating it as the user's edit. The handler is taken out while the value
   // is set, as it would otherwise lead back into Changed. Values are clamped, so -5 shows as 0
   // and 9000000000000 as 8640000000000.
   void TSelectionDefinitionForm::SetSpanQuietly(std::int64_t milliseconds)
   {
      IntervalPicker &span = SelectionIntervalPicker->Rules();
      std::function<void()> const handler = std::exchange(span.OnChange, {});
      span.setInterval(std::clamp<std::int64_t>(milliseconds, 0, MaxSpanMilliseconds));
      span.OnChange = handler;
   }

   void TSelectionDefinitionForm::SelectionIntervalPickerChange()
   {
      Changed(FRules.TimeSpan(SelectionIntervalPicker->getInterval()), SelectionIntervalPicker);
   }

   // The callback shows the real selection rather than the copy, so the controls then display what
   // the selection itself holds.
   void TSelectionDefinitionForm::ApplyButtonClick()
   {
      if(FTempViewSelection != nullptr && FViewSelection)
         ApplySelectionRange(*FTempViewSelection, *FViewSelection, this,
            [this] { MirrorSelection(FViewSelection.get(), nullptr); });
      // Cleared even when there was no selection to write to.
      FEditing = false;
   }

   // Yes applies the copy; any other answer drops the edits. The dialog closes in both cases, as
   // there is no way back to editing from the question.
   void TSelectionDefinitionForm::CloseButtonClick()
   {
      if(FEditing)
      {
         // wxWidgets top-level windows are to be removed with Destroy rather than delete, hence
         // the custom deleter.
         std::unique_ptr<TQelMessageForm, void (*)(TQelMessageForm *)> question(
            CreateQelMessageDialog(
               getStr("pw_ApplySelectionChanges", "SelectionDefinition", "Do you want to apply changes to the selection?"),
               TQelMsgDlgType::mt_Warning, {TQelMsgDlgBtn::mb_Yes, TQelMsgDlgBtn::mb_No}),
            [](TQelMessageForm *form) { form->Destroy(); });
         question->SetWindowStyleFlag(question->GetWindowStyleFlag() | wxSTAY_ON_TOP);
         if(question->ShowModal() == ButtonInfo(TQelMsgDlgBtn::mb_Yes).ModalResult)
            ApplyButtonClick();
      }
      // Runs before EndModal, while the caller of ShowModal is still waiting. The result is
      // wxID_OK whether or not anything was applied.
      TQelOneShot::ExecuteAll();
      EndModal(wxID_OK);
   }

   // Works on the real selection, so FEditing stays as it is and no Apply is needed. The redraw is
   // announced without checking whether a colour was picked.
   void TSelectionDefinitionForm::WallBrowseButtonClick()
   {
      if(FViewSelection)
         PickSelectionColor(this, *FViewSelection, *SelectionColorPanel);
      if(iViewController *const controller = ViewControl())
         controller->NotifySubscribers(this, ViewMessage::Redraw, 0);
   }

   // The paint DC has to be created for every paint event, since it is what marks the area as
   // painted.
   void TSelectionDefinitionForm::FormPaint()
   {
      wxAutoBufferedPaintDC dc(this);
      PaintFormGradient(dc, GetClientRect());
   }
}
