/*
 * A dialog that moves the start of a row selection, by record number or by date and time, and
 * changes its colour. The position handlers turn their input into a row through the file's
 * GetRowIndex and pass it to MoveTo, which moves the selection, mirrors its new start into the
 * controls and sends a redraw message. The control being edited travels along as the source, so
 * that its content is not overwritten while the user works in it. SetViewSelection has to supply a
 * selection with a file first; without one the position handlers return early.
 */
#include "plotwell/widgets/wx/TRowSelectionDefinitionForm.h"

#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/SelectionRangeRules.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/ViewUpDown.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cmath>

namespace Plotwell
{
   // The destructor sets this back to null when the form it points to goes away, so a null test
   // tells whether that form still exists.
   TRowSelectionDefinitionForm *RowSelectionDefinitionForm = nullptr;

   namespace
   {
      constexpr int MinClientWidth = 515, MinClientHeight = 176;
      // Shared by the edit, the up-down and the clamp in BeginRecordNumberUpdownClick, so the
      // three agree on the range; it also fits in 32 bits, which the cast there needs.
      constexpr double MaxRecordNumber = 100000000;
   }

   TRowSelectionDefinitionForm::TRowSelectionDefinitionForm(wxWindow *owner)
      : TQelForm<wxDialog>(owner, wxID_ANY, "Selection Definition", wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE, "RowSelectionDefinitionForm")
   {
      auto *set = new wxStaticBoxSizer(wxHORIZONTAL, this, "Set Selection");
      // The controls inside the group take the static box as their parent, not the dialog, as
      // wxStaticBoxSizer expects.
      wxWindow *box = set->GetStaticBox();
      box->SetName("GroupBox1");
      InitialDatePicker = DatePicker(box, "InitialDatePicker");
      InitialTimePicker = TimePicker(box, "InitialTimePicker");
      BeginRecordNumberEdit = new TQelNumberEdit(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "BeginRecordNumberEdit");
      BeginRecordNumberEdit->setMaxValue(MaxRecordNumber);
      BeginRecordNumberEdit->setAllowFloat(false);
      BeginRecordNumberEdit->setBeepOnError(true);
      BeginRecordNumberEdit->setText("0");
      // Wide enough for the nine digits of MaxRecordNumber; the sample text has to change along
      // with that limit. The height of -1 leaves the edit its natural height.
      BeginRecordNumberEdit->SetMinSize(wxSize(
         BeginRecordNumberEdit->GetSizeFromTextSize(BeginRecordNumberEdit->GetTextExtent("100000000")).GetWidth(), -1));
      BeginRecordNumberUpdown = new TViewUpDown(box);
      BeginRecordNumberUpdown->SetName("BeginRecordNumberUpdown");
      BeginRecordNumberUpdown->SetMax(static_cast<std::int64_t>(MaxRecordNumber));
      BeginRecordNumberUpdown->SetThousands(false);
      BeginRecordNumberUpdown->SetWrap(false);
      BeginRecordNumberUpdown->SetAssociate(BeginRecordNumberEdit);

      set->Add(Caption(box, "Time", "Label8"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
      set->Add(InitialDatePicker, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 6);
      set->Add(InitialTimePicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
      set->AddSpacer(10);
      set->Add(Caption(box, "Record Number", "Label9"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
      set->Add(BeginRecordNumberEdit, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 6);
      set->Add(BeginRecordNumberUpdown, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 6);

      TSelectionColorRow const color = ColorRow(this);
      SelectionColorPanel = color.Panel;
      WallBrowseButton = color.Browse;
      wxFont bold = WallBrowseButton->GetFont();
      bold.MakeBold();
      WallBrowseButton->SetFont(bold);
      CloseButton = new wxButton(this, wxID_CLOSE, "&Close", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "CloseButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "HelpButton");
      auto *lower = new wxBoxSizer(wxHORIZONTAL);
      lower->Add(color.Sizer, 0, wxRIGHT, 8);
      lower->AddStretchSpacer();
      lower->Add(CloseButton, 0, wxALIGN_BOTTOM | wxRIGHT, 6);
      lower->Add(HelpButton, 0, wxALIGN_BOTTOM);

      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(set, 0, wxEXPAND | wxALL, 8);
      all->Add(lower, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
      SetSizer(all);
      FitClientSize(*this, *all, MinClientWidth, MinClientHeight);

      SetHelpContext(this, HelpTopic);
      // The Help button's handler reads its topic back from the button itself, so the button needs
      // its own entry beside the dialog's.
      SetHelpContext(HelpButton, HelpTopic);

      // The handlers are attached last, so the initial values set above do not reach them while
      // the form is still being built.
      BeginRecordNumberUpdown->OnClick = [this](wxObject *, TUDBtnType) { BeginRecordNumberUpdownClick(); };
      InitialDatePicker->Rules().OnChange = [this] { PickerChange(InitialDatePicker); };
      InitialTimePicker->Rules().OnChange = [this] { PickerChange(InitialTimePicker); };
      WallBrowseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { WallBrowseButtonClick(); });
      CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CloseButtonClick(); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpShowContext(HelpContext(HelpButton)); });
   }

   TRowSelectionDefinitionForm::~TRowSelectionDefinitionForm()
   {
      // Another instance may be the one in the global pointer; destroying this one must then leave
      // it alone.
      if(RowSelectionDefinitionForm == this)
         RowSelectionDefinitionForm = nullptr;
   }

   void TRowSelectionDefinitionForm::SetViewSelection(iViewSelection *V)
   {
      FViewSelection = V;
      // With no selection the controls keep what they last showed.
      if(V == nullptr)
         return;
      ShowColor(*SelectionColorPanel, V->GetSeriesColor());
      MirrorSelection(V, nullptr);
   }

   void TRowSelectionDefinitionForm::MirrorSelection(iViewSelection *selection, wxWindow *source)
   {
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      if(file == nullptr)
         return;
      // The start is read back from the selection, not taken from the row requested, so the
      // controls show where the selection really begins. A null source refreshes all three.
      std::uint32_t const start = selection->GetStartRow();
      if(source != BeginRecordNumberEdit)
         BeginRecordNumberUpdown->SetPosition(std::int64_t{file->GetRecordNumber(start)});
      TDateTime const stamp = file->GetTimeStamp(start);
      if(source != InitialDatePicker)
         ShowDate(*InitialDatePicker, stamp);
      if(source != InitialTimePicker)
         ShowTime(*InitialTimePicker, stamp);
   }

   // Needs a selection, as it dereferences FViewSelection untested; both callers return before
   // this when there is none.
   void TRowSelectionDefinitionForm::MoveTo(std::uint32_t row, wxWindow *source)
   {
      MoveRowSelection(*FViewSelection, row);
      MirrorSelection(FViewSelection.get(), source);
      Redraw();
   }

   void TRowSelectionDefinitionForm::BeginRecordNumberUpdownClick()
   {
      iViewFile *const file = FViewSelection ? FViewSelection->GetViewFile() : nullptr;
      if(file == nullptr)
         return;
      // Rounded and then clamped before the cast, as converting a negative or too large double to
      // an unsigned integer is undefined: 2.6 becomes 3, -5 becomes 0. The null source lets the
      // edit be rewritten too, with the record number of the row reached.
      double const record = std::round(BeginRecordNumberEdit->Value());
      MoveTo(file->GetRowIndex(static_cast<std::uint32_t>(std::clamp(record, 0.0, MaxRecordNumber))), nullptr);
   }

   void TRowSelectionDefinitionForm::PickerChange(wxWindow *source)
   {
      iViewFile *const file = FViewSelection ? FViewSelection->GetViewFile() : nullptr;
      if(file == nullptr)
         return;
      // Both pickers are read whichever one changed, since date and time make up a single moment;
      // only the changed one is spared the mirroring.
      MoveTo(file->GetRowIndex(PickedDateTime(InitialDatePicker->GetDate(), InitialTimePicker->GetTime())), source);
   }

   void TRowSelectionDefinitionForm::WallBrowseButtonClick()
   {
      // The chart is told only when PickSelectionColor reports true, and a selection may have no
      // chart. The redraw below is sent in either case.
      if(FViewSelection && PickSelectionColor(this, *FViewSelection, *SelectionColorPanel))
         if(Chart::Chart *const chart = FViewSelection->GetChart())
            chart->Changed();
      Redraw();
   }

   // EndModal is valid only while ShowModal runs. Otherwise the form is hidden, not destroyed, and
   // keeps its selection for the next showing.
   void TRowSelectionDefinitionForm::CloseButtonClick()
   {
      // The one instance may also be shown without waiting.
      if(IsModal())
         EndModal(wxID_OK);
      else
         Hide();
   }

   void TRowSelectionDefinitionForm::Redraw()
   {
      // Without a controller there is nobody to notify, and the changes already made to the
      // selection stand.
      if(iViewController *const controller = ViewControl())
         controller->NotifySubscribers(this, ViewMessage::Redraw, 0);
   }
}
