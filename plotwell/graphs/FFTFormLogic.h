#ifndef PLOTWELL_GRAPHS_FFTFORMLOGIC_H
#define PLOTWELL_GRAPHS_FFTFORMLOGIC_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/TProcessFieldInfo.h"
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
   class TCombinedAxis;
   class THistogramAxis;

   // What the FFT and histogram window shows of its options: told whole
   // whenever it may have changed.
   struct TFFTSettingState
   {
      bool HasSelection = false;
      // The record spin edit's row, with a selected selection.
      std::uint32_t RecordRow = 0;
      // The selected selection has an axis: the 3-D box is enabled.
      bool HasAxis = false;
      // That axis in 3-D view: the number of plots and the rotation bars too.
      bool ThreeDView = false;
      std::uint32_t ThreeDCount = 1;
      // The series kind box: 0 area, 1 histogram, 2 line, 3 bar.
      int SeriesIndex = 1;
      bool ShowValues = false;
      // Options, the series kind box and the record spin edit.
      bool OptionsEnabled = false;
   };

   // The chart's 3-D settings a new FFT and histogram window starts with,
   // and the bounds of the Page Up and Page Down zoom.
   namespace FFTView
   {
      constexpr int Rotation = 0;
      constexpr int Elevation = 360;
      constexpr int Perspective = 50;
      constexpr int Zoom = 83;
      constexpr int SmallestZoom = 40;
      constexpr int LargestZoom = 160;
      // The two scroll bars: rotation 0 to 360 starting at 180, elevation
      // 0 to 180 starting at 90.
      constexpr int RotationBarMax = 360;
      constexpr int RotationBarStart = 180;
      constexpr int ElevationBarMax = 180;
      constexpr int ElevationBarStart = 90;
      int RotationOf(int bar_position) noexcept;
      int ElevationOf(int bar_position) noexcept;
      // The typed record's write-back into the spin edit, ms.
      constexpr std::uint32_t BacksetDelay = 20;
   }

   // The FFT and histogram window's series kinds by the combo's index, and back.
   TSeriesType FFTSeriesTypeOf(int index) noexcept;
   int FFTSeriesIndexOf(TSeriesType type) noexcept;

   // The window's bands: where the vertical axis of the k-th of n visible
   // bands starts and ends and where its bin axis sits (per cent, from the
   // top and from the bottom).
   struct TFFTBand
   {
      double Start = 0, End = 100, BinAxis = 0;
   };
   TFFTBand FFTBand(std::size_t k, std::size_t n) noexcept;

   // What the FFT and histogram logic asks of its window. GUI thread only.
   class iFFTFormView
   {
   public:
      virtual void ReflectSettingState(TFFTSettingState const &state) = 0;
      virtual void SetRecordBounds(std::uint32_t low, std::uint32_t high) = 0;
      // The record spin edit's row, its change handler detached.
      virtual void SetRecordValue(std::uint32_t row) = 0;
      virtual void SetUndoZoomEnabled(bool enabled) = 0;
      // The selection panel's combined-axis mode.
      virtual void SetPanelCombined(bool combined) = 0;
      virtual void HideForm() = 0;
      virtual void ShowForm() = 0;
      virtual void CloseForm() = 0;

   protected:
      ~iFFTFormView() = default;
   };

   // What the FFT and histogram window does, without the window: one
   // THistogramAxis a selection (two for outputs that come in pairs)
   // stacked in bands of the chart, of which only the selected selection's
   // show, or (histograms) the combined axis with every histogram; the
   // records stepped through by the spin edit, a typed record written back
   // 20 ms later; 3-D view and its number of plots; the series kind; zoom
   // of each series' axes and its undo; the model's and the files'
   // notifications. The window owns it with the chart and its zoom tool,
   // whose events are bound to it while it lives, and forwards its
   // controls' changes; observer is the window as the model and the files
   // hear it. GUI thread only.
   class TFFTFormLogic: public TObject
   {
   public:
      TFFTFormLogic(iFFTFormView &view, iObserver &observer, Chart::Chart &chart, Chart::ZoomPanTool &zoom);
      ~TFFTFormLogic() override;
      TFFTFormLogic(TFFTFormLogic const &) = delete;
      TFFTFormLogic &operator=(TFFTFormLogic const &) = delete;

      void SetGraphType(TProcessType value) noexcept { FGraphType = value; }
      TProcessType GetGraphType() const noexcept { return FGraphType; }
      void SetViewFile(iViewFile *file) noexcept { FViewFile = file; }
      iViewFile *GetViewFile() const noexcept { return FViewFile; }
      // Keeps the model and shows the selections it has; a histogram
      // window makes its combined axis, hidden.
      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      // Histograms by the model's graph type (the window's type until it has one).
      bool IsHistogram() const noexcept;

      static TMessageSet SubscribedMessages();
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag);

      // ---- selections and bands
      void SelectionAdded(iViewSelection *selection);
      void SelectionRemoved(iViewSelection *selection);
      void SelectionChanged(iViewSelection *selection);
      void SelectionVisibilityChanged(iViewSelection *selection, bool visible);
      void ResizeAxes();
      void HideAllAxes();
      // The selection's axis (not a phase axis), its phase axis; none.
      THistogramAxis *GetAxisFor(iViewSelection *selection) const;
      THistogramAxis *GetSecondaryAxisFor(iViewSelection *selection) const;
      std::vector<std::unique_ptr<THistogramAxis>> const &Axes() const noexcept { return FAxes; }
      TCombinedAxis *CombinedAxis() const noexcept { return FCombinedAxis.get(); }

      // ---- records
      // The spin edit changed its row itself (source 0) or the user typed
      // a text (source 1: a record number, the text alone counts).
      void RecordChanged(int source, std::int64_t row, std::string const &text);
      // The spin edit's text of a row: its record number in the selected
      // selection's file, nothing without one.
      std::string RecordValueText(std::int64_t row);
      // The spin edit lost the focus: every pending one-shot runs now.
      void RecordEditExit();
      // Puts the typed record's row back into the spin edit.
      void DelayedBacksetValue();
      std::uint32_t ValueToBackset() const noexcept { return FValueToBackset; }

      // ---- the options
      void ThreeDViewClick(bool checked);
      void NumberOfPlotsChanged(double value);
      void RotationChanged(int bar_position);
      void ElevationChanged(int bar_position);
      // Page Up (down false) or Page Down on the 3-D zoom.
      void PageKey(bool down);
      void SeriesTypeChange(int index);
      void ShowValuesClick(bool values);
      void CombineHistogramsClick(bool combine);
      bool UsingCombinedAxis() const noexcept { return FUsingCombinedAxis; }
      void ClearButtonClick();
      TFFTSettingState SettingState();
      void ReflectSettingState();

      // ---- zoom
      void ChartZoom();
      void ChartUndoZoom();
      void ChartScroll();
      void UndoZoomButtonClick();
      bool Zoomed() const noexcept { return FZoomed; }
      bool Scrolled() const noexcept { return FScrolled; }

      // What the window's tools show: Undo Zoom enabled while zoomed, the
      // gradient tool's picture.
      TGraphCommandState &Commands() noexcept { return FCommands; }
      TGraphCommandState const &Commands() const noexcept { return FCommands; }

   private:
      void BindTools();
      void UnbindTools();
      void ClearAxis(iViewSelection *selection);
      void SetRecordBoundsFromFile(iViewFile *file);
      void SetPanningFor(iViewSelection *selection);
      iViewFile *SelectedFile();
      bool Contains(iViewSelection *selection);

      iFFTFormView &FView;
      iObserver &FObserver;
      Chart::Chart &FChart;
      Chart::ZoomPanTool &FZoom;
      iViewFile *FViewFile = nullptr;
      iBaseGraphModel *FGraphModel = nullptr;
      TProcessType FGraphType = ptFFT;
      std::unique_ptr<TCombinedAxis> FCombinedAxis;
      bool FScrolled = false;
      std::vector<std::unique_ptr<THistogramAxis>> FAxes;
      bool FWasAutomatic = true;
      bool FSecondaryWasAutomatic = true;
      std::uint32_t FValueToBackset = 0;
      bool FZoomed = false;
      bool FUsingCombinedAxis = false;
      TGraphCommandState FCommands;
   };
}

#endif
