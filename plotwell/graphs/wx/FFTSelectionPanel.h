#ifndef PLOTWELL_GRAPHS_WX_FFTSELECTIONPANEL_H
#define PLOTWELL_GRAPHS_WX_FFTSELECTIONPANEL_H

#include "plotwell/widgets/wx/SelectionPanelBase.h"

#include <functional>

class wxButton;
class wxDC;
class wxMouseEvent;
class wxPaintEvent;

namespace Plotwell
{
   class iBaseGraphModel;

   // The side panel of the FFT, histogram and rainflow windows: a row per
   // row selection of the model (a swatch of its colour and its series'
   // title), the selected selection highlighted; "New ...", "Delete" and
   // "Edit ..." below; a row's menu edits, deletes or sums up; a double
   // click sums up; check boxes that show or hide a selection, only in
   // combined-axis mode; the cursor values of the rows (196) until the
   // next repaint; a scroll bar and a fold button. It works through the
   // model and the registered selection dialogs; the window gives it the
   // model and subscribes it. GUI thread only.
   class TFFTSelectionPanel: public TSelectionPanelBase
   {
   public:
      enum TRowCommand : int
      {
         fpEditSelection = wxID_HIGHEST + 1,
         fpDeleteSelection,
         fpSelectionSummary
      };
      // Check boxes are placed only in a panel taller than this.
      static constexpr int CheckboxPlacingHeight = 200;

      explicit TFFTSelectionPanel(wxWindow *parent, wxWindowID id = wxID_ANY);
      ~TFFTSelectionPanel() override;

      // A check box for each row selection of the model.
      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      // Leaves the model (the window does it before it releases the model).
      void LeaveModel();

      bool UsingCombinedAxis() const noexcept { return FUsingCombinedAxis; }
      // Shows (combined) or hides every check box.
      void SetUsingCombinedAxis(bool value);

      // Outside combined-axis mode: a selection the user leaves (false) or picks (true).
      std::function<void(iViewSelection *, bool)> OnVisibilityChanged;
      std::function<void(wxObject *)> OnNewButtonClick;

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      // The rows in their order: the model's row selections.
      TSelectionList Rows() const override;
      // The row's selection under a point of the panel, or none (never on
      // the check boxes' column).
      iViewSelection *GetViewSelection(wxPoint point) const;
      // The rows show their cursor values (196) until the next repaint.
      bool CursorValuesShown() const noexcept { return FCursorValues; }

      void NewButtonClick();
      void DeleteButtonClick();
      void EditButtonClick();
      // The menu of a row's selection, as a right click on it shows it.
      void RowCommand(TRowCommand command, iViewSelection *selection);

      wxButton *NewButton = nullptr;
      wxButton *DeleteButton = nullptr;
      wxButton *EditButton = nullptr;

   protected:
      wxSize DoGetBestSize() const override;
      void PositionControls() override;
      bool CheckboxesShown() const override { return FUsingCombinedAxis; }
      void Repaint() override;
      void RowMenuCommand(int id, iViewSelection *selection) override;
      void PaintList(wxDC &dc) override;
      void MouseDown(wxMouseEvent &event) override;
      void DoubleClick(wxMouseEvent &event) override;

   private:
      void AddCheckbox(iViewSelection *selection);
      void CheckboxClicked(iViewSelection *selection, bool checked);
      void PlaceButtons();
      void PaintRows(wxDC &dc);
      void PaintCursorValues(wxDC &dc);
      void RaiseVisibility(iViewSelection *selection, bool visible);
      void OpenSetup();
      void EditSelection(iViewSelection *selection);
      void DeleteFromModel(iViewSelection *selection);
      void ShowRowMenu(iViewSelection *selection, wxPoint at);

      iBaseGraphModel *FGraphModel = nullptr;
      bool FUsingCombinedAxis = false;
      bool FCursorValues = false;
   };
}

#endif
