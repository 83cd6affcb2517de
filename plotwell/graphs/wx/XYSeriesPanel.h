#ifndef PLOTWELL_GRAPHS_WX_XYSERIESPANEL_H
#define PLOTWELL_GRAPHS_WX_XYSERIESPANEL_H

#include "plotwell/graphs/TXYSeriesHolder.h"
#include "plotwell/widgets/wx/SelectionPanelBase.h"

#include <functional>
#include <utility>
#include <vector>

class wxButton;
class wxDC;
class wxMouseEvent;
class wxPaintEvent;

namespace Plotwell
{
   class iBaseGraphModel;

   // The side panel of the XY window: a row per X-Y pair of the window's
   // list (its check box, a swatch of its series' colour and "X, Y" by the
   // selections' names), the selected pair highlighted; "New ...",
   // "Delete" and "Edit ..." below; a row's menu edits or deletes the
   // selected pair; the X values at the cursor (196) until the next
   // repaint; a scroll bar and a fold button. A click tells the model's
   // observers 231 (the pair or none), a check box 230. The window gives
   // it the list, the chart and the model; the list and the chart must
   // outlive it. GUI thread only.
   class TXYSeriesPanel: public TSelectionPanelBase
   {
   public:
      enum TRowCommand : int
      {
         xpEditSeries = wxID_HIGHEST + 1,
         xpDeleteSeries
      };

      explicit TXYSeriesPanel(wxWindow *parent, wxWindowID id = wxID_ANY);
      ~TXYSeriesPanel() override;

      // Takes the window's list: a check box for every pair without one.
      void SetSeriesList(TXYSeriesList *list);
      TXYSeriesList *GetSeriesList() const noexcept { return FSeriesList; }
      void SetChart(Chart::Chart *chart) noexcept { FChart = chart; }
      Chart::Chart *GetChart() const noexcept { return FChart; }
      void SetGraphModel(iBaseGraphModel *model) noexcept { FGraphModel = model; }
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      // Where New draws a pair's colour and symbol; by default at random.
      void SetRandom(TXYRandom random) { FRandom = std::move(random); }

      TXYSeriesHolder *GetSelectedSeriesHolder() const noexcept;
      void SetSelectedSeries(TXYSeriesHolder *holder);
      // Ticks the pair's box (as a click does) and repaints.
      void SelectedSeriesChanged(TXYSeriesHolder *holder);
      // Deletes the pair with its series and check box; the one before it
      // (or the first) becomes selected.
      void RemoveSelection(TXYSeriesHolder *holder);
      // The pair of the row under a point, none on the check boxes' column.
      TXYSeriesHolder *GetSeriesHolderAt(wxPoint point) const;
      wxCheckBox *CheckboxOfHolder(TXYSeriesHolder const *holder) const;

      std::function<void(TXYSeriesHolder *, bool)> OnVisibilityChanged;
      std::function<void(wxObject *)> OnNewButtonClick;

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      // The X selections of the pairs, in their order.
      TSelectionList Rows() const override;
      bool CursorValuesShown() const noexcept { return FCursorValues; }

      void NewButtonClick();
      void DeleteButtonClick();
      void EditButtonClick();
      // A left (or right: the menu follows) press on the panel.
      void MousePress(wxPoint at, bool right);

      wxButton *NewButton = nullptr;
      wxButton *DeleteButton = nullptr;
      wxButton *EditButton = nullptr;

   protected:
      wxSize DoGetBestSize() const override;
      void PositionControls() override;
      void ShowCheckboxes(bool shown) override;
      int CheckboxHeight() const override;
      void Repaint() override;
      void RowMenuCommand(int id, iViewSelection *selection) override;
      void PaintList(wxDC &dc) override;
      void MouseDown(wxMouseEvent &event) override;

   private:
      void AddCheckbox(TXYSeriesHolder *holder);
      void RemoveCheckbox(TXYSeriesHolder *holder);
      void CheckBoxClicked(TXYSeriesHolder *holder, bool checked);
      void TellSelected(TXYSeriesHolder *holder);
      void PlaceButtons();
      void PaintRows(wxDC &dc);
      void PaintCursorValues(wxDC &dc);

      iBaseGraphModel *FGraphModel = nullptr;
      TXYSeriesList *FSeriesList = nullptr;
      Chart::Chart *FChart = nullptr;
      TXYRandom FRandom;
      std::vector<std::pair<TXYSeriesHolder const *, wxCheckBox *>> FHolderBoxes;
      bool FCursorValues = false;
   };
}

#endif
