/*
 * Shows the row selections of a graph model as a painted list, with buttons to create, delete and
 * edit them and a check box per row in combined-axis mode. The rows are read from the model each
 * time they are painted, placed or hit by the mouse, so just the check boxes have to be kept in
 * step, which ObserverNotify does. Clicks and buttons change the model's selected selection,
 * report visibility through OnVisibilityChanged or open a dialog. FGeometry is shared by layout,
 * painting and hit testing, so the three agree on where a row is. FCursorValues decides whether
 * titles or cursor values are painted.
 */
#include "plotwell/graphs/wx/FFTSelectionPanel.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/SelectionDialogs.h"
#include "plotwell/graphs/StayOnTopLift.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/StringLookup.h"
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
      // The group under which getStr looks up the panel's captions; each caption also brings its
      // English fallback.
      char const *const Context = "FFTSelectionPanel";
      constexpr int FirstRowHeight = 13;
      constexpr int Swatch = 10;
      constexpr int SwatchGap = 2;
      // Measured from the left edge of the row's content. The colour square covers 2 to 12, which
      // leaves 5 pixels before the title at 17.
      constexpr int TitleGap = 17;

      wxColour Colour(Chart::TColor c) { return Chart::WxColour(Chart::ColorToRGB(c)); }
      wxString Text(char const *id, char const *fallback) { return wxString::FromUTF8(getStr(id, Context, fallback)); }
   }

   TFFTSelectionPanel::TFFTSelectionPanel(wxWindow *parent, wxWindowID id): TSelectionPanelBase(parent, id, "FFTSelectionPanel1")
   {
      // Gives the geometry a row height to work with before PositionControls has measured
      // anything.
      FGeometry.RowHeight = FirstRowHeight;
      NewButton = new wxButton(this, wxID_ANY, Text("FFTPanelNew", "New ..."));
      DeleteButton = new wxButton(this, wxID_ANY, Text("FFTPanelDelete", "Delete"));
      EditButton = new wxButton(this, wxID_ANY, Text("FFTPanelEdit", "Edit ..."));
      // Sets the Tab key order explicitly as New, Delete, Edit, the order in which the buttons
      // stand in the row.
      DeleteButton->MoveAfterInTabOrder(NewButton);
      EditButton->MoveAfterInTabOrder(DeleteButton);
      NewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { NewButtonClick(); });
      DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { DeleteButtonClick(); });
      EditButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EditButtonClick(); });
      // Needs NewButton, so it comes after the buttons have been made.
      BindPanelEvents(NewButton);
   }

   TFFTSelectionPanel::~TFFTSelectionPanel()
   {
      // Unsubscribes the panel, so that the model does not go on notifying an object that is gone.
      LeaveModel();
   }

   wxSize TFFTSelectionPanel::DoGetBestSize() const
   {
      // The three buttons side by side left of the scroll bar, with the
      // panel's own gaps.
      int const buttons = NewButton->GetBestSize().GetWidth() + DeleteButton->GetBestSize().GetWidth()
         + EditButton->GetBestSize().GetWidth();
      int const side = Scrollbar->GetBestSize().GetWidth() + TSelectionPanelFold::FoldedWidth;
      // With three buttons of 75, a side of 30 and a left margin of 2 this gives 225 + 4 + 30 + 4
      // = 263. The lower bound of 180 device-independent pixels applies when the captions are
      // short.
      int const width = buttons + 4 + side + 2 * FGeometry.LeftMargin;
      return {std::max(width, FromDIP(180)), FromDIP(240)};
   }

   // ---- the model

   void TFFTSelectionPanel::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
      // A selection that already has a check box is passed over by AddCheckbox. The boxes have to
      // exist before PositionControls, which places those it finds.
      if(model != nullptr)
         for(IntfPtr<iViewSelection> const &selection: Rows())
            AddCheckbox(selection.get());
      PositionControls();
      Repaint();
   }

   // Can be called more than once: after the first call the model pointer is null and no second
   // unsubscribe follows. The check boxes go too, since their handlers hold plain pointers to the
   // model's selections.
   void TFFTSelectionPanel::LeaveModel()
   {
      if(FGraphModel != nullptr)
         FGraphModel->UnSubscribe(this);
      FGraphModel = nullptr;
      DropCheckboxes();
   }

   // Gives an empty list without a model, so callers can loop over it untested. The list holds
   // interface pointers, while the raw pointers taken from it for later use rely on the model
   // keeping the selection.
   TSelectionList TFFTSelectionPanel::Rows() const
   {
      return FGraphModel != nullptr ? FGraphModel->GetRowSelections() : TSelectionList{};
   }

   // Each message named here has its case in ObserverNotify; a new one has to be added in both
   // places.
   TMessageSet TFFTSelectionPanel::GetSubscribedMessages()
   {
      return {ViewMessage::SelectionEdited, ViewMessage::SelectionAdded, ViewMessage::SelectionRemoved,
         ViewMessage::CursorMoved, ViewMessage::ModelSelectionChanged};
   }

   void TFFTSelectionPanel::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      if(FGraphModel == nullptr)
         return;
      // Read once for all messages, but used just for added and removed selections, where it is
      // tested for null first.
      iViewSelection *const selection = TagInterface<iViewSelection>(tag);
      switch(ObsMessage)
      {
      case ViewMessage::SelectionAdded:
         // The list shows row selections, so a selection of another type gets no check box.
         if(selection != nullptr && selection->GetSelectionType() == stRow)
         {
            AddCheckbox(selection);
            PositionControls();
         }
         Repaint();
         return;
      case ViewMessage::SelectionRemoved:
         if(selection != nullptr)
         {
            // An open row menu may still refer to the removed selection, so that reference is
            // cleared before the check box goes.
            if(FMenuSelection == selection)
               FMenuSelection = nullptr;
            RemoveCheckbox(selection);
            PositionControls();
         }
         Repaint();
         return;
      case ViewMessage::CursorMoved:
         // Drawn over the titles until something else repaints.
         FCursorValues = true;
         // Calls Refresh and not Repaint, because Repaint would clear the flag just set and bring
         // the titles back.
         Refresh();
         return;
      case ViewMessage::SelectionEdited:
      case ViewMessage::ModelSelectionChanged:
         Repaint();
         return;
      default:
         return;
      }
   }

   // Returns the list to its titles. Anything that changes rows or the selected one goes through
   // here, which also ends the display of cursor values.
   void TFFTSelectionPanel::Repaint()
   {
      FCursorValues = false;
      Refresh();
   }

   // ---- check boxes

   void TFFTSelectionPanel::AddCheckbox(iViewSelection *selection)
   {
      // Keeps one box per selection, even if it is announced after SetGraphModel has already added
      // it.
      if(CheckboxOf(selection) != nullptr)
         return;
      // The handler keeps a plain pointer to the selection, so the box must not outlive it. The
      // removal message and LeaveModel both see to that.
      wxCheckBox *const box = AddCheckboxFor(selection, [this, selection](bool checked) { CheckboxClicked(selection, checked); });
      box->SetBackgroundColour(*wxWHITE);
      // Shown when combined-axis mode is set again.
      box->Hide();
   }

   void TFFTSelectionPanel::CheckboxClicked(iViewSelection *selection, bool checked)
   {
      if(FGraphModel == nullptr)
         return;
      selection->SetVisible(checked);
      // The panel passes itself as the sender. It does not subscribe to this message, and its own
      // list shows the new state in the check box already.
      FGraphModel->NotifySubscribers(this, ViewMessage::SelectionVisibilityChanged, InterfaceTag(selection));
   }

   void TFFTSelectionPanel::SetUsingCombinedAxis(bool value)
   {
      FUsingCombinedAxis = value;
      // Switches all boxes at once; PositionControls then hides those that do not fit. A folded or
      // otherwise hidden panel keeps them hidden in either mode.
      for(auto const &entry: FCheckboxes)
         entry.second->Show(value && !Hidden());
      PositionControls();
      Repaint();
   }

   // ---- geometry

   void TFFTSelectionPanel::PlaceButtons()
   {
      PlaceButtonRow(NewButton, DeleteButton, EditButton);
   }

   void TFFTSelectionPanel::PositionControls()
   {
      // The buttons are placed even in a panel too low for the list, before the height test below
      // can return.
      PlaceButtons();
      // A low panel keeps its check boxes where they were.
      if(GetClientSize().GetHeight() <= CheckboxPlacingHeight)
         return;
      // Updates the geometry from the present size and the buttons, so it has to come before any
      // row position is asked for.
      Measure(NewButton);
      TSelectionList const rows = Rows();
      int last_width = FGeometry.CheckboxWidth;
      for(std::size_t i = 0; i < rows.size(); ++i)
      {
         wxCheckBox *const box = CheckboxOf(rows[i].get());
         if(box == nullptr)
            continue;
         int const height = box->GetBestSize().GetHeight();
         // The index wraps at the number of rows: with RowCount 5, index 7 is placed at row 2. The
         // test for zero avoids a division by zero while there is no room for a row.
         int const r = FGeometry.RowCount > 0 ? static_cast<int>(i) % FGeometry.RowCount : static_cast<int>(i);
         int const top = FGeometry.CheckboxTop(static_cast<std::size_t>(r));
         // The box is made square from its best height, so the control has no room for a caption;
         // the title is painted beside it.
         box->SetSize(FGeometry.CheckboxLeft(), top, height, height);
         box->Show(FUsingCombinedAxis && !Hidden() && FGeometry.CheckboxShown(top, height));
         last_width = height;
      }
      // Stored after the loop, so that all boxes are placed with the same width. PaintRows uses
      // the new one to indent the titles. With no boxes the old width stays.
      FGeometry.CheckboxWidth = last_width;
   }

   // ---- painting

   void TFFTSelectionPanel::PaintList(wxDC &dc)
   {
      // The frame depends on there being check boxes at all, not on whether they are shown at the
      // moment.
      if(!FCheckboxes.empty())
      {
         Chart::RectI const frame = FGeometry.ListFrame();
         int const left = FGeometry.LeftMargin + FGeometry.RowMargin;
         dc.DrawRectangle(left, frame.Top, frame.Right - left, frame.Height());
      }
      // Keeps both kinds of rows inside the list, so that a partly visible row does not run over
      // the buttons. The clip ends with the function.
      wxDCClipper clip(dc, ListClip());
      if(FCursorValues)
         PaintCursorValues(dc);
      else
         PaintRows(dc);
   }

   void TFFTSelectionPanel::PaintRows(wxDC &dc)
   {
      // A row count of zero means there is no room for the list.
      if(FGraphModel == nullptr || FGeometry.RowCount <= 0)
         return;
      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      TSelectionList const rows = Rows();
      int const width = GetClientSize().GetWidth();
      for(std::size_t i = 0; i < rows.size(); ++i)
      {
         iViewSelection *const selection = rows[i].get();
         int const top = FGeometry.RowTop(i);
         int const bottom = FGeometry.RowBottom(i);
         int const right = width - FGeometry.LeftMargin - FGeometry.ScrollBarWidth;
         if(selection == selected)
         {
            int const left = FGeometry.LeftMargin + FGeometry.RowMargin;
            // Without a pen the highlight has no outline and fills exactly the row's rectangle.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(left, top, right - left, bottom - top);
            dc.SetTextForeground(*wxWHITE);
         }
         else
            dc.SetTextForeground(*wxBLACK);
         Chart::Series const *const series = selection->GetSeries();
         // A selection without a series has no title to show; its row stays empty apart from a
         // possible highlight.
         if(series == nullptr)
            continue;
         // The content starts after the margins: with a left margin of 2 and a row margin of 3
         // that is 8. In combined-axis mode a check box 13 wide moves it to 8 + 15 = 23.
         int area = FGeometry.LeftMargin + 2 * FGeometry.RowMargin;
         if(FUsingCombinedAxis)
            area += FGeometry.CheckboxWidth + 2;
         int const area_right = width - 2 * FGeometry.LeftMargin - FGeometry.ScrollBarWidth;
         {
            // Cuts off a long title before the scroll bar. In a very narrow panel the width would
            // turn negative, hence the lower bound of 0. The inner block ends this clip before the
            // colour square is drawn.
            wxDCClipper row(dc, wxRect(area, top, std::max(area_right - area, 0), bottom - top));
            dc.DrawText(wxString::FromUTF8(series->Title.Get()), area + TitleGap, top);
         }
         dc.SetPen(*wxTRANSPARENT_PEN);
         dc.SetBrush(wxBrush(Colour(selection->GetSeriesColor())));
         dc.DrawRectangle(area + SwatchGap, top + SwatchGap, Swatch, Swatch);
      }
   }

   void TFFTSelectionPanel::PaintCursorValues(wxDC &dc)
   {
      if(FGraphModel == nullptr)
         return;
      TSelectionList const rows = Rows();
      int const width = GetClientSize().GetWidth();
      for(std::size_t i = 0; i < rows.size(); ++i)
      {
         iViewSelection *const selection = rows[i].get();
         int const left = FGeometry.LeftMargin + 2 * FGeometry.RowMargin;
         int const right = width - FGeometry.LeftMargin - FGeometry.ScrollBarWidth;
         int const top = FGeometry.RowTop(i), bottom = FGeometry.RowBottom(i);
         dc.SetPen(*wxBLACK_PEN);
         dc.SetBrush(*wxWHITE_BRUSH);
         // The white box covers the title, swatch and highlight of the row before the value is
         // written in the colour of its series.
         dc.DrawRectangle(left, top, right - left, bottom - top);
         dc.SetTextForeground(Colour(selection->GetSeriesColor()));
         // The value is padded to eight characters with two decimals, so 3.14159 becomes four
         // spaces and 3.14.
         dc.DrawText(wxString::FromUTF8(Format("%8.2f", {selection->GetCursorValue()})), left, top);
      }
   }

   // ---- the mouse and the menu

   iViewSelection *TFFTSelectionPanel::GetViewSelection(wxPoint point) const
   {
      TSelectionList const rows = Rows();
      std::int32_t const row = FGeometry.RowAt(point.x, point.y, rows.size());
      // A negative row means the point is on no row, and callers get null for it.
      return row < 0 ? nullptr : rows[static_cast<std::size_t>(row)].get();
   }

   void TFFTSelectionPanel::RaiseVisibility(iViewSelection *selection, bool visible)
   {
      // Nothing may have been selected before, and the callback may not be set; in both cases the
      // call does nothing.
      if(selection != nullptr && OnVisibilityChanged)
         OnVisibilityChanged(selection, visible);
   }

   void TFFTSelectionPanel::MouseDown(wxMouseEvent &event)
   {
      FLast = event.GetPosition();
      // Passed on before the early returns, so the default handling of the press, such as taking
      // the focus, still takes place.
      event.Skip();
      iViewSelection *const selection = GetViewSelection(FLast);
      if(selection == nullptr || FGraphModel == nullptr)
         return;
      // Fetched before the selection changes, since afterwards the model no longer knows which one
      // to hide.
      iViewSelection *const old = FGraphModel->GetSelectedSelection();
      if(event.LeftDown())
      {
         // With separate axes the old selection is hidden, the new one selected and then shown, in
         // that order. In combined-axis mode a left click leaves visibility to the check boxes.
         if(!FUsingCombinedAxis)
            RaiseVisibility(old, false);
         FGraphModel->SetSelectedSelection(selection);
         Repaint();
         if(!FUsingCombinedAxis)
            RaiseVisibility(selection, true);
         return;
      }
      if(!event.RightDown())
         return;
      if(FUsingCombinedAxis)
      {
         RaiseVisibility(old, false);
         FGraphModel->SetSelectedSelection(selection);
         if(Chart::Series *const series = selection->GetSeries())
            series->Active = false;
         Repaint();
         RaiseVisibility(selection, true);
      }
      else
         FGraphModel->SetSelectedSelection(selection);
      // Comes after the row has been selected, because the menu's edit and summary commands work
      // on the model's selected selection.
      ShowRowMenu(selection, FLast);
   }

   void TFFTSelectionPanel::DoubleClick(wxMouseEvent &event)
   {
      FLast = event.GetPosition();
      TSelectionList const rows = Rows();
      std::int32_t const row = FGeometry.RowAt(FLast.x, FLast.y, rows.size(), true);
      if(row < 0)
         return;
      // Leaves the model's selected selection alone. The local list still holds the selection
      // while the summary is being opened.
      ShowSummaryNear(rows[static_cast<std::size_t>(row)].get(), FLast);
   }

   void TFFTSelectionPanel::ShowRowMenu(iViewSelection *selection, wxPoint at)
   {
      wxMenu menu;
      // The menu ids are the TRowCommand values themselves, which RowMenuCommand casts back.
      menu.Append(fpEditSelection, Text("FFTPanelEditSelection", "Edit Selection"));
      menu.Append(fpDeleteSelection, Text("FFTPanelDeleteSelection", "Delete Selection"));
      menu.Append(fpSelectionSummary, Text("FFTPanelSelectionSummary", "Selection Summary"));
      PopupRowMenu(menu, selection, at);
   }

   void TFFTSelectionPanel::RowMenuCommand(int id, iViewSelection *selection)
   {
      RowCommand(static_cast<TRowCommand>(id), selection);
   }

   void TFFTSelectionPanel::RowCommand(TRowCommand command, iViewSelection *selection)
   {
      // The selection may have left the model while the menu was open, so it is looked up again
      // before any command touches it.
      if(FGraphModel == nullptr || selection == nullptr || !FGraphModel->ContainsSelection(selection))
         return;
      switch(command)
      {
      case fpEditSelection:
         // Edits the model's selected selection, not the one passed in. They agree because
         // MouseDown selects the row before opening the menu.
         EditButtonClick();
         return;
      case fpDeleteSelection:
         DeleteFromModel(selection);
         return;
      case fpSelectionSummary:
         if(iViewSelection *const selected = FGraphModel->GetSelectedSelection())
            ShowSelectionSummary(selected, wxGetMousePosition());
         return;
      }
   }

   // ---- buttons

   void TFFTSelectionPanel::NewButtonClick()
   {
      // The owner is told about the click even when there is no model to copy from.
      if(OnNewButtonClick)
         OnNewButtonClick(NewButton);
      if(FGraphModel == nullptr)
         return;
      // With nothing selected no copy is made, but the setup dialog below still opens.
      if(iViewSelection *const selected = FGraphModel->GetSelectedSelection())
      {
         iViewSelection *const copy = FGraphModel->CopySelection(selected, true, true);
         if(copy != nullptr)
         {
            // The record the grid shows; a row selection draws its row index.
            std::uint32_t const top = copy->GetViewFile() != nullptr ? copy->GetViewFile()->GetTopRow() : copy->GetStartRow();
            // The row index is signed while the record number is not, so it is capped: record
            // 3000000000 becomes 2147483647. The start and stop rows below take the full number.
            copy->SetRowIndex(static_cast<std::int32_t>(std::min<std::uint32_t>(top, 2147483647u)));
            copy->SetStartRow(top);
            // Start and stop are the same record, so the copy covers a single row.
            copy->SetStopRow(top);
            // The same sequence as a left click: hide the old one, select the copy, repaint, show
            // the copy.
            if(!FUsingCombinedAxis)
               RaiseVisibility(selected, false);
            FGraphModel->SetSelectedSelection(copy);
            Repaint();
            if(!FUsingCombinedAxis)
               RaiseVisibility(copy, true);
         }
      }
      OpenSetup();
   }

   // The caller has to make sure there is a model. Graph types other than the two histograms and
   // the FFT open nothing.
   void TFFTSelectionPanel::OpenSetup()
   {
      TProcessType const type = FGraphModel->GetGraphType();
      if(type != ptHistogram && type != ptRainflowHistogram && type != ptFFT)
         return;
      TSelectionDialogRequest request;
      request.Model = FGraphModel;
      // Asks for a name with an FFT only; for both histogram types the flag is false.
      request.NameSelection = type == ptFFT;
      OpenSelectionDialog(type, TSelectionDialog::Setup, request);
   }

   void TFFTSelectionPanel::DeleteButtonClick()
   {
      // Folds both tests into one: neither a missing model nor an empty selection gets as far as
      // DeleteFromModel.
      if(iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr)
         DeleteFromModel(selected);
   }

   void TFFTSelectionPanel::DeleteFromModel(iViewSelection *selection)
   {
      // Needs a model. The test that follows covers a model that still lists the selection after
      // the call; it then keeps its reference and nothing is released.
      FGraphModel->RemoveSelection(selection);
      // The model owned it; nothing holds it now.
      if(!FGraphModel->ContainsSelection(selection))
         selection->Release();
   }

   // Entry point for both the button and the menu command, so the model and the selected selection
   // are tested here, and EditSelection relies on that.
   void TFFTSelectionPanel::EditButtonClick()
   {
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      if(selected == nullptr)
         return;
      EditSelection(selected);
   }

   void TFFTSelectionPanel::EditSelection(iViewSelection *selection)
   {
      TProcessType const type = FGraphModel->GetGraphType();
      if(type != ptHistogram && type != ptRainflowHistogram && type != ptFFT)
         return;
      // Has to be a named local: it lasts until the function returns, and so spans the call that
      // opens the dialog.
      TStayOnTopLift const lift(FGraphModel->GetGraphForm());
      TSelectionDialogRequest request;
      // Unlike the setup request, this one names the selection to edit along with the model.
      request.Model = FGraphModel;
      request.Selection = selection;
      OpenSelectionDialog(type, TSelectionDialog::Properties, request);
   }
}
