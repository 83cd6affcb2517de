#ifndef PLOTWELL_WIDGETS_WX_SELECTIONPANEL_H
#define PLOTWELL_WIDGETS_WX_SELECTIONPANEL_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/graphs/SelectionPanelGeometry.h"
#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"
#include "plotwell/widgets/SelectionPanelRules.h"
#include "plotwell/widgets/wx/SelectionPanelBase.h"

#include <wx/window.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxDC;
class wxMenu;
class wxMouseEvent;
class wxPaintEvent;
class wxScrollBar;
class wxScrollEvent;
class wxSizeEvent;

namespace Plotwell
{
   class iGraphModel;

   // The side panel of a line graph window: a row per column selection of
   // the graph's model with a check box that shows or hides its series,
   // its name and its value at the graph cursor in the series colour, the
   // selected selection highlighted; "Edit ..." and "Delete" below, a
   // vertical scroll bar and a button that folds the panel to a strip. A
   // row's menu edits, deletes or sums up its selection, moves its value
   // axis to a side, or checks or unchecks every row. It works only through
   // the model; the graph window gives it the model and subscribes it.
   // GUI thread only.
   class TSelectionPanel: public TSelectionPanelBase
   {
   public:
      // The row menu's items.
      enum TRowCommand : int
      {
         spEditSelection = wxID_HIGHEST + 1,
         spDeleteSelection,
         spSelectionSummary,
         spAssignToLeft,
         spAssignToRight,
         spCheckAll,
         spUncheckAll
      };

      explicit TSelectionPanel(wxWindow *parent, wxWindowID id = wxID_ANY);
      ~TSelectionPanel() override;

      // A check box for each column selection the model allows.
      void SetGraphModel(iGraphModel *model);
      iGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      // Leaves the model (the window does it before it releases the model).
      void LeaveModel();

      void CheckAllSelections();
      void UncheckAllSelections();
      void MoveToLeftSide() { Axes().MoveToLeftSide(); }
      void MoveToRightSide() { Axes().MoveToRightSide(); }
      void MoveToLeftCommon() { Axes().MoveToLeftCommon(); }
      void MoveToRightCommon() { Axes().MoveToRightCommon(); }
      void MoveToOtherSide() { Axes().MoveToOtherSide(); }
      void FindLeftAxis() { Axes().FindLeftAxis(); }
      void FindRightAxis() { Axes().FindRightAxis(); }

      // The graph window; its chart's zoom keeps hidden bands hidden.
      wxWindow *HostForm = nullptr;
      std::function<bool()> ChartZoomed;

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      // The rows in their order: the model's column and column-segment
      // selections, those of time and text columns included (blank).
      TSelectionList Rows() const override;
      // The row's selection under a point of the panel, or none; anywhere
      // takes the check boxes' column too.
      iViewSelection *SelectionAt(wxPoint point, bool anywhere = false) const;
      // The menu of a row's selection, as a right click on it shows it.
      void RowCommand(TRowCommand command, iViewSelection *selection);
      // The name and the value each row showed at the last paint, in order.
      std::vector<std::pair<wxString, wxString>> const &PaintedRows() const noexcept { return FPainted; }

      wxButton *EditButton = nullptr;
      wxButton *DeleteButton = nullptr;

   protected:
      wxSize DoGetBestSize() const override;

   private:
      TSelectionPanelAxes Axes();
      void PositionControls() override;
      void RowMenuCommand(int id, iViewSelection *selection) override;
      void PaintList(wxDC &dc) override;
      void MouseDown(wxMouseEvent &event) override;
      void DoubleClick(wxMouseEvent &event) override;
      void AddCheckbox(iViewSelection *selection);
      void CheckboxClicked(iViewSelection *selection, bool checked);
      void SetChecked(bool checked);
      void PlaceButtons();
      void PaintRows(wxDC &dc);
      void DeleteFromModel(iViewSelection *selection);
      // The selection properties dialog, the graph window off the top meanwhile.
      void EditSelection(iViewSelection *selection);
      void ShowRowMenu(iViewSelection *selection, wxPoint at);
      void EditButtonClick();
      void DeleteButtonClick();

      iGraphModel *FGraphModel = nullptr;
      Chart::TColor FColor = 0xC0C0C0;
      std::vector<std::pair<wxString, wxString>> FPainted;
   };
}

#endif
