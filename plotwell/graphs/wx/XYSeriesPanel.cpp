/*
 * Shows a list of XY pairs as rows with a check box, a colour swatch and names, and lets the user
 * add, delete, edit, select and hide pairs. The pairs live in a list the panel only points to,
 * while FHolderBoxes maps holders to their check boxes, so both have to change together. User
 * actions alter the list or a holder and are then reported through the graph model. Messages
 * coming back choose, through FCursorValues, whether the rows show names or cursor values.
 */
#include "plotwell/graphs/wx/XYSeriesPanel.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/StayOnTopLift.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/graphs/wx/XYSeriesDialogForm.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

#include <algorithm>
#include <random>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "XYSeriesPanel";
      constexpr int FirstRowHeight = 13;
      constexpr int Swatch = 8;
      constexpr int SwatchGap = 2;
      constexpr int TitleGap = 12;

      wxColour Colour(Chart::TColor c) { return Chart::WxColour(Chart::ColorToRGB(c)); }
      wxString Text(char const *id, char const *fallback) { return wxString::FromUTF8(getStr(id, Context, fallback)); }

      // A selection's name, else its column's field name.
      std::string NameOf(iViewSelection *selection)
      {
         // A missing selection gives an empty name, so a pair without Y would paint as its X name
         // and a bare comma.
         if(selection == nullptr)
            return {};
         std::string name = selection->GetName();
         if(name.empty())
            if(iViewFile *const file = selection->GetViewFile())
               name = file->GetFieldName(selection->GetColumnIndex());
         return name;
      }

      // The engine is shared, so copies of the function continue one sequence instead of repeating
      // it. The distribution includes both ends: a count of 5 gives 0 to 4. The count has to be at
      // least 1, since 0 - 1 wraps around in size_t.
      TXYRandom DefaultRandom()
      {
         auto engine = std::make_shared<std::mt19937>(std::random_device{}());
         return [engine](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(*engine);
         };
      }
   }

   TXYSeriesPanel::TXYSeriesPanel(wxWindow *parent, wxWindowID id):
      TSelectionPanelBase(parent, id, "XYSeriesPanel"), FRandom(DefaultRandom())
   {
      FGeometry.RowHeight = FirstRowHeight;
      NewButton = new wxButton(this, wxID_ANY, Text("XYPanelNew", "New ..."));
      DeleteButton = new wxButton(this, wxID_ANY, Text("XYPanelDelete", "Delete"));
      EditButton = new wxButton(this, wxID_ANY, Text("XYPanelEdit", "Edit ..."));
      DeleteButton->MoveAfterInTabOrder(NewButton);
      EditButton->MoveAfterInTabOrder(DeleteButton);
      NewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { NewButtonClick(); });
      DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { DeleteButtonClick(); });
      EditButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EditButtonClick(); });
      BindPanelEvents(NewButton);
   }

   TXYSeriesPanel::~TXYSeriesPanel() = default;

   // The width lets the three buttons stand side by side beside the scroll bar and the fold strip.
   // With buttons of 225 in all, a side of 30 and a left margin of 2 it is 225 + 4 + 30 + 4 = 263.
   // A sum below 175 scaled units is raised to that minimum.
   wxSize TXYSeriesPanel::DoGetBestSize() const
   {
      int const buttons = NewButton->GetBestSize().GetWidth() + DeleteButton->GetBestSize().GetWidth()
         + EditButton->GetBestSize().GetWidth();
      int const side = Scrollbar->GetBestSize().GetWidth() + TSelectionPanelFold::FoldedWidth;
      int const width = buttons + 4 + side + 2 * FGeometry.LeftMargin;
      return {std::max(width, FromDIP(175)), FromDIP(192)};
   }

   // ---- the list

   void TXYSeriesPanel::SetSeriesList(TXYSeriesList *list)
   {
      // The list stays the caller's and has to outlive its use here. Holders that already have a
      // box keep it, so setting the same list again adds none. With null, the painting and mouse
      // code find no rows.
      FSeriesList = list;
      if(list != nullptr)
         for(std::unique_ptr<TXYSeriesHolder> const &holder: *list)
            AddCheckbox(holder.get());
      PositionControls();
      Repaint();
   }

   // The X selection stands for the whole pair. The list's order is kept, so an index here is also
   // the row index used for painting and hit testing.
   TSelectionList TXYSeriesPanel::Rows() const
   {
      TSelectionList rows;
      if(FSeriesList != nullptr)
         for(std::unique_ptr<TXYSeriesHolder> const &holder: *FSeriesList)
            rows.emplace_back(holder->XSelection());
      return rows;
   }

   TXYSeriesHolder *TXYSeriesPanel::GetSelectedSeriesHolder() const noexcept
   {
      return FSeriesList != nullptr ? XYSeries::Selected(*FSeriesList) : nullptr;
   }

   void TXYSeriesPanel::SetSelectedSeries(TXYSeriesHolder *holder)
   {
      if(FSeriesList != nullptr)
         XYSeries::Select(*FSeriesList, holder);
   }

   // Setting a wxCheckBox from code sends no event, so the work of a click is passed along as a
   // function. A holder without a box only causes a repaint.
   void TXYSeriesPanel::SelectedSeriesChanged(TXYSeriesHolder *holder)
   {
      if(wxCheckBox *const box = CheckboxOfHolder(holder))
         SetCheckedFiring(box, true, [this, holder] { CheckBoxClicked(holder, true); });
      Repaint();
   }

   // The box goes first because its handler and its map entry hold the raw holder pointer. After
   // XYSeries::Remove that pointer must not be used again. A null holder is ignored, which covers
   // Delete with no pair selected.
   void TXYSeriesPanel::RemoveSelection(TXYSeriesHolder *holder)
   {
      if(holder == nullptr || FSeriesList == nullptr)
         return;
      RemoveCheckbox(holder);
      XYSeries::Remove(*FSeriesList, holder);
      PositionControls();
      Repaint();
   }

   TMessageSet TXYSeriesPanel::GetSubscribedMessages()
   {
      return {ViewMessage::SelectionEdited, ViewMessage::SelectionAdded, ViewMessage::SelectionRemoved,
         ViewMessage::CursorMoved, ViewMessage::ModelSelectionChanged};
   }

   // Messages come from the edit dialog as well as the model: EditButtonClick subscribes the
   // panel, so a new symbol colour arrives here as SelectionEdited and repaints the swatch while
   // the dialog is still open.
   void TXYSeriesPanel::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag)
   {
      switch(ObsMessage)
      {
      case ViewMessage::CursorMoved:
         // Calls Refresh directly, since Repaint would clear the flag just set.
         FCursorValues = true;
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

   // Also leaves the cursor display, so the names come back and stay until the next CursorMoved.
   void TXYSeriesPanel::Repaint()
   {
      FCursorValues = false;
      Refresh();
   }

   // ---- check boxes

   wxCheckBox *TXYSeriesPanel::CheckboxOfHolder(TXYSeriesHolder const *holder) const
   {
      for(auto const &entry: FHolderBoxes)
         if(entry.first == holder)
            return entry.second;
      return nullptr;
   }

   // At most one box is made per holder; null and repeated holders are ignored.
   void TXYSeriesPanel::AddCheckbox(TXYSeriesHolder *holder)
   {
      if(holder == nullptr || CheckboxOfHolder(holder) != nullptr)
         return;
      auto *const box = new wxCheckBox(this, wxID_ANY, wxString());
      // SetValue sends no event, so a new box starts ticked without a visibility notice.
      box->SetValue(true);
      box->SetBackgroundColour(*wxWHITE);
      box->Show(!Hidden());
      // The handler keeps the raw holder pointer, so the box has to be removed before the holder
      // is destroyed.
      box->Bind(wxEVT_CHECKBOX, [this, holder](wxCommandEvent &event) { CheckBoxClicked(holder, event.IsChecked()); });
      FHolderBoxes.emplace_back(holder, box);
      PositionControls();
   }

   void TXYSeriesPanel::RemoveCheckbox(TXYSeriesHolder *holder)
   {
      auto const at = std::find_if(FHolderBoxes.begin(), FHolderBoxes.end(),
         [holder](auto const &entry) { return entry.first == holder; });
      if(at == FHolderBoxes.end())
         return;
      // Erasing the entry alone would leave the window on the panel, as the map holds just a plain
      // pointer.
      at->second->Destroy();
      FHolderBoxes.erase(at);
   }

   void TXYSeriesPanel::ShowCheckboxes(bool shown)
   {
      for(auto const &entry: FHolderBoxes)
         entry.second->Show(shown);
   }

   // The first box stands for all of them, as they are made alike; without boxes the height is 0.
   int TXYSeriesPanel::CheckboxHeight() const
   {
      return FHolderBoxes.empty() ? 0 : FHolderBoxes.front().second->GetBestSize().GetHeight();
   }

   // The holder is looked up in the list before it is dereferenced, so a pointer that has left the
   // list does nothing. Visible is set before the notice, so receivers read the new state. The tag
   // carries the holder's address, which they have to cast back. Without a model the flag still
   // changes.
   void TXYSeriesPanel::CheckBoxClicked(TXYSeriesHolder *holder, bool checked)
   {
      if(FSeriesList == nullptr || !XYSeries::Contains(*FSeriesList, holder))
         return;
      holder->Visible = checked;
      if(FGraphModel == nullptr)
         return;
      FGraphModel->SetSelectedSelection(holder->XSelection());
      FGraphModel->NotifySubscribers(this, ViewMessage::XYPairVisibilityChanged, reinterpret_cast<TObserverTag>(holder));
   }

   // ---- geometry

   void TXYSeriesPanel::PlaceButtons()
   {
      PlaceButtonRow(NewButton, DeleteButton, EditButton);
   }

   // Has to follow changes to the list or the layout, since the boxes are real child windows and
   // don't move with the painted rows. Each box becomes a square of its best height and is hidden
   // when the panel is hidden or its row is out of view.
   void TXYSeriesPanel::PositionControls()
   {
      PlaceButtons();
      Measure(NewButton);
      if(FSeriesList == nullptr)
         return;
      // Starts from the present width, so a list without boxes keeps it. PaintRows uses the result
      // to begin its drawing to the right of the boxes.
      int last_width = FGeometry.CheckboxWidth;
      for(std::size_t i = 0; i < FSeriesList->size(); ++i)
      {
         wxCheckBox *const box = CheckboxOfHolder((*FSeriesList)[i].get());
         if(box == nullptr)
            continue;
         int const height = box->GetBestSize().GetHeight();
         int const top = FGeometry.CheckboxTop(i);
         box->SetSize(FGeometry.CheckboxLeft(), top, height, height);
         box->Show(!Hidden() && FGeometry.CheckboxShown(top, height));
         last_width = height;
      }
      FGeometry.CheckboxWidth = last_width;
   }

   // ---- painting

   void TXYSeriesPanel::PaintList(wxDC &dc)
   {
      wxDCClipper clip(dc, ListClip());
      if(FCursorValues)
         PaintCursorValues(dc);
      else
         PaintRows(dc);
   }

   void TXYSeriesPanel::PaintRows(wxDC &dc)
   {
      if(FGraphModel == nullptr || FSeriesList == nullptr || FGeometry.RowCount <= 0)
         return;
      int const width = GetClientSize().GetWidth();
      // Right of the check boxes, which are larger here than the design's.
      int const area = FGeometry.LeftMargin + 2 * FGeometry.RowMargin + FGeometry.CheckboxWidth;
      // With a width of 200, a left margin of 4, a row margin of 2, boxes of 16 and a scroll bar
      // of 17, area is 4 + 4 + 16 = 24 and right is 200 - 4 - 17 = 179. The highlight is then 155
      // wide, the swatch starts at 26 and the text at 24 + 2 + 8 + 12 = 46.
      int const right = width - FGeometry.LeftMargin - FGeometry.ScrollBarWidth;
      for(std::size_t i = 0; i < FSeriesList->size(); ++i)
      {
         TXYSeriesHolder const &holder = *(*FSeriesList)[i];
         int const top = FGeometry.RowTop(i);
         int const bottom = FGeometry.RowBottom(i);
         if(holder.Selected)
         {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(area, top, std::max(right - area, 0), bottom - top);
            dc.SetTextForeground(*wxWHITE);
         }
         else
            dc.SetTextForeground(*wxBLACK);
         // A pair without a series shows at most its highlight, as there is no colour to draw.
         Chart::Series const *const series = holder.Series();
         if(series == nullptr)
            continue;
         {
            // Cuts long names off at the row's right edge. The inner block ends this clip before
            // the swatch is drawn.
            wxDCClipper row(dc, wxRect(area, top, std::max(right - area, 0), bottom - top));
            std::string const text = NameOf(holder.XSelection()) + ", " + NameOf(holder.YSelection());
            dc.DrawText(wxString::FromUTF8(text), area + SwatchGap + Swatch + TitleGap, top);
         }
         dc.SetPen(*wxTRANSPARENT_PEN);
         dc.SetBrush(wxBrush(Colour(series->Color.Get())));
         // Leaves a gap above and below but stays within 10: a row 13 high gives 13 - 4 = 9, a row
         // 20 high gives 10.
         dc.DrawRectangle(area + SwatchGap, top + SwatchGap, Swatch, std::min(10, bottom - top - 2 * SwatchGap));
      }
   }

   // Draws one boxed number per pair, taken from the X selection and in its series colour. The
   // left edge omits the check box width that PaintRows adds. A pair without an X selection leaves
   // its row blank.
   void TXYSeriesPanel::PaintCursorValues(wxDC &dc)
   {
      if(FSeriesList == nullptr)
         return;
      int const width = GetClientSize().GetWidth();
      int const left = FGeometry.LeftMargin + 2 * FGeometry.RowMargin;
      int const right = width - FGeometry.LeftMargin - FGeometry.ScrollBarWidth;
      for(std::size_t i = 0; i < FSeriesList->size(); ++i)
      {
         iViewSelection *const x = (*FSeriesList)[i]->XSelection();
         if(x == nullptr)
            continue;
         int const top = FGeometry.RowTop(i), bottom = FGeometry.RowBottom(i);
         dc.SetPen(*wxBLACK_PEN);
         dc.SetBrush(*wxWHITE_BRUSH);
         dc.DrawRectangle(left, top, right - left, bottom - top);
         dc.SetTextForeground(Colour(x->GetSeriesColor()));
         // Two decimals, padded to eight characters: 3.14159 becomes 3.14 with four spaces before
         // it.
         dc.DrawText(wxString::FromUTF8(Format("%8.2f", {x->GetCursorValue()})), left, top);
      }
   }

   // ---- the mouse and the menu

   TXYSeriesHolder *TXYSeriesPanel::GetSeriesHolderAt(wxPoint point) const
   {
      if(FSeriesList == nullptr)
         return nullptr;
      std::int32_t const row = FGeometry.RowAt(point.x, point.y, FSeriesList->size());
      // A negative row means the point is on no row. It is tested before the cast, which would
      // turn -1 into a huge index.
      return row < 0 ? nullptr : (*FSeriesList)[static_cast<std::size_t>(row)].get();
   }

   void TXYSeriesPanel::MouseDown(wxMouseEvent &event)
   {
      // Skipping lets wx go on with its own handling of the press, such as setting the focus.
      event.Skip();
      MousePress(event.GetPosition(), event.RightDown());
   }

   // Selecting comes before the menu because the menu's commands act on the selected pair;
   // otherwise a right click on another row would edit or delete the wrong one. A press off the
   // rows keeps the selection but still reports a null holder, so receivers of XYPairSelected have
   // to allow for that.
   void TXYSeriesPanel::MousePress(wxPoint at, bool right)
   {
      FLast = at;
      TXYSeriesHolder *const holder = GetSeriesHolderAt(at);
      if(holder != nullptr && FGraphModel != nullptr)
      {
         FGraphModel->SetSelectedSelection(holder->XSelection());
         SetSelectedSeries(holder);
         Repaint();
         if(OnVisibilityChanged)
            OnVisibilityChanged(holder, true);
      }
      if(right && holder != nullptr)
      {
         wxMenu menu;
         menu.Append(xpEditSeries, Text("XYPanelEditSeries", "Edit Series"));
         menu.Append(xpDeleteSeries, Text("XYPanelDeleteSeries", "Delete Series"));
         PopupRowMenu(menu, holder->XSelection(), at);
      }
      TellSelected(holder);
   }

   void TXYSeriesPanel::TellSelected(TXYSeriesHolder *holder)
   {
      if(FGraphModel != nullptr)
         FGraphModel->NotifySubscribers(this, ViewMessage::XYPairSelected, reinterpret_cast<TObserverTag>(holder));
   }

   void TXYSeriesPanel::RowMenuCommand(int id, iViewSelection *)
   {
      // The items act on the selected pair, as the buttons do.
      if(id == xpEditSeries)
         EditButtonClick();
      else if(id == xpDeleteSeries)
         DeleteButtonClick();
   }

   // ---- buttons

   void TXYSeriesPanel::NewButtonClick()
   {
      // The hook runs before the checks, so it is called even when no pair can be made, and the
      // checks see whatever it has set up.
      if(OnNewButtonClick)
         OnNewButtonClick(NewButton);
      if(FGraphModel == nullptr || FSeriesList == nullptr || FChart == nullptr)
         return;
      TXYSeriesHolder *const holder = XYSeries::New(*FSeriesList, *FGraphModel, *FChart, FRandom);
      if(holder == nullptr)
         return;
      // AddCheckbox also places the controls, so only a repaint is left to do.
      AddCheckbox(holder);
      Repaint();
      TellSelected(holder);
   }

   void TXYSeriesPanel::DeleteButtonClick()
   {
      RemoveSelection(GetSelectedSeriesHolder());
   }

   void TXYSeriesPanel::EditButtonClick()
   {
      TXYSeriesHolder *const holder = GetSelectedSeriesHolder();
      if(holder == nullptr || holder->Series() == nullptr)
         return;
      // Declared before the dialog and so destroyed after it, which makes it span the whole modal
      // run.
      TStayOnTopLift const lift(FGraphModel != nullptr ? FGraphModel->GetGraphForm() : nullptr);
      TXYSeriesDialogForm dialog(CurrentGraphWindow());
      // Subscribed only while the dialog runs, and unsubscribed before the dialog leaves scope.
      dialog.Subscribe(this);
      dialog.SetSeries(holder->Series());
      dialog.ShowModal();
      dialog.UnSubscribe(this);
      // Needed after Cancel too: the restore puts the old colour back without telling observers,
      // so the swatch could otherwise keep the rejected one.
      Repaint();
   }
}
