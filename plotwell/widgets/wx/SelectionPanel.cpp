/*
 * Shows a graph model's column selections as a list of rows, each with a check box for visibility,
 * a name and a value, above Edit and Delete buttons. The model holds the selections, and the panel
 * rebuilds its row list from it for placing, painting and hit testing, so a row's index means the
 * same selection in all three as long as they use the same list. User actions go to the model, and
 * its messages come back through ObserverNotify, which adds or removes check boxes, places the
 * controls again and repaints. Check boxes are child windows kept in step with the model by those
 * messages, while names and values are drawn.
 */
#include "plotwell/widgets/wx/SelectionPanel.h"

#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/StayOnTopLift.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/widgets/wx/FittedText.h"
#include "plotwell/widgets/wx/FoldButton.h"
#include "plotwell/widgets/wx/SelectionForm.h"
#include "plotwell/widgets/wx/TSelectionSummaryForm.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "SelectionPanel";

      wxColour Colour(Chart::TColor c) { return Chart::WxColour(Chart::ColorToRGB(c)); }

      // Decides which selections become rows: whole columns and column segments. Other types stay
      // in the model but take no row index here.
      bool ColumnKind(iViewSelection *selection)
      {
         TSelectionType const type = selection->GetSelectionType();
         return type == stColumn || type == stColumnSegment;
      }

   }

   TSelectionPanel::TSelectionPanel(wxWindow *parent, wxWindowID id): TSelectionPanelBase(parent, id, "SelectionPanel")
   {
      // Both buttons must exist before BindPanelEvents is given the Edit button, and before
      // anything asks for the best size or places the controls.
      EditButton = new wxButton(this, wxID_ANY, wxString::FromUTF8(getStr("spEdit", Context, "Edit ...")));
      DeleteButton = new wxButton(this, wxID_ANY, wxString::FromUTF8(getStr("spDelete", Context, "Delete")));
      DeleteButton->MoveAfterInTabOrder(EditButton);
      EditButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EditButtonClick(); });
      DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { DeleteButtonClick(); });
      BindPanelEvents(EditButton);
   }

   TSelectionPanel::~TSelectionPanel()
   {
      LeaveModel();
   }

   wxSize TSelectionPanel::DoGetBestSize() const
   {
      // The two buttons side by side left of the scroll bar, with the
      // panel's own gaps (the Delete button stands from 9/16 of the width).
      wxSize const edit = EditButton->GetBestSize();
      wxSize const del = DeleteButton->GetBestSize();
      int const button = std::max(edit.GetWidth(), del.GetWidth());
      int const side = Scrollbar->GetBestSize().GetWidth() + TSelectionPanelFold::FoldedWidth;
      // PlaceButtons starts Delete at 9/16 of the width, so the remaining 7/16 has to hold the
      // button, the scroll bar side and the margin. If these come to 105 pixels, the width is 105
      // * 16 / 7 + 1 = 241; Delete then starts at 120 + 15 = 135 and 106 pixels are left. The 1
      // makes up for the integer division.
      int const width = (button + side + FGeometry.LeftMargin) * 16 / 7 + 1;
      return {std::max(width, FromDIP(180)), FromDIP(240)};
   }

   TSelectionPanelAxes TSelectionPanel::Axes()
   {
      return TSelectionPanelAxes(FGraphModel, ChartZoomed);
   }

   // ---- the model

   void TSelectionPanel::SetGraphModel(iGraphModel *model)
   {
      // The check boxes are created before PositionControls, which only places boxes that already
      // exist. A null model adds no boxes and gives an empty row list.
      FGraphModel = model;
      if(model != nullptr)
         for(IntfPtr<iViewSelection> const &selection: model->GetColumnSelections())
            AddCheckbox(selection.get());
      PositionControls();
      Refresh();
   }

   // Unsubscribes while the pointer is still set, then clears it, so that a later notification,
   // click or paint finds no model and returns early. Calling it again is harmless: without a
   // model only the check boxes are dropped.
   void TSelectionPanel::LeaveModel()
   {
      if(FGraphModel != nullptr)
         FGraphModel->UnSubscribe(this);
      FGraphModel = nullptr;
      DropCheckboxes();
   }

   // Keeps the model's own order and also returns selections that SelectionPanelShowsRow turns
   // down. Callers skip those themselves but still count their index, so a skipped row leaves its
   // slot unused instead of moving the rows below it.
   TSelectionList TSelectionPanel::Rows() const
   {
      TSelectionList rows;
      if(FGraphModel != nullptr)
         for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
            if(ColumnKind(selection.get()))
               rows.push_back(selection);
      return rows;
   }

   // Goes together with the switch in ObserverNotify: a message listed only here would fall to its
   // default and do nothing.
   TMessageSet TSelectionPanel::GetSubscribedMessages()
   {
      return {ViewMessage::SelectionEdited, ViewMessage::SelectionAdded, ViewMessage::SelectionRemoved,
         ViewMessage::CursorMoved, ViewMessage::ModelSelectionChanged, ViewMessage::SelectionResized};
   }

   void TSelectionPanel::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      if(FGraphModel == nullptr)
         return;
      switch(ObsMessage)
      {
      case ViewMessage::SelectionEdited:
         // An edit can make a selection one the model no longer allows; its box then goes. Other
         // edits change no boxes and need just the repaint.
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            if(!FGraphModel->SelectionAllowed(selection))
            {
               RemoveCheckbox(selection);
               PositionControls();
            }
         Refresh();
         return;
      case ViewMessage::SelectionAdded:
         // A temporary selection gets no box here, even when the model allows it.
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            if(FGraphModel->SelectionAllowed(selection) && !selection->GetTemporary())
            {
               AddCheckbox(selection);
               PositionControls();
            }
         Refresh();
         return;
      case ViewMessage::SelectionRemoved:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
         {
            // A selection leaving the model must not stay behind as the menu's selection, since
            // that pointer would outlive it.
            if(FMenuSelection == selection)
               FMenuSelection = nullptr;
            RemoveCheckbox(selection);
            PositionControls();
         }
         Refresh();
         return;
      case ViewMessage::SelectionResized:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
         {
            // A resize can turn the answer either way. AddCheckbox does nothing for a selection
            // that already has a box, so repeated resizes create no duplicates.
            if(FGraphModel->SelectionAllowed(selection))
               AddCheckbox(selection);
            else
               RemoveCheckbox(selection);
            PositionControls();
         }
         Refresh();
         return;
      case ViewMessage::CursorMoved:
      case ViewMessage::ModelSelectionChanged:
         Refresh();
         return;
      default:
         return;
      }
   }

   // ---- check boxes

   void TSelectionPanel::AddCheckbox(iViewSelection *selection)
   {
      // Makes the call repeatable: one box per selection, and none for a row that isn't shown.
      if(CheckboxOf(selection) != nullptr || !SelectionPanelShowsRow(selection))
         return;
      // The handler keeps a plain pointer to the selection, so the box must be removed before the
      // selection is released. The SelectionRemoved case in ObserverNotify does that.
      wxCheckBox *const box = AddCheckboxFor(selection, [this, selection](bool checked) { CheckboxClicked(selection, checked); });
      box->Show(!Hidden());
   }

   void TSelectionPanel::CheckboxClicked(iViewSelection *selection, bool checked)
   {
      if(FGraphModel == nullptr)
         return;
      // Clicking a box also selects its row, whether it was checked or unchecked. Visibility is
      // set before the message goes out, so subscribers read the new state.
      FGraphModel->SetSelectedSelection(selection);
      selection->SetVisible(checked);
      FGraphModel->NotifySubscribers(this, ViewMessage::SelectionVisibilityChanged, InterfaceTag(selection));
   }

   void TSelectionPanel::SetChecked(bool checked)
   {
      // Each change acts as a click on its box.
      for(auto const &entry: std::vector<std::pair<iViewSelection *, wxCheckBox *>>(FCheckboxes))
         if(entry.second->GetValue() != checked)
         {
            // wxCheckBox::SetValue sends no click event, so the click's work is called by hand.
            // Boxes already in the wanted state are skipped: with one of three checked, Check All
            // acts on the other two, and the last of them is the last one made selected.
            entry.second->SetValue(checked);
            CheckboxClicked(entry.first, checked);
         }
   }

   void TSelectionPanel::CheckAllSelections()
   {
      SetChecked(true);
   }

   void TSelectionPanel::UncheckAllSelections()
   {
      SetChecked(false);
   }

   // ---- geometry

   void TSelectionPanel::PlaceButtons()
   {
      wxSize const size = GetClientSize();
      int const width = size.GetWidth(), height = size.GetHeight();
      wxClientDC dc(this);
      dc.SetFont(GetFont());
      int const text = dc.GetTextExtent("Mg").GetHeight();
      // No narrower nor lower than the desktop draws their captions.
      int const button_width = std::max({width / 3, EditButton->GetBestSize().GetWidth(), DeleteButton->GetBestSize().GetWidth()});
      int const button_height = std::max({text * 4 / 3, EditButton->GetBestSize().GetHeight()});
      int const top = height - button_height - FGeometry.TopMargin + 2;
      EditButton->SetSize(width / 8, top, button_width, button_height);
      DeleteButton->SetSize(width / 2 + width / 16, top, button_width, button_height);
      EditButton->Show(!Hidden());
      DeleteButton->Show(!Hidden());
      PlaceSide();
   }

   // Places the buttons first, because Measure takes the Edit button and should see it where it
   // now stands. Needed after any change to the boxes or the panel's size.
   void TSelectionPanel::PositionControls()
   {
      PlaceButtons();
      // Too low a panel has no room for rows; the buttons are placed, but the boxes and the
      // measured geometry stay as they were.
      if(GetClientSize().GetHeight() <= 10)
         return;
      Measure(EditButton);
      TSelectionList const rows = Rows();
      // Starts from the width in use, so a list without any placed box keeps the earlier value.
      int last_width = FGeometry.CheckboxWidth;
      for(std::size_t i = 0; i < rows.size(); ++i)
      {
         wxCheckBox *const box = CheckboxOf(rows[i].get());
         if(box == nullptr || !SelectionPanelShowsRow(rows[i].get()))
            continue;
         int const height = box->GetBestSize().GetHeight();
         int const top = FGeometry.CheckboxTop(i);
         // The box is made square from its best height, leaving no width for a label; the name is
         // painted beside it by PaintRows.
         box->SetSize(FGeometry.CheckboxLeft(), top, height, height);
         // Boxes are windows of their own, which the clipping in PaintList doesn't cut, so one
         // scrolled out of the list has to be hidden.
         box->Show(!Hidden() && FGeometry.CheckboxShown(top, height));
         last_width = height;
      }
      FGeometry.CheckboxWidth = last_width;
   }

   // ---- painting

   void TSelectionPanel::PaintList(wxDC &dc)
   {
      Chart::RectI const text = FGeometry.TextFrame();
      if(!FCheckboxes.empty())
         dc.DrawRectangle(text.Left, text.Top, text.Width(), text.Height());
      // Keeps partly scrolled rows from being drawn over the frame's surroundings. The clip ends
      // with this scope.
      wxDCClipper clip(dc, wxRect(text.Left, text.Top, text.Width(), text.Height()));
      PaintRows(dc);
   }

   void TSelectionPanel::PaintRows(wxDC &dc)
   {
      if(FGraphModel == nullptr)
         return;
      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      int const o = dc.GetTextExtent("o").GetWidth();
      TSelectionList const rows = Rows();
      // Refilled on each paint with the texts as drawn, ellipses included. It has entries for
      // painted rows only, so its index can differ from the row index.
      FPainted.clear();
      for(std::size_t i = 0; i < rows.size(); ++i)
      {
         iViewSelection *const selection = rows[i].get();
         if(!SelectionPanelShowsRow(selection))
            continue;
         int const top = FGeometry.RowTop(i);
         int const bottom = FGeometry.RowBottom(i);
         int const left = FGeometry.TextLeft();
         int const right = FGeometry.RowRight();
         if(selection == selected)
         {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(left, top, right - left, bottom - top);
            dc.SetTextForeground(*wxWHITE);
         }
         else
            dc.SetTextForeground(*wxBLACK);
         // A name or a value wider than its box ends in an ellipsis.
         int const value_left = FGeometry.ValueLeft();
         wxString name;
         // A selection without a series has no name drawn, yet its value is, and its FPainted
         // entry holds an empty name.
         if(selection->GetSeries() != nullptr)
         {
            name = FittedText(dc, wxString::FromUTF8(selection->GetName()), value_left - left - 1);
            dc.DrawText(name, left, top);
         }
         dc.SetPen(*wxTRANSPARENT_PEN);
         dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
         // The value cell is filled after the highlight and covers its right part, so a selected
         // row is highlighted behind the name only and the series colour stays on the window
         // background.
         dc.DrawRectangle(value_left, top, right - value_left, bottom - top);
         dc.SetTextForeground(Colour(selection->GetSeriesColor()));
         // The value is indented by the width of an "o", which is taken off the room as well: from
         // 100 to 180 with an "o" of 7, the text starts at 107 and may take 73 pixels.
         wxString const value = FittedText(dc, wxString::FromUTF8(SelectionCursorText(selection)), right - value_left - o);
         dc.DrawText(value, value_left + o, top);
         FPainted.push_back({name, value});
      }
   }

   // ---- the mouse and the menu

   iViewSelection *TSelectionPanel::SelectionAt(wxPoint point, bool anywhere) const
   {
      TSelectionList const rows = Rows();
      std::int32_t const row = FGeometry.RowAt(point.x, point.y, rows.size(), anywhere);
      return row < 0 ? nullptr : rows[static_cast<std::size_t>(row)].get();
   }

   void TSelectionPanel::MouseDown(wxMouseEvent &event)
   {
      FLast = event.GetPosition();
      // Skipped before any early return, so the default mouse handling still runs when the click
      // hits no row.
      event.Skip();
      iViewSelection *const selection = SelectionAt(FLast);
      if(selection == nullptr || FGraphModel == nullptr)
         return;
      // Selected before the menu opens, so commands that work on the model's selected selection
      // act on the row under the pointer.
      FGraphModel->SetSelectedSelection(selection);
      Refresh();
      if(event.RightDown())
         ShowRowMenu(selection, FLast);
   }

   void TSelectionPanel::DoubleClick(wxMouseEvent &event)
   {
      FLast = event.GetPosition();
      if(iViewSelection *const selection = SelectionAt(FLast))
         ShowSummaryNear(selection, FLast);
   }

   void TSelectionPanel::ShowRowMenu(iViewSelection *selection, wxPoint at)
   {
      wxMenu menu;
      auto item = [&menu](int id, char const *name, char const *text) {
         menu.Append(id, wxString::FromUTF8(getStr(name, Context, text)));
      };
      item(spEditSelection, "spEditSelection", "Edit Selection");
      item(spDeleteSelection, "spDeleteSelection", "Delete Selection");
      item(spSelectionSummary, "spSelectionSummary", "Selection Summary");
      menu.AppendSeparator();
      item(spAssignToLeft, "spAssignToLeft", "Assign to Left Axis");
      item(spAssignToRight, "spAssignToRight", "Assign to Right Axis");
      menu.AppendSeparator();
      item(spCheckAll, "spCheckAll", "Check All");
      item(spUncheckAll, "spUncheckAll", "Uncheck All");
      PopupRowMenu(menu, selection, at);
   }

   void TSelectionPanel::RowMenuCommand(int id, iViewSelection *selection)
   {
      RowCommand(static_cast<TRowCommand>(id), selection);
   }

   void TSelectionPanel::RowCommand(TRowCommand command, iViewSelection *selection)
   {
      // The selection may have left the model since the menu was opened, so membership is checked
      // before the pointer is used for anything else.
      if(FGraphModel == nullptr || selection == nullptr || !FGraphModel->ContainsSelection(selection))
         return;
      // Chooses between the two kinds of move below. A selection without an axis model counts as
      // having no common axes.
      bool const common = selection->GetAxisModel() != nullptr && selection->GetAxisModel()->GetCommonAxes();
      switch(command)
      {
      case spEditSelection:
         if(FGraphModel->SelectionAllowed(selection))
            EditSelection(selection);
         return;
      case spDeleteSelection:
         DeleteFromModel(selection);
         return;
      case spSelectionSummary:
         ShowSelectionSummary(FGraphModel->GetSelectedSelection(), wxGetMousePosition());
         return;
      case spAssignToLeft:
         common ? MoveToLeftCommon() : MoveToLeftSide();
         return;
      case spAssignToRight:
         common ? MoveToRightCommon() : MoveToRightSide();
         return;
      case spCheckAll:
         CheckAllSelections();
         return;
      case spUncheckAll:
         UncheckAllSelections();
         return;
      }
   }

   // Needs a model, which both callers have checked. The reference is released only if the model
   // really let the selection go; if it still contains it, nothing is released. Callers must not
   // use the pointer afterwards.
   void TSelectionPanel::DeleteFromModel(iViewSelection *selection)
   {
      FGraphModel->RemoveSelection(selection);
      // The model owned it; nothing holds it now.
      if(!FGraphModel->ContainsSelection(selection))
         selection->Release();
   }

   void TSelectionPanel::EditButtonClick()
   {
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      // The Edit button works on whatever the model has selected, which need not be a row of this
      // panel, so the kind and the axis are checked here.
      if(selected == nullptr || !FGraphModel->SelectionAllowed(selected) || !ColumnKind(selected)
         || selected->GetAxis() == nullptr)
         return;
      EditSelection(selected);
   }

   void TSelectionPanel::EditSelection(iViewSelection *selection)
   {
      // Declared before the form, so it lasts through the modal dialog and ends after the form is
      // destroyed. The model pointer is used unchecked; both callers have tested it.
      TStayOnTopLift const lift(FGraphModel->GetGraphForm());
      TSelectionForm form(HostForm != nullptr ? HostForm : this);
      form.SetViewSelection(selection);
      form.ShowModal();
   }

   void TSelectionPanel::DeleteButtonClick()
   {
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      if(selected != nullptr && FGraphModel->SelectionAllowed(selected))
         DeleteFromModel(selected);
   }
}
