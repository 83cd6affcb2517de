/*
 * Lets the user pick which wind data a rose draws and over which rows, changing the graph model's
 * own selections as the controls change. SetGraphModel has to come first: it subscribes to the
 * model, copies its selections and fills the lists. A choice in the wind data list makes a speed
 * and a direction column selection; the other two lists pick among selections already there. A
 * range edit goes through TWindRoseRange, is mirrored back into the other controls and is then
 * announced to the model. FWriting marks the dialog's own writes, so that the change handlers
 * ignore them.
 */
#include "plotwell/graphs/wx/WindroseSelectorForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/WindRoseSelection.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/SelectionRangeRules.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/TQelIntervalPicker.h"
#include "plotwell/widgets/wx/ViewUpDown.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Plotwell
{
   namespace
   {
      constexpr int ClientWidth = 487, ClientHeight = 279;
      constexpr std::int32_t HelpTopic = 500;
      // The largest span the interval picker takes: 100000 days.
      constexpr std::int64_t MaxSpanMilliseconds = 8640000000000;

      // Text that is not valid UTF-8 comes out as an empty wxString. The lists still append such a
      // name, so an entry's index goes on matching its item.
      wxString Wx(std::string const &text) { return wxString::FromUTF8(text); }

      // A whole-number edit starting at 0. Its OnChange is assigned at the end of the constructor,
      // so the text set here reaches no handler of the dialog. The parent window owns it.
      TQelNumberEdit *NumberEdit(wxWindow *parent, wxString const &name)
      {
         auto *edit = new TQelNumberEdit(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name);
         edit->setAllowFloat(false);
         edit->setBeepOnError(true);
         edit->setMaxValue(2147483647);
         edit->setText("0");
         return edit;
      }

      // Takes a finished edit, so each NumberEdit has to be made before its arrows. The maximum
      // should equal the edit's own, or typing and the arrows would reach different limits.
      TViewUpDown *UpDown(wxWindow *parent, wxString const &name, TQelNumberEdit *edit, std::int64_t maximum)
      {
         auto *updown = new TViewUpDown(parent, wxID_ANY);
         updown->SetName(name);
         updown->SetMax(maximum);
         updown->SetThousands(false);
         updown->SetWrap(false);
         updown->SetAssociate(edit);
         return updown;
      }

      wxSizer *EditWithArrows(TQelNumberEdit *edit, TViewUpDown *updown)
      {
         auto *row = new wxBoxSizer(wxHORIZONTAL);
         row->Add(edit, 1, wxEXPAND);
         row->Add(updown, 0, wxEXPAND);
         return row;
      }

      // Reads the edit as a record number. NaN, infinity, zero and negative values give 0, and
      // larger ones are capped at 4294967295 before the cast, because converting a double outside
      // the target's range is undefined. A value of 12.9 gives 12.
      std::uint32_t EditRecord(TQelNumberEdit const &edit)
      {
         double const value = edit.Value();
         if(!std::isfinite(value) || value <= 0)
            return 0;
         return static_cast<std::uint32_t>(std::min(value, 4294967295.0));
      }

      // The name of the selection's start column, or an empty string when it has no file. The
      // selection itself must not be null.
      std::string ColumnName(iViewSelection *selection)
      {
         iViewFile *const file = selection->GetViewFile();
         return file != nullptr ? file->GetFieldName(static_cast<std::int32_t>(selection->GetStartColumn())) : std::string();
      }

      // True for a whole column and for a part of one, the two kinds that can serve as a speed or
      // a direction by themselves. Row and block selections give false.
      bool ColumnKind(iViewSelection *selection)
      {
         TSelectionType const type = selection->GetSelectionType();
         return type == stColumn || type == stColumnSegment;
      }
   }

   // Builds the controls first, then the layout, and connects the handlers last, so that the
   // starting values set on the way do not run the change methods while other controls are still
   // missing.
   TWindroseSelectorForm::TWindroseSelectorForm(wxWindow *owner):
      TQelForm<wxDialog>(owner, wxID_ANY, "Wind Rose Selection", wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU, "WindroseSelectorForm")
   {
      auto *data = new wxStaticBoxSizer(wxVERTICAL, this, " Select Wind Data");
      GroupBox1 = data->GetStaticBox();
      GroupBox1->SetName("GroupBox1");
      // The lists in the group are children of the static box and not of the dialog, as wxWidgets
      // advises for controls laid out by a wxStaticBoxSizer.
      wxWindow *const box = GroupBox1;
      WindDataComboBox = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
         "WindDataComboBox");
      // A placeholder with no counterpart in FWindData. It goes when ResetWindSelection clears the
      // list for a model; until then index 0 names no item.
      WindDataComboBox->Append("Make selection in files");
      WindSpeedComboBox = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
         "WindSpeedComboBox");
      WindDirectionComboBox = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
         wxDefaultValidator, "WindDirectionComboBox");
      auto *wind = new wxBoxSizer(wxHORIZONTAL);
      wind->Add(Caption(box, "Wind Data", "Label2"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
      wind->Add(WindDataComboBox, 1);
      auto *pair = new wxBoxSizer(wxHORIZONTAL);
      pair->Add(WindSpeedComboBox, 1, wxRIGHT, 8);
      pair->Add(WindDirectionComboBox, 1);
      data->Add(wind, 0, wxEXPAND | wxALL, 6);
      data->Add(pair, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

      InitialDatePicker = DatePicker(this, "InitialDatePicker");
      InitialTimePicker = TimePicker(this, "InitialTimePicker");
      EndingDatePicker = DatePicker(this, "EndingDatePicker");
      EndingTimePicker = TimePicker(this, "EndingTimePicker");
      SelectionIntervalPicker = new TQelIntervalPicker(this, wxID_ANY, "SelectionIntervalPicker");
      // A reference to the picker's own rules, not a copy: the settings below act on the control
      // at once, and OnChange is set through it further down.
      IntervalPicker &span = SelectionIntervalPicker->Rules();
      span.setMinTimeUnit(TTimeUnit::tuMillisecond);
      span.setMaxTimeUnit(TTimeUnit::tuDay);
      span.setCurrTimeUnit(TTimeUnit::tuDay);
      span.maxInterval().SetInterval(MaxSpanMilliseconds);
      span.setWrap(true);
      span.setLeadingZeros(true);
      span.setFollowThemes(true);
      BeginRecordNumberEdit = NumberEdit(this, "BeginRecordNumberEdit");
      BeginRecordNumberUpDown = UpDown(this, "BeginRecordNumberUpDown", BeginRecordNumberEdit, 2147483647);
      EndRecordNumberEdit = NumberEdit(this, "EndRecordNumberEdit");
      EndRecordNumberUpDown = UpDown(this, "EndRecordNumberUpDown", EndRecordNumberEdit, 2147483647);
      SelectionIntervalEdit = NumberEdit(this, "SelectionIntervalEdit");
      // Lowers the general limit from NumberEdit. The same 100000000 bounds the arrows, the clamp
      // in SelectionIntervalEditChange and the span shown by MirrorSelection, so these have to
      // change together.
      SelectionIntervalEdit->setMaxValue(100000000);
      SelectionIntervalUpdown = UpDown(this, "SelectionIntervalUpdown", SelectionIntervalEdit, 100000000);

      auto *times = new wxFlexGridSizer(3, 6, 8);
      AddCaptioned(*times, this, "Initial Time", "Label8", {InitialDatePicker, InitialTimePicker});
      AddCaptioned(*times, this, "Ending Time", "Label10", {EndingDatePicker, EndingTimePicker});
      AddCaptioned(*times, this, "Time Span", "Label12", {SelectionIntervalPicker});
      auto *dates = new wxBoxSizer(wxVERTICAL);
      dates->Add(Caption(this, "Date/Time Options:", "Label6"), 0, wxBOTTOM, 6);
      dates->Add(times);

      auto *numbers = new wxFlexGridSizer(2, 6, 8);
      numbers->AddGrowableCol(1);
      numbers->Add(Caption(this, "Initial Record", "Label9"), 0, wxALIGN_CENTER_VERTICAL);
      numbers->Add(EditWithArrows(BeginRecordNumberEdit, BeginRecordNumberUpDown), 1, wxEXPAND);
      numbers->Add(Caption(this, "Ending Record", "Label11"), 0, wxALIGN_CENTER_VERTICAL);
      numbers->Add(EditWithArrows(EndRecordNumberEdit, EndRecordNumberUpDown), 1, wxEXPAND);
      numbers->Add(Caption(this, "Record Span", "Label13"), 0, wxALIGN_CENTER_VERTICAL);
      numbers->Add(EditWithArrows(SelectionIntervalEdit, SelectionIntervalUpdown), 1, wxEXPAND);
      auto *records = new wxBoxSizer(wxVERTICAL);
      records->Add(Caption(this, "Record Number Options:", "Label7"), 0, wxBOTTOM, 6);
      records->Add(numbers, 0, wxEXPAND);

      auto *columns = new wxBoxSizer(wxHORIZONTAL);
      columns->Add(dates, 0, wxRIGHT, 16);
      columns->Add(records, 1);

      // No Cancel button stands beside it: edits are written to the selections as they are made,
      // and Ok merely closes the dialog.
      OkButton = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "OkButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "HelpButton");
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(OkButton, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);

      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(data, 0, wxEXPAND | wxALL, 8);
      all->Add(columns, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
      all->Add(buttons, 0, wxEXPAND | wxALL, 8);
      // The dialog takes ownership of the outer sizer, and through it of the nested ones, so none
      // of them is deleted here.
      SetSizer(all);
      FitClientSize(*this, *all, ClientWidth, ClientHeight);
      SetHelpContext(this, HelpTopic);
      SetHelpContext(HelpButton, HelpTopic);

      WindDataComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { WindDataComboBoxChange(); });
      WindSpeedComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { WindSpeedComboBoxChange(); });
      WindDirectionComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { WindDirectionComboBoxChange(); });
      BeginRecordNumberEdit->OnChange = [this](wxObject *) { BeginRecordNumberEditChange(); };
      EndRecordNumberEdit->OnChange = [this](wxObject *) { EndRecordNumberEditChange(); };
      SelectionIntervalEdit->OnChange = [this](wxObject *) { SelectionIntervalEditChange(); };
      // The flag tells which of the two initial pickers was changed. The ending pickers pass
      // themselves instead, as their handler needs the source just for mirroring.
      InitialDatePicker->Rules().OnChange = [this] { InitialDateTimeChange(true); };
      InitialTimePicker->Rules().OnChange = [this] { InitialDateTimeChange(false); };
      EndingDatePicker->Rules().OnChange = [this] { EndingDateTimeChange(EndingDatePicker); };
      EndingTimePicker->Rules().OnChange = [this] { EndingDateTimeChange(EndingTimePicker); };
      span.OnChange = [this] { SelectionIntervalPickerChange(); };
      OkButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OkButtonClick(); });
      HelpButton->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(HelpTopic); });
   }

   // The model keeps the dialog as an observer, so it has to be told before the dialog goes, or
   // its next message would reach a destroyed object. The model is not deleted here, and while it
   // is set it must outlive the dialog.
   TWindroseSelectorForm::~TWindroseSelectorForm()
   {
      if(FGraphModel != nullptr)
         FGraphModel->UnSubscribe(this);
   }

   // The model's file comes first, then the controller's active one. The result is null when
   // neither exists, which callers have to test.
   iViewFile *TWindroseSelectorForm::File() const
   {
      if(FGraphModel != nullptr && FGraphModel->GetViewFile() != nullptr)
         return FGraphModel->GetViewFile();
      iViewController *const controller = ViewControl();
      return controller != nullptr ? controller->GetActiveViewFile() : nullptr;
   }

   // ---- the model

   void TWindroseSelectorForm::SetGraphModel(iBaseGraphModel *value)
   {
      // The old model is left before the new one is stored, so its messages stop, and setting the
      // same model again does not subscribe the dialog twice.
      if(FGraphModel != nullptr)
         FGraphModel->UnSubscribe(this);
      FGraphModel = value;
      FSelectionList.clear();
      // These two pointers belong to the old model's selections and must not outlive the change of
      // model.
      FWindSpeedSelection = FWindDirectionSelection = nullptr;
      if(FGraphModel == nullptr)
         return;
      FGraphModel->Subscribe(this);
      for(auto const &selection: FGraphModel->GetSelections())
         FSelectionList.push_back(selection);
      // Needs FSelectionList filled already, because the speed and direction lists are built from
      // it.
      ResetWindSelection();

      // The selected selection decides how the dialog opens. A wind-vector output serves as speed
      // and direction at once; one with another kind of output is dropped as target, so the first
      // listed selection can take over below. With no selections at all, a pair is made from the
      // file's wind-vector output, if it has one.
      iViewSelection *target = FGraphModel->GetSelectedSelection();
      if(target != nullptr && target->GetProcessInfo() != nullptr)
      {
         iProcessFieldInfo *const info = target->GetProcessInfo();
         if(info->GetProcessType() == ptWindVector)
         {
            target->SetProcessType(ptWindVector);
            // A column selection of a vector output is widened to a row selection over the
            // output's columns, from its start column to its stop column, so that it covers the
            // whole output and not one column of it.
            if(target->GetSelectionType() == stColumn)
            {
               target->SetSelectionType(stRow);
               target->SetStartColumn(info->GetStartColumn());
               target->SetStopColumn(info->GetStopColumn());
            }
            // Both roles point to the same selection here. Announce compares the two so that it is
            // reported once.
            FWindSpeedSelection = FWindDirectionSelection = target;
         }
         else
            target = nullptr;
      }
      else if(target == nullptr && FGraphModel->GetSelections().empty())
         WindDataComboBoxChange();

      UpdateDropdownLists();
      // The first entry becomes the speed when neither the target nor a newly made pair has given
      // one.
      if(target == nullptr && !FSpeedItems.empty() && FWindSpeedSelection == nullptr)
         FWindSpeedSelection = FSpeedItems.front();
      if(FWindSpeedSelection != nullptr)
         MirrorSelection(FWindSpeedSelection, nullptr);
      // No output started at the selected selection's column, so the first entry is shown.
      // wxChoice sends no event for SetSelection, so this creates no new speed and direction pair.
      if(WindDataComboBox->GetSelection() == wxNOT_FOUND && WindDataComboBox->GetCount() > 0)
         WindDataComboBox->SetSelection(0);
      UpdateInfo();

      iViewFile *const file = File();
      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      if(file != nullptr)
      {
         // Without a selected selection: the file's first and last rows.
         std::uint32_t const start = selected != nullptr ? selected->GetStartRow() : 1;
         // The stop row is held to the file's length: a selection ending at row 800 in a file of
         // 500 lines shows the record number of row 500. An empty file gives 0, which the lower
         // limit of 1 below raises to row 1.
         std::uint32_t const stop =
            selected != nullptr ? std::min(selected->GetStopRow(), file->GetTotalLines()) : file->GetTotalLines();
         // Setting the arrows can change their edits. Without the flag the edit handlers would
         // take these values for typing and write them back into the selections.
         FWriting = true;
         BeginRecordNumberUpDown->SetPosition(file->GetRecordNumber(std::max<std::uint32_t>(start, 1)));
         EndRecordNumberUpDown->SetPosition(file->GetRecordNumber(std::max<std::uint32_t>(stop, 1)));
         FWriting = false;
      }
   }

   // Stores the role and rebuilds the lists so that the choice shows it. The model is not told,
   // and a selection missing from FSelectionList leaves the speed list without a choice.
   void TWindroseSelectorForm::SetWindSpeedSelection(iViewSelection *value)
   {
      FWindSpeedSelection = value;
      UpdateDropdownLists();
   }

   void TWindroseSelectorForm::SetWindDirectionSelection(iViewSelection *value)
   {
      FWindDirectionSelection = value;
      UpdateDropdownLists();
   }

   // Compares by identity: two selections over the same column and rows count as different.
   bool TWindroseSelectorForm::Listed(iViewSelection *selection) const
   {
      return std::any_of(FSelectionList.begin(), FSelectionList.end(),
         [selection](IntfPtr<iViewSelection> const &listed) { return listed.get() == selection; });
   }

   // Appends to both lists and both item vectors together. A list index is used directly as an
   // index into its vector, and UpdateDropdownLists relies on the two vectors having the same
   // length and order.
   void TWindroseSelectorForm::AddToSpeedAndDirection(iViewSelection *selection)
   {
      wxString const name = Wx(ColumnName(selection));
      WindSpeedComboBox->Append(name);
      FSpeedItems.push_back(selection);
      WindDirectionComboBox->Append(name);
      FDirectionItems.push_back(selection);
   }

   // Rebuilds the three lists: wind-vector outputs from the file, speeds and directions from
   // FSelectionList. It works without a model or a file too, leaving empty what they would have
   // supplied.
   void TWindroseSelectorForm::ResetWindSelection()
   {
      FWindData.clear();
      WindDataComboBox->Clear();
      WindSpeedComboBox->Clear();
      WindDirectionComboBox->Clear();
      FSpeedItems.clear();
      FDirectionItems.clear();
      iViewFile *const file = File();
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      if(file != nullptr)
      {
         TProcessFieldList &fields = file->GetProcessFieldList();
         for(std::size_t i = 0; i < fields.Count(); ++i)
         {
            iProcessFieldInfo *const field = fields.Get(i);
            // Skipped fields take no index. If just the third of three fields is a wind vector, it
            // becomes entry 0 in both the list and FWindData, which is why the choice below is
            // FWindData.size() - 1 and not i.
            if(field == nullptr || field->GetProcessType() != ptWindVector)
               continue;
            TWindDataItem item;
            item.Holder = std::make_unique<TProcessFieldHolder>(field);
            WindDataComboBox->Append(Wx(file->GetFieldName(static_cast<std::int32_t>(field->GetStartColumn()))));
            FWindData.push_back(std::move(item));
            // An output is matched to the selected selection by start column alone; with no match
            // the list is left without a choice.
            if(selected != nullptr && selected->GetStartColumn() == field->GetStartColumn())
               WindDataComboBox->SetSelection(static_cast<int>(FWindData.size() - 1));
         }
      }
      for(auto const &selection: FSelectionList)
         if(selection && ColumnKind(selection.get()))
            AddToSpeedAndDirection(selection.get());
   }

   // Lists every non-null selection of FSelectionList, without the column test of
   // ResetWindSelection, so that a vector output held as a row selection can be shown too.
   // Clearing the lists loses their choices, so they are found again by comparing pointers; a role
   // that is null or not listed shows none.
   void TWindroseSelectorForm::UpdateDropdownLists()
   {
      WindSpeedComboBox->Clear();
      WindDirectionComboBox->Clear();
      FSpeedItems.clear();
      FDirectionItems.clear();
      for(auto const &selection: FSelectionList)
         if(selection)
            AddToSpeedAndDirection(selection.get());
      for(std::size_t i = 0; i < FSpeedItems.size(); ++i)
      {
         if(FSpeedItems[i] == FWindSpeedSelection)
            WindSpeedComboBox->SetSelection(static_cast<int>(i));
         if(FDirectionItems[i] == FWindDirectionSelection)
            WindDirectionComboBox->SetSelection(static_cast<int>(i));
      }
   }

   // ---- the lists

   void TWindroseSelectorForm::WindDataComboBoxChange()
   {
      // Runs for a choice by the user and also from SetGraphModel when the model has no
      // selections. It needs both a model and a file; otherwise nothing changes.
      if(FGraphModel == nullptr)
         return;
      iViewFile *const file = File();
      if(file == nullptr)
         return;
      iProcessFieldInfo *output = nullptr;
      int const chosen = WindDataComboBox->GetSelection();
      if(chosen != wxNOT_FOUND && static_cast<std::size_t>(chosen) < FWindData.size())
      {
         TWindDataItem const &item = FWindData[static_cast<std::size_t>(chosen)];
         // A block selection's entry names its output through the selection.
         output = item.Holder ? item.Holder->ProcessFieldInfo.get()
            : item.Selection != nullptr                      ? item.Selection->GetProcessInfo()
                                                              : nullptr;
      }
      else
      {
         // Without a matching item, as when nothing is chosen, the first wind-vector output of the
         // file is taken.
         TProcessFieldList &fields = file->GetProcessFieldList();
         for(std::size_t i = 0; i < fields.Count() && output == nullptr; ++i)
            if(fields.Get(i) != nullptr && fields.Get(i)->GetProcessType() == ptWindVector)
               output = fields.Get(i);
      }
      if(output != nullptr && output->GetProcessType() == ptWindVector)
      {
         std::uint32_t const lines = file->GetTotalLines();
         std::uint32_t const column = output->GetStartColumn();
         // Makes one column selection over rows 1 to the last line and gives it to the model. The
         // process info is cleared, so the role is told by the process type alone.
         auto make = [&](std::uint32_t at, TProcessType type) {
            iViewSelection *const selection = FGraphModel->NewSelection(file, at, 1, lines);
            selection->SetProcessInfo(nullptr);
            selection->SetSelectionType(stColumn);
            selection->SetProcessType(type);
            // Listed before the model tells of it, so that its news adds it once.
            FSelectionList.emplace_back(selection);
            FGraphModel->AddSelection(selection);
            return selection;
         };
         FWindSpeedSelection = make(column, ptWindSpeed);
         // The speed becomes the model's selected selection, which is the one Announce(true)
         // reports later.
         FGraphModel->SetSelectedSelection(FWindSpeedSelection);
         // The direction lies two columns after the output's start: for an output starting at
         // column 5, the speed is column 5 and the direction column 7.
         FWindDirectionSelection = make(column + 2, ptWindDirection);
         UpdateDropdownLists();
         MirrorSelection(FWindSpeedSelection, nullptr);
      }
      UpdateInfo();
   }

   // Gives the chosen selection the speed role and has the model report its selected selection,
   // which need not be the one just chosen. The rows are left as they are.
   void TWindroseSelectorForm::WindSpeedComboBoxChange()
   {
      int const chosen = WindSpeedComboBox->GetSelection();
      if(chosen == wxNOT_FOUND || static_cast<std::size_t>(chosen) >= FSpeedItems.size())
         return;
      FWindSpeedSelection = FSpeedItems[static_cast<std::size_t>(chosen)];
      FWindSpeedSelection->SetProcessType(ptWindSpeed);
      Announce(true);
   }

   // The direction counterpart. Both lists offer the same selection objects and the process type
   // is stored in the selection, so one picked in both lists keeps the type set last.
   void TWindroseSelectorForm::WindDirectionComboBoxChange()
   {
      int const chosen = WindDirectionComboBox->GetSelection();
      if(chosen == wxNOT_FOUND || static_cast<std::size_t>(chosen) >= FDirectionItems.size())
         return;
      FWindDirectionSelection = FDirectionItems[static_cast<std::size_t>(chosen)];
      FWindDirectionSelection->SetProcessType(ptWindDirection);
      Announce(true);
   }

   // Tells the model that selections were edited. With selected_only it reports the model's
   // selected selection, if there is one; otherwise the speed and then the direction, leaving out
   // null ones and a direction that is the speed itself.
   void TWindroseSelectorForm::Announce(bool selected_only)
   {
      if(FGraphModel == nullptr)
         return;
      if(selected_only)
      {
         if(iViewSelection *const selected = FGraphModel->GetSelectedSelection())
            FGraphModel->SelectionChanged(selected);
         return;
      }
      if(FWindSpeedSelection != nullptr)
         FGraphModel->SelectionChanged(FWindSpeedSelection);
      if(FWindDirectionSelection != nullptr && FWindDirectionSelection != FWindSpeedSelection)
         FGraphModel->SelectionChanged(FWindDirectionSelection);
   }

   // ---- the range

   void TWindroseSelectorForm::BeginRecordNumberEditChange()
   {
      // FWriting is true while MirrorSelection fills the controls. Without this test each mirrored
      // value would start another edit of the range.
      if(FWriting || FWindSpeedSelection == nullptr)
         return;
      // The order matters: the range is changed first, the controls then show what it became, and
      // the model is told last, when the selections and the dialog agree.
      TWindRoseRange(FWindSpeedSelection, FWindDirectionSelection).BeginRecord(EditRecord(*BeginRecordNumberEdit));
      MirrorSelection(FWindSpeedSelection, BeginRecordNumberEdit);
      Announce(false);
   }

   void TWindroseSelectorForm::EndRecordNumberEditChange()
   {
      if(FWriting || FWindSpeedSelection == nullptr)
         return;
      TWindRoseRange(FWindSpeedSelection, FWindDirectionSelection).EndRecord(EditRecord(*EndRecordNumberEdit));
      MirrorSelection(FWindSpeedSelection, EndRecordNumberEdit);
      Announce(false);
   }

   void TWindroseSelectorForm::InitialDateTimeChange(bool from_date)
   {
      if(FWriting || FWindSpeedSelection == nullptr)
         return;
      // The date and the time are joined into one moment, whichever picker was changed. That
      // picker is then passed as the source, so mirroring updates its partner but leaves it alone.
      TDateTime const when = PickedDateTime(InitialDatePicker->GetDate(), InitialTimePicker->GetTime());
      TWindRoseRange(FWindSpeedSelection, FWindDirectionSelection).InitialDateTime(when, from_date);
      MirrorSelection(FWindSpeedSelection, from_date ? InitialDatePicker : InitialTimePicker);
      Announce(false);
   }

   void TWindroseSelectorForm::EndingDateTimeChange(wxWindow *source)
   {
      if(FWriting || FWindSpeedSelection == nullptr)
         return;
      TDateTime const when = PickedDateTime(EndingDatePicker->GetDate(), EndingTimePicker->GetTime());
      TWindRoseRange(FWindSpeedSelection, FWindDirectionSelection).EndingDateTime(when);
      MirrorSelection(FWindSpeedSelection, source);
      Announce(false);
   }

   // The span needs SelectionsAssigned, where the begin and end handlers ask just for a speed
   // selection.
   void TWindroseSelectorForm::SelectionIntervalEditChange()
   {
      if(FWriting || !SelectionsAssigned())
         return;
      double const value = SelectionIntervalEdit->Value();
      // Clamped as a double before the cast, so a huge value cannot overflow: 250000000 becomes
      // 100000000. NaN and infinity both give 0 rows.
      std::int64_t const rows = std::isfinite(value) ? static_cast<std::int64_t>(std::clamp(value, 0.0, 1e8)) : 0;
      TWindRoseRange(FWindSpeedSelection, FWindDirectionSelection).RecordSpan(rows);
      MirrorSelection(FWindSpeedSelection, SelectionIntervalEdit);
      Announce(false);
   }

   void TWindroseSelectorForm::SelectionIntervalPickerChange()
   {
      if(FWriting || !SelectionsAssigned())
         return;
      TWindRoseRange range(FWindSpeedSelection, FWindDirectionSelection);
      // When the range refuses the span, the picker is put back to the span the selection really
      // has. It has to happen here, because MirrorSelection skips the picker when it is the
      // source.
      if(!range.TimeSpan(SelectionIntervalPicker->getInterval()))
         if(auto const view = range.View())
            SetSpanQuietly(view->SpanMilliseconds);
      MirrorSelection(FWindSpeedSelection, SelectionIntervalPicker);
      Announce(true);
   }

   void TWindroseSelectorForm::ValidateSelection()
   {
      TWindRoseRange(FWindSpeedSelection, FWindDirectionSelection).Validate();
   }

   // Shows a span without running SelectionIntervalPickerChange, by taking the handler out for the
   // call and putting it back after. FWriting would not be enough, since that handler calls this
   // method itself while the flag is false. Negative spans show as 0 and long ones as the picker's
   // maximum.
   void TWindroseSelectorForm::SetSpanQuietly(std::int64_t milliseconds)
   {
      IntervalPicker &span = SelectionIntervalPicker->Rules();
      std::function<void()> const handler = std::exchange(span.OnChange, {});
      span.setInterval(std::clamp<std::int64_t>(milliseconds, 0, MaxSpanMilliseconds));
      span.OnChange = handler;
   }

   // Shows one selection's range in the controls. The source is the control the user is working
   // in: pickers given as source are skipped, and an edit is handled apart, so that input in
   // progress is not overwritten. If the range has no view, the controls keep their values.
   void TWindroseSelectorForm::MirrorSelection(iViewSelection *selection, wxWindow *source)
   {
      auto const view = TWindRoseRange(selection, nullptr).View();
      if(!view)
         return;
      // The earlier value is kept and restored at the end, so a call made while the flag is
      // already set does not lift the outer guard.
      bool const writing = std::exchange(FWriting, true);
      auto record = [&](TQelNumberEdit *edit, TViewUpDown *updown, std::int64_t value) {
         // The edit being typed in takes BacksetPosition, which gets a 32-bit number, hence the
         // cap at 2147483647 before the cast.
         if(source == edit)
            updown->BacksetPosition(static_cast<std::int32_t>(std::min<std::int64_t>(value, 2147483647)));
         else
            updown->SetPosition(value);
      };
      record(BeginRecordNumberEdit, BeginRecordNumberUpDown, view->BeginRecord);
      record(EndRecordNumberEdit, EndRecordNumberUpDown, view->EndRecord);
      if(source != InitialDatePicker)
         ShowDate(*InitialDatePicker, view->StartTime);
      if(source != InitialTimePicker)
         ShowTime(*InitialTimePicker, view->StartTime);
      if(source != EndingDatePicker)
         ShowDate(*EndingDatePicker, view->StopTime);
      if(source != EndingTimePicker)
         ShowTime(*EndingTimePicker, view->StopTime);
      // The record span is optional in the view; when it is absent, the edit keeps what it shows.
      if(view->RecordSpan)
         record(SelectionIntervalEdit, SelectionIntervalUpdown, std::min<std::int64_t>(*view->RecordSpan, 100000000));
      if(source != SelectionIntervalPicker)
         SetSpanQuietly(view->SpanMilliseconds);
      FWriting = writing;
   }

   // ---- the model's news

   TMessageSet TWindroseSelectorForm::GetSubscribedMessages()
   {
      // A message has to be listed here to be asked for and needs its own case in ObserverNotify
      // to have an effect.
      return {ViewMessage::HideGraphs, ViewMessage::ShowGraphs, ViewMessage::SelectionEdited, ViewMessage::SelectionAdded,
         ViewMessage::SelectionRemoved};
   }

   void TWindroseSelectorForm::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // The tag is read as a selection before the message is known. SelectionChanged uses it
      // untested, so null is stopped in its case, while SelectionAdded makes its own test.
      auto *const selection = TagInterface<iViewSelection>(tag);
      switch(ObsMessage)
      {
      case ViewMessage::SelectionEdited:
         if(selection != nullptr)
            SelectionChanged(selection);
         return;
      case ViewMessage::SelectionAdded:
         SelectionAdded(selection);
         return;
      case ViewMessage::SelectionRemoved:
         SelectionRemoved(selection);
         return;
      default:
         return;
      }
   }

   // Brings the displayed rows of a column selection into line with its range after an edit. Other
   // kinds keep theirs.
   void TWindroseSelectorForm::SelectionChanged(iViewSelection *selection)
   {
      if(ColumnKind(selection))
      {
         selection->SetFirstRowDisplayed(selection->GetStartRow());
         selection->SetLastRowDisplayed(selection->GetStopRow());
      }
   }

   void TWindroseSelectorForm::SelectionAdded(iViewSelection *selection)
   {
      // News of a selection that the model does not hold is ignored.
      if(selection == nullptr || FGraphModel == nullptr || !FGraphModel->ContainsSelection(selection))
         return;
      // Done before the Listed test, so that the pairs made by WindDataComboBoxChange, which are
      // listed before they are added to the model, get their displayed rows as well.
      selection->SetFirstRowDisplayed(selection->GetStartRow());
      selection->SetLastRowDisplayed(selection->GetStopRow());
      if(Listed(selection))
         return;
      // Columns go to the speed and direction lists, and a block over a wind-vector output goes to
      // the wind data list. Other kinds are not listed. Appending at the end leaves existing
      // indexes and choices valid.
      if(ColumnKind(selection))
      {
         FSelectionList.emplace_back(selection);
         AddToSpeedAndDirection(selection);
      }
      else if(selection->GetSelectionType() == stBlock && selection->GetProcessInfo() != nullptr
         && selection->GetProcessInfo()->GetProcessType() == ptWindVector)
      {
         FSelectionList.emplace_back(selection);
         TWindDataItem item;
         // This item has no Holder, so WindDataComboBoxChange finds its output through the
         // selection's process info.
         item.Selection = selection;
         FWindData.push_back(std::move(item));
         WindDataComboBox->Append(Wx(ColumnName(selection)));
      }
   }

   // Removes the selection from every place that refers to it. The two roles are cleared before
   // the lists are rebuilt, so that neither list looks for a removed selection.
   void TWindroseSelectorForm::SelectionRemoved(iViewSelection *selection)
   {
      std::erase_if(FSelectionList, [selection](IntfPtr<iViewSelection> const &listed) { return listed.get() == selection; });
      // Runs backwards because erasing moves the later entries down: when entry 2 of 4 goes, the
      // old entry 3 becomes 2 and has already been looked at. The list entry at the same index
      // goes with it, to keep the two in step.
      for(std::size_t i = FWindData.size(); i-- > 0;)
         if(FWindData[i].Selection == selection)
         {
            FWindData.erase(FWindData.begin() + static_cast<std::ptrdiff_t>(i));
            if(i < WindDataComboBox->GetCount())
               WindDataComboBox->Delete(static_cast<unsigned>(i));
         }
      if(FWindSpeedSelection == selection)
         FWindSpeedSelection = nullptr;
      if(FWindDirectionSelection == selection)
         FWindDirectionSelection = nullptr;
      UpdateDropdownLists();
   }

   void TWindroseSelectorForm::OkButtonClick()
   {
      // EndModal requires that the dialog was opened with ShowModal, which then returns wxID_OK to
      // its caller.
      EndModal(wxID_OK);
   }
}
