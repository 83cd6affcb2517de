#ifndef PLOTWELL_GRAPHS_RAINFLOWFORMLOGIC_H
#define PLOTWELL_GRAPHS_RAINFLOWFORMLOGIC_H

#include "plotwell/graphs/GraphCommands.h"
#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/iObserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   namespace Chart
   {
      class Chart;
      class ZoomPanTool;
   }
   class iBaseGraphModel;
   class iViewFile;
   class iViewSelection;
   class TRainflowAxis;

   // The chart's 3-D view a rainflow window starts with, its print
   // margins and colour palette, and the bounds of the Page Up and Page
   // Down zoom.
   namespace RainflowView
   {
      constexpr int Depth = 50;
      constexpr int Perspective = 50;
      constexpr int Zoom = 86;
      constexpr int Elevation = 360;
      constexpr int Rotation = 344;
      constexpr int SmallestZoom = 40;
      constexpr int LargestZoom = 160;
      constexpr int ColorPalette = 9;
      // Left, top, right, bottom, per cent of the page.
      constexpr double PrintMargins[4] = {15, 16, 15, 16};
      // The two scroll bars: rotation 0 to 360 from 164, elevation 0 to 180 from 90.
      constexpr int RotationBarMax = 360;
      constexpr int RotationBarStart = 164;
      constexpr int ElevationBarMax = 180;
      constexpr int ElevationBarStart = 90;
      int RotationOf(int bar_position) noexcept;
      int ElevationOf(int bar_position) noexcept;
      // The typed record's write-back into the spin edit, ms.
      constexpr std::uint32_t BacksetDelay = 500;
      constexpr std::int32_t HelpContext = 400;
   }

   // What the rainflow logic asks of its window. GUI thread only.
   class iRainflowFormView
   {
   public:
      virtual void SetRecordBounds(std::uint32_t low, std::uint32_t high) = 0;
      // The record spin edit's row, written without its change handler.
      virtual void SetRecordValue(std::uint32_t row) = 0;
      // The spin edit's row alone: its text stays as typed.
      virtual void SetTypedRecord(std::uint32_t row) = 0;
      virtual void SetOptionsEnabled(bool enabled) = 0;
      virtual void SetUndoZoomEnabled(bool enabled) = 0;
      virtual void HideForm() = 0;
      virtual void ShowForm() = 0;
      virtual void CloseForm() = 0;

   protected:
      ~iRainflowFormView() = default;
   };

   // The rainflow window without its window: one TRainflowAxis (a tower
   // field on two custom axes) for each rainflow row selection of the
   // model, of which only the selected selection's shows; the records
   // stepped through by the spin edit, a typed record written back 500 ms
   // later; the 3-D view's rotation, elevation and zoom; zoom of the
   // series' axes and its undo; the model's and the file's messages. The
   // window owns it with the chart and the zoom tool, whose events are
   // bound to it while it lives; observer is the window as the model and
   // the file hear it. GUI thread only.
   class TRainflowFormLogic: public TObject
   {
   public:
      TRainflowFormLogic(iRainflowFormView &view, iObserver &observer, Chart::Chart &chart, Chart::ZoomPanTool &zoom);
      ~TRainflowFormLogic() override;
      TRainflowFormLogic(TRainflowFormLogic const &) = delete;
      TRainflowFormLogic &operator=(TRainflowFormLogic const &) = delete;

      // Keeps the file and hears it.
      void SetViewFile(iViewFile *file);
      iViewFile *GetViewFile() const noexcept { return FViewFile; }
      // Keeps the model and plots the selections it holds, in its order.
      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      // Leaves the model and the files: the window is closing.
      void Leave();

      static TMessageSet SubscribedMessages();
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag);

      // ---- plots
      void SelectionAdded(iViewSelection *selection);
      void SelectionChanged(iViewSelection *selection);
      void SelectionRemoved(iViewSelection *selection);
      // The panel's check box, or another selection selected.
      void SelectionVisibilityChanged(iViewSelection *selection, bool visible);
      void ReflectSettingState();
      TRainflowAxis *GetAxisFor(iViewSelection *selection) const;
      std::vector<std::unique_ptr<TRainflowAxis>> const &Axes() const noexcept { return FAxes; }

      // ---- records
      // The spin edit changed its row itself (source 0) or the user typed
      // a text (source 1: a record number, the text alone counts).
      void RecordChanged(int source, std::int64_t row, std::string const &text);
      // The spin edit's text of a row: its record number in the selected
      // selection's file, nothing without one.
      std::string RecordValueText(std::int64_t row);
      void DelayedBacksetValue();
      std::uint32_t ValueToBackset() const noexcept { return FValueToBackset; }

      // ---- the 3-D view
      void RotationChanged(int bar_position);
      void ElevationChanged(int bar_position);
      // Page Up (down false) or Page Down on the 3-D zoom; the key is
      // always taken.
      bool PageKey(bool down);

      // ---- zoom
      void ChartZoom();
      void ChartUndoZoom();
      void UndoZoomButtonClick();

      // Whether "Options ..." may open: a selected selection.
      bool OptionsEnabled();

      // What the window's tools show: Undo Zoom enabled while zoomed, the
      // gradient tool's picture.
      TGraphCommandState &Commands() noexcept { return FCommands; }
      TGraphCommandState const &Commands() const noexcept { return FCommands; }

   private:
      void BindTools();
      void SetupChart();
      iViewSelection *Selected() const;
      bool Contains(iViewSelection *selection);

      iRainflowFormView &FView;
      iObserver &FObserver;
      Chart::Chart &FChart;
      Chart::ZoomPanTool &FZoom;
      iViewFile *FViewFile = nullptr;
      iBaseGraphModel *FGraphModel = nullptr;
      std::vector<std::unique_ptr<TRainflowAxis>> FAxes;
      bool FWasAutomatic = false;
      std::uint32_t FValueToBackset = 0;
      TGraphCommandState FCommands;
   };
}

#endif
