#ifndef PLOTWELL_WIDGETS_WX_SELECTIONPANELBASE_H
#define PLOTWELL_WIDGETS_WX_SELECTIONPANELBASE_H

#include "plotwell/interfaces/iSelectionHolder.h"
#include "plotwell/graphs/SelectionPanelGeometry.h"
#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"

#include <wx/window.h>

#include <functional>
#include <utility>
#include <vector>

class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxDC;
class wxMenu;
class wxScrollBar;
class wxScrollEvent;
class wxSizeEvent;

namespace Plotwell
{
   // What the graph windows' selection panels share: the rows' geometry
   // measured on the panel's font (a row holds a check box), the check
   // boxes by selection, the scroll bar over the list in per cent of its
   // rows and the fold button beside it, the gradient behind, a row's
   // pop-up menu and the summary a double click opens. A derived panel
   // lists its rows, places its buttons and check boxes and paints its
   // rows. GUI thread only.
   class TSelectionPanelBase: public wxWindow, public TStaticInterfacedObject, public iObserver
   {
   public:
      TSelectionPanelBase(wxWindow *parent, wxWindowID id, wxString const &name);
      ~TSelectionPanelBase() override;

      bool Hidden() const noexcept { return FFold.Hidden(); }
      // Folds to a strip (the check boxes hidden) or back to the width it had.
      void SetHidden(bool value);

      Chart::TColor StartColor() const noexcept { return FStartColor; }
      Chart::TColor MidColor() const noexcept { return FMidColor; }
      Chart::TColor StopColor() const noexcept { return FStopColor; }
      void SetStartColor(Chart::TColor value);
      void SetMidColor(Chart::TColor value);
      void SetStopColor(Chart::TColor value);

      // The rows in their order.
      virtual TSelectionList Rows() const = 0;
      wxCheckBox *CheckboxOf(iViewSelection *selection) const;
      std::size_t CheckboxCount() const noexcept { return FCheckboxes.size(); }
      TSelectionPanelGeometry const &Geometry() const noexcept { return FGeometry; }

      wxWindow *HideButton = nullptr;
      wxScrollBar *Scrollbar = nullptr;

   protected:
      // Places the buttons and the check boxes (after a size, a scroll, a fold).
      virtual void PositionControls() = 0;
      // Whether the check boxes show while the panel is unfolded.
      virtual bool CheckboxesShown() const { return true; }
      // Shows or hides every check box as the panel folds (false) or unfolds;
      // a panel whose check boxes stand for other rows than selections keeps
      // them itself.
      virtual void ShowCheckboxes(bool shown);
      // The height of a row's check box; 0 without any.
      virtual int CheckboxHeight() const;
      // A repaint of the rows; a panel may drop what it drew over them.
      virtual void Repaint() { Refresh(); }
      // The menu of a row's selection chose an item.
      virtual void RowMenuCommand(int id, iViewSelection *selection) = 0;
      // The inside of the list, on an unfolded panel after the gradient and
      // the list's frame (black pen, no brush, the panel's font).
      virtual void PaintList(wxDC &dc) = 0;
      // A left or right press, and a left double click (nothing by default).
      virtual void MouseDown(wxMouseEvent &event) = 0;
      virtual void DoubleClick(wxMouseEvent &event);

      // The paint, the presses and the double click to the hooks; measured:
      // the button whose row the list ends above.
      void BindPanelEvents(wxWindow const *measured);
      // The list's inside between the margins, for clipping.
      wxRect ListClip() const;

      // Rows as tall as the font's tallest marks and a check box; the list
      // ends above the buttons.
      void Measure(wxWindow const *buttons);
      // The scroll bar at the right, full height, and the fold button left
      // of it (the whole strip when folded).
      void PlaceSide();
      // "New ...", "Delete" and "Edit ..." in a row along the bottom where
      // the design puts them, none narrower than its caption nor over the
      // next; hidden while folded. Then PlaceSide.
      void PlaceButtonRow(wxButton *new_button, wxButton *delete_button, wxButton *edit_button);
      // The two-colour gradient of the active style over the panel.
      void PaintBackground(wxDC &dc);
      // A ticked check box of the selection; clicked hears its clicks.
      wxCheckBox *AddCheckboxFor(iViewSelection *selection, std::function<void(bool checked)> clicked);
      void RemoveCheckbox(iViewSelection *selection);
      void DropCheckboxes();
      // Pops the menu up at a point; its items then name the selection.
      void PopupRowMenu(wxMenu &menu, iViewSelection *selection, wxPoint at);
      // The summary of the selection near a point of the panel.
      void ShowSummaryNear(iViewSelection *selection, wxPoint at);

      TSelectionPanelGeometry FGeometry;
      TSelectionPanelFold FFold;
      std::vector<std::pair<iViewSelection *, wxCheckBox *>> FCheckboxes;
      // The selection of the row whose menu is open.
      iViewSelection *FMenuSelection = nullptr;
      wxPoint FLast;

   private:
      void OnPaint(wxPaintEvent &event);
      void OnSize(wxSizeEvent &event);
      void OnScroll(wxScrollEvent &event);
      void OnMenu(wxCommandEvent &event);

      Chart::TColor FStartColor = Chart::clBtnHighlight;
      Chart::TColor FMidColor = Chart::clBtnFace;
      Chart::TColor FStopColor = Chart::clBtnShadow;
      wxWindow const *FMeasured = nullptr;
   };
}

#endif
