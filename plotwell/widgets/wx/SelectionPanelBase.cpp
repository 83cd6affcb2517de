/*
 * Keeps a selection panel's child windows, row geometry and painting in step. The constructor
 * builds the scroll bar and the fold button; a derived panel then creates its own buttons and
 * calls BindPanelEvents, after which paints and presses reach its hooks. Size, scroll and fold
 * changes all go through PositionControls and then Repaint, and each paint measures again before
 * it draws. FGeometry carries the measured sizes and the scroll position between these steps,
 * while FMenuSelection ties a menu command to the row whose menu is open.
 */
#include "plotwell/widgets/wx/SelectionPanelBase.h"

#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/widgets/wx/FoldButton.h"
#include "plotwell/widgets/wx/TSelectionSummaryForm.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // The scroll bar stands for the list in per cent of its rows.
      constexpr int ScrollSteps = 100;
      constexpr int ScrollPage = 10;
      constexpr int SummaryOffset = 10;
      // The text a row's height is measured on: the tallest marks of a line.
      wxString const RowSample = "`|_Mg";

      wxColour Colour(Chart::TColor c) { return Chart::WxColour(Chart::ColorToRGB(c)); }
   }

   TSelectionPanelBase::TSelectionPanelBase(wxWindow *parent, wxWindowID id, wxString const &name):
      wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxTAB_TRAVERSAL, name)
   {
      // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the system from
      // erasing the background first, which would flicker under the gradient.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      Chart::ActiveStyleColours const style = Chart::ActiveStyle();
      SetStartColor(style.ToolBarGradientBase);
      SetMidColor(style.Panel);
      SetStopColor(style.ToolBarGradientEnd);
      HideButton = new TFoldButton(this);
      Scrollbar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
      // The thumb can reach the range less the thumb's size, here 101 - 1 = 100, so positions run
      // from 0 to 100 and the last one means the end of the list. A range of ScrollSteps alone
      // would stop at 99.
      Scrollbar->SetScrollbar(0, 1, ScrollSteps + 1, ScrollPage);
      HideButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetHidden(!Hidden()); });
      // Thumb tracking makes the list follow while the thumb is dragged; the line and page events
      // cover the arrows and the trough. One movement may raise more than one of these, which does
      // no harm because the position is read from the bar itself and not added up from the events.
      for(wxEventTypeTag<wxScrollEvent> const &type: {wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP,
             wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN})
         Scrollbar->Bind(type, &TSelectionPanelBase::OnScroll, this);
      Bind(wxEVT_SIZE, &TSelectionPanelBase::OnSize, this);
      Bind(wxEVT_MENU, &TSelectionPanelBase::OnMenu, this);
      Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent &event) {
         SetStartColor(Chart::clBtnHighlight);
         SetMidColor(Chart::clBtnFace);
         SetStopColor(Chart::clBtnShadow);
         Repaint();
         // Skipping lets wxWindow's own handler run, which passes the colour change on to the
         // child windows.
         event.Skip();
      });
   }

   // Nothing is deleted here: the buttons, the scroll bar and the check boxes are children of the
   // panel, and wxWindow destroys them with it.
   TSelectionPanelBase::~TSelectionPanelBase() = default;

   void TSelectionPanelBase::SetStartColor(Chart::TColor value)
   {
      FStartColor = value;
      Refresh();
   }

   void TSelectionPanelBase::SetMidColor(Chart::TColor value)
   {
      FMidColor = value;
      Refresh();
   }

   void TSelectionPanelBase::SetStopColor(Chart::TColor value)
   {
      FStopColor = value;
      Refresh();
   }

   // ---- check boxes

   wxCheckBox *TSelectionPanelBase::CheckboxOf(iViewSelection *selection) const
   {
      for(auto const &entry: FCheckboxes)
         if(entry.first == selection)
            return entry.second;
      // A selection without a check box gives null, so callers must test the result.
      return nullptr;
   }

   // Appends without looking for an earlier box of the same selection; a second one would be
   // hidden from CheckboxOf and RemoveCheckbox, which stop at the first match. The new box has no
   // position yet, so PositionControls has to run before it stands at its row.
   wxCheckBox *TSelectionPanelBase::AddCheckboxFor(iViewSelection *selection, std::function<void(bool checked)> clicked)
   {
      auto *const box = new wxCheckBox(this, wxID_ANY, wxString());
      box->SetValue(true);
      box->Bind(wxEVT_CHECKBOX, [clicked = std::move(clicked)](wxCommandEvent &event) { clicked(event.IsChecked()); });
      FCheckboxes.emplace_back(selection, box);
      return box;
   }

   void TSelectionPanelBase::RemoveCheckbox(iViewSelection *selection)
   {
      auto const at = std::find_if(FCheckboxes.begin(), FCheckboxes.end(),
         [selection](auto const &entry) { return entry.first == selection; });
      if(at == FCheckboxes.end())
         return;
      // Destroy deletes a child window at once, so the entry must go with it or the list would
      // keep a dangling pointer.
      at->second->Destroy();
      FCheckboxes.erase(at);
   }

   void TSelectionPanelBase::ShowCheckboxes(bool shown)
   {
      for(auto const &entry: FCheckboxes)
         entry.second->Show(shown);
   }

   int TSelectionPanelBase::CheckboxHeight() const
   {
      // The first box stands for them all, as they are made alike. The 0 for an empty list makes
      // Measure fall back on the text height.
      return FCheckboxes.empty() ? 0 : FCheckboxes.front().second->GetBestSize().GetHeight();
   }

   void TSelectionPanelBase::DropCheckboxes()
   {
      for(auto const &entry: FCheckboxes)
         entry.second->Destroy();
      FCheckboxes.clear();
      // The selections may be going away along with their boxes, so a menu command that still
      // arrives must not reach one of them.
      FMenuSelection = nullptr;
   }

   // ---- geometry

   void TSelectionPanelBase::Measure(wxWindow const *buttons)
   {
      // The row margin is taken off the box's height before the two are compared. With text 16
      // high, a box of 22 and a margin of 4, rows are measured on max(16, 18) = 18. The widths of
      // the scroll bar and the fold button are their present ones, so a change made by PlaceSide
      // counts from the next call on.
      wxClientDC dc(this);
      dc.SetFont(GetFont());
      int const text = dc.GetTextExtent(RowSample).GetHeight();
      // A desktop check box is taller than a line of text: a row holds one.
      int box = text;
      if(int const height = CheckboxHeight(); height > 0)
         box = height - FGeometry.RowMargin;
      wxSize const size = GetClientSize();
      // The list ends left of the scroll bar and the fold button beside it.
      FGeometry.ScrollBarWidth = Scrollbar->GetSize().GetWidth() + HideButton->GetSize().GetWidth();
      FGeometry.ButtonHeight = buttons != nullptr ? std::max(buttons->GetSize().GetHeight(), 0) : 0;
      FGeometry.Measure(std::max(text, box), size.GetWidth(), size.GetHeight());
      // The row count is asked for anew each time, so the scroll position fits the list after rows
      // were added or removed.
      FGeometry.ScrollTo(Scrollbar->GetThumbPosition(), Rows().size());
   }

   void TSelectionPanelBase::PlaceSide()
   {
      wxSize const size = GetClientSize();
      int const width = size.GetWidth(), height = size.GetHeight();
      int const bar_width = Scrollbar->GetBestSize().GetWidth();
      Scrollbar->SetSize(width - bar_width, 0, bar_width, height);
      Scrollbar->Show(!Hidden());
      int const fold_width = std::min(TSelectionPanelFold::FoldedWidth, std::max(width, 1));
      // The new size is stored before the geometry is asked for the fold button's rectangle. Just
      // the top and the height are taken from that; the left edge is worked out below.
      FGeometry.Height = height;
      FGeometry.Width = width;
      Chart::RectI const fold = FGeometry.FoldButton(fold_width);
      // The cast relies on HideButton still being the TFoldButton made in the constructor,
      // although the public member is a plain wxWindow pointer.
      static_cast<TFoldButton *>(HideButton)->PointRight(Hidden());
      // Left of the scroll bar, and the whole strip when folded.
      int const fold_left = Hidden() ? 0 : width - bar_width - fold_width;
      // On a panel 200 wide with a 16 wide scroll bar and a 12 wide fold button, the button starts
      // at 200 - 16 - 12 = 172; folded, it starts at 0.
      HideButton->SetSize(fold_left, fold.Top, fold_width, std::max(fold.Height(), 1));
   }

   void TSelectionPanelBase::PlaceButtonRow(wxButton *new_button, wxButton *delete_button, wxButton *edit_button)
   {
      wxSize const size = GetClientSize();
      int const width = size.GetWidth(), height = size.GetHeight();
      wxClientDC dc(this);
      dc.SetFont(GetFont());
      int const text = dc.GetTextExtent("Mg").GetHeight();
      // All three buttons share the tallest height needed, so none cuts its caption at a large
      // font.
      int const button_height = std::max({text * 4 / 3, new_button->GetBestSize().GetHeight(),
         delete_button->GetBestSize().GetHeight(), edit_button->GetBestSize().GetHeight()});
      int const top = height - button_height - FGeometry.TopMargin + 2;
      int const new_width = std::max(width / 4 + 5, new_button->GetBestSize().GetWidth());
      int const new_left = width / 16;
      new_button->SetSize(new_left, top, new_width, button_height);
      int const delete_width = std::max(width / 4, delete_button->GetBestSize().GetWidth());
      // Each left edge is the larger of the design's place and the previous button's right edge
      // plus 2. At width 320 with short captions, the first button takes 20 to 105, the second
      // starts at max(110, 107) = 110 and ends at 190, and the third starts at max(200, 192) =
      // 200. At width 160 with a first button 75 wide, the second moves from 55 to 10 + 75 + 2 =
      // 87.
      int const delete_left = std::max(width / 2 - width / 8 - width / 32, new_left + new_width + 2);
      delete_button->SetSize(delete_left, top, delete_width, button_height);
      int const edit_width = std::max(width / 4, edit_button->GetBestSize().GetWidth());
      int const edit_left = std::max(width / 2 + width / 8, delete_left + delete_width + 2);
      edit_button->SetSize(edit_left, top, edit_width, button_height);
      for(wxButton *button: {new_button, delete_button, edit_button})
         button->Show(!Hidden());
      PlaceSide();
   }

   // Needs a constructed derived panel: Measure calls Rows, which is pure virtual while the base
   // constructor runs. The measured button is kept by pointer and read at each paint, so it must
   // live as long as the panel paints; null means no button row.
   void TSelectionPanelBase::BindPanelEvents(wxWindow const *measured)
   {
      FMeasured = measured;
      Bind(wxEVT_PAINT, &TSelectionPanelBase::OnPaint, this);
      Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) { MouseDown(event); });
      Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent &event) { MouseDown(event); });
      Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent &event) { DoubleClick(event); });
      Measure(measured);
   }

   void TSelectionPanelBase::DoubleClick(wxMouseEvent &event)
   {
      event.Skip();
   }

   wxRect TSelectionPanelBase::ListClip() const
   {
      // The clamps turn a panel smaller than its margins into an empty rectangle instead of one
      // with a negative size.
      return wxRect(FGeometry.LeftMargin, FGeometry.TopMargin,
         std::max(GetClientSize().GetWidth() - 2 * FGeometry.LeftMargin, 0),
         std::max(FGeometry.ListBottom() - FGeometry.TopMargin, 0));
   }

   void TSelectionPanelBase::OnPaint(wxPaintEvent &)
   {
      // The paint DC is created before the test for a folded panel because a paint handler must
      // always make one; without it Windows keeps sending paint events for the same area.
      wxAutoBufferedPaintDC dc(this);
      Measure(FMeasured);
      PaintBackground(dc);
      if(Hidden())
         return;
      dc.SetFont(GetFont());
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.SetPen(*wxBLACK_PEN);
      Chart::RectI const frame = FGeometry.ListFrame();
      dc.DrawRectangle(frame.Left, frame.Top, frame.Width(), frame.Height());
      PaintList(dc);
   }

   void TSelectionPanelBase::OnSize(wxSizeEvent &event)
   {
      PositionControls();
      Repaint();
      event.Skip();
   }

   void TSelectionPanelBase::OnScroll(wxScrollEvent &event)
   {
      // The check boxes are real windows and do not move with a repaint. Measure is what carries
      // the thumb's position into FGeometry, so an override that places boxes by the geometry has
      // to measure first, or they stand where the last paint had them.
      PositionControls();
      Repaint();
      event.Skip();
   }

   void TSelectionPanelBase::SetHidden(bool value)
   {
      // The fold state changes first, because the calls below read Hidden(). The present width is
      // handed over so that unfolding can return to it.
      int const width = FFold.SetHidden(value, GetSize().GetWidth());
      ShowCheckboxes(!value && CheckboxesShown());
      // The minimum width must be set before the parent's Layout, since a sizer goes by it and
      // would otherwise give the panel its old width back.
      SetMinSize(wxSize(width, GetMinSize().GetHeight()));
      SetSize(width, GetSize().GetHeight());
      if(wxWindow *const parent = GetParent())
         parent->Layout();
      PositionControls();
      Repaint();
   }

   // ---- painting, the menu, the summary

   void TSelectionPanelBase::PaintBackground(wxDC &dc)
   {
      Chart::ActiveStyleColours const style = Chart::ActiveStyle();
      dc.GradientFillLinear(wxRect(GetClientSize()), Colour(style.ToolBarGradientBase), Colour(style.ToolBarGradientEnd),
         wxSOUTH);
   }

   void TSelectionPanelBase::PopupRowMenu(wxMenu &menu, iViewSelection *selection, wxPoint at)
   {
      // The selection is held just while PopupMenu runs, so OnMenu passes on commands that arrive
      // before it returns and skips later ones.
      FMenuSelection = selection;
      Chart::DialogRunner::PopupMenu(this, menu, at);
      FMenuSelection = nullptr;
   }

   void TSelectionPanelBase::OnMenu(wxCommandEvent &event)
   {
      if(FMenuSelection == nullptr)
      {
         event.Skip();
         return;
      }
      RowMenuCommand(event.GetId(), FMenuSelection);
   }

   void TSelectionPanelBase::ShowSummaryNear(iViewSelection *selection, wxPoint at)
   {
      CloseSelectionSummary();
      // The summary opens 10 pixels up and left of the point, so a click at screen position 300,
      // 200 puts its corner at 290, 190 and the pointer lies over it.
      ShowSelectionSummary(selection, ClientToScreen(at) - wxPoint(SummaryOffset, SummaryOffset));
   }
}
