#ifndef PLOTWELL_GRAPHS_GRAPHFORMLOGIC_H
#define PLOTWELL_GRAPHS_GRAPHFORMLOGIC_H

#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/graphs/GraphCommands.h"
#include "plotwell/graphs/TScrollBar.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/CursorTool.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"
#include "plotwell/runtime/iObserver.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plotwell
{
   class iViewFile;

   // The line graph window's commands that show a state: enabled, and the
   // picture the tool shows where it has one of several.
   enum class TGraphCommand : std::uint8_t
   {
      Statistics,
      CopyToClipboard,
      PrintPreview,
      SaveData,   // also the pop-up menu's "Export"
      ScrollLock,
      GraphSettings,
      ShowTable,
      Cursor,
      Gradient,
      CommonAxis,
      Synchronize,
      UndoZoom,
      Apply,
      Options,
      IntervalPicker
   };
   constexpr std::size_t GraphCommandCount = 15;

   // The line graph's own command ids, after the shared ones; Apply,
   // Options and the interval picker are no tools but keep a state too.
   namespace LineGraphCommand
   {
      enum : int
      {
         Statistics = GraphCommand::FirstOwn,
         ScrollLock,
         GraphSettings,
         Cursor,
         CommonAxis,
         Synchronize,
         Apply,
         Options,
         IntervalPicker
      };
   }
   // The id of a command in the window's command table and state.
   int GraphCommandId(TGraphCommand command) noexcept;

   // The pictures of the tool bar's image list that the window switches.
   namespace GraphImage
   {
      constexpr int Unlocked = 6;
      constexpr int CursorHidden = 9;
      constexpr int CursorShown = 10;
      constexpr int GradientShown = 11;
      constexpr int GradientHidden = 12;
      constexpr int Locked = 13;
      constexpr int CommonAxes = 14;
      constexpr int IndependentAxes = 15;
      constexpr int NotSynchronized = 16;
      constexpr int Synchronized = 17;
   }

   // Which graph-width control the user edited last.
   enum TControlType : std::uint8_t
   {
      ctRecordComboBox = 0,
      ctIntervalPicker = 1
   };

   // What the window shows of the logic's state, told when it changed.
   enum class TGraphViewPart : std::uint8_t
   {
      ScrollBar,
      Commands,
      GraphWidth,     // the interval picker and the record combo box
      AxisList,       // the axis combo box, its visibility and the group's layout
      StatusPanels
   };

   // The keys the window hands on.
   enum class TGraphKey : std::uint8_t
   {
      PageUp,
      PageDown,
      Left,
      Right,
      Home,
      End,
      F6,
      F8,
      F9
   };

   // A point of the chart, in its pixels.
   struct TChartPoint
   {
      int X = 0, Y = 0;
   };

   // What the line graph logic asks of its window. GUI thread only.
   class iGraphFormView
   {
   public:
      virtual void Changed(TGraphViewPart part) = 0;
      // The selection panel takes the model and hears it from now on.
      virtual void ModelAttached(iGraphModel *model) = 0;
      // "WARNING" with OK and Cancel; true for OK.
      virtual bool AskExcessiveRecords(std::string const &text) = 0;
      // Runs the window messages that wait (the grids repaint while the
      // graph scrolls them).
      virtual void ProcessMessages() = 0;
      virtual void FocusScrollBar() = 0;
      virtual bool IntervalPickerFocused() = 0;
      // The focus is in a field the user types in (the graph width's), whose
      // caret Home and End move.
      virtual bool EditFieldFocused() = 0;
      // Where the mouse is now, in chart pixels.
      virtual TChartPoint MousePosition() = 0;
      virtual void HideForm() = 0;
      virtual void ShowForm() = 0;
      virtual void CloseForm() = 0;

   protected:
      ~iGraphFormView() = default;
   };

   // What a line graph window does, without the window: how it hooks the
   // model's series and axes to its chart, cursor and zoom tools; the graph
   // width and Apply; the scroll bar on its two scales; zoom across the
   // axis bands, panning and undo; the graph cursor and its readout; the
   // rebuild of every series. The window owns it with the chart and its
   // tools, forwards the model's and files' notifications (ObserverNotify),
   // the user's moves of its controls and the commands, and shows what it
   // is told changed. The tools' events are bound to it while it lives.
   // GUI thread only.
   class TGraphFormLogic: public TObject
   {
   public:
      TGraphFormLogic(iGraphFormView &view, Chart::Chart &chart, Chart::CursorTool &cursor, Chart::ZoomPanTool &zoom);
      ~TGraphFormLogic() override;
      TGraphFormLogic(TGraphFormLogic const &) = delete;
      TGraphFormLogic &operator=(TGraphFormLogic const &) = delete;

      // ---- the model
      void SetGraphModel(iGraphModel *model);
      iGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag);
      TMessageSet GetSubscribedMessages() const noexcept { return FSubscribedMessages; }

      void SelectionAdded(iViewSelection *selection);
      void SetAsLeftAxis(iViewSelection *selection);
      void ResetGraph();
      void UpdateAxisList();
      void UpdateCommandStates();
      // The series of the selection on the chart, or none.
      Chart::Series *GetSeries(iViewSelection *selection) const;
      iAxisModel *GetSelectedAxis();
      iViewSelection *GetAnAxisSelection(iAxisModel *axis);
      TSelectionList GetSelectionsForAxis(iAxisModel *axis);

      // ---- graph width
      // The record combo box's text as the user left it.
      void RecordTextEdited(std::string const &text);
      // The interval picker's time span, milliseconds.
      void IntervalEdited(std::int64_t milliseconds);
      std::string const &RecordText() const noexcept { return FRecordText; }
      std::int64_t PickerInterval() const noexcept { return FPickerInterval; }
      TControlType LastEdited() const noexcept { return FLastEdited; }
      // EConvertError for a record text without a number of 32 bits.
      void ApplyButtonClick();
      bool Applying() const noexcept { return FApplying; }
      // The record combo box takes only digits.
      static bool RecordKeyAllowed(int key) noexcept;

      // ---- axis list
      std::vector<iAxisModel *> const &AxisItems() const noexcept { return FAxisItems; }
      std::vector<std::string> AxisItemNames() const;
      std::int32_t AxisItemIndex() const noexcept { return FAxisItemIndex; }
      bool AxisListVisible() const noexcept { return FAxisListVisible; }
      void AxisComboBoxChange(std::int32_t index);

      // ---- scroll bar
      TScrollBar const &ScrollBar() const noexcept { return FScrollBar; }
      std::int32_t ScrollDivisor() const noexcept { return FScrollDivisor; }
      // The user moved the bar.
      void ScrollBarScrolled(std::int32_t position);
      void ScrollBarChange();
      void UpdateScrollingRange(iViewSelection *selection);
      void CalculateScrollInfo();
      void SwitchToAxisModel(iAxisModel *axis);
      void ScrollLockButtonClick();
      void SynchronizeButtonClick();
      void SynchronizeFinished();

      // ---- zoom, panning and the mouse
      void ChartZoom();
      void ChartUndoZoom();
      void ChartScroll();
      void PanningFinished();
      void UndoZoomButtonClick();
      bool PointWithinAxis(int y, iAxisModel *axis);
      void ChartClick(int x, int y);
      bool Zoomed() const noexcept { return FZoomed; }
      bool Panned() const noexcept { return FPanned; }
      bool CanClose() const noexcept { return FCanClose; }

      // ---- cursor and readout
      void CursorButtonClick();
      void CursorChange(int x, int y, double XValue, double YValue, Chart::Series *Series, std::ptrdiff_t ValueIndex);
      iViewSelection *SelectCursorSeries(iViewSelection *start);
      void UpdateStatusPanel();
      std::vector<std::string> const &StatusTexts() const noexcept { return FStatusTexts; }
      double LastCursorXValue() const noexcept { return FLastCursorXValue; }

      // ---- keys: true when consumed
      bool KeyDown(TGraphKey key);

      // ---- other commands
      void CommonAxisButtonClick();
      bool UseCommonAxes() const noexcept { return FUseCommonAxes; }
      // Clear: the pending panning completions go, then the selections.
      void ClearButtonClick();
      // Marks the window closing and drops what is pending; the window
      // then leaves the model.
      void BeginClose();
      bool Closing() const noexcept { return FClosing; }

      bool Enabled(TGraphCommand command) const noexcept;
      int Image(TGraphCommand command) const noexcept;
      void SetImage(TGraphCommand command, int image);
      void Enable(TGraphCommand command, bool on);
      TGraphCommandState const &Commands() const noexcept { return FCommands; }

   private:
      // The state of one selection a rebuild carries over.
      struct TKeptState
      {
         bool HasAxisModel = false;
         bool Active = true;
         bool AxisVisible = false;
         bool OtherSide = false;
         bool CustomAxis = false;
         double Minimum = 0;
         double Maximum = 0;
         bool Logarithmic = false;
      };
      // What a zoom reads under the rectangle before it changes any axis.
      struct TZoomValues
      {
         double Top = 0, Bottom = 0, Left = 0, Right = 0;
      };

      void BindTools();
      void UnbindTools();
      void Show(TGraphViewPart part) { FView.Changed(part); }
      void SetCursorImage(bool shown);
      void SetScrollLockImage();
      void ShowAxisOnItsSide(iViewSelection *selection);
      void SelectionRemoved(iViewSelection *selection);
      void SelectionChanged(iViewSelection *selection);
      void GraphWidthFromAxis(iAxisModel *axis);
      void StatusPanelsPerBand();
      void SetPanning();
      void FileLoadingFinished(iViewFile *file);
      void AxisScrolled(iAxisModel *axis);
      void StoreUndoState();
      void ScrollBarFollowsPosition(iAxisModel *axis, double position, double minimum);
      void NudgeScrollBar();
      // The latest start of the axis' window that still shows its last
      // records, in its units.
      static double LastWindowStartOf(iAxisModel *axis);
      // The last row the scrolling axis' window may start at in the rows
      // the record scale spans.
      std::uint32_t LastScrollRow() const;
      // The bar's end follows the scrolling axis' window width.
      void RefreshScrollEnd();
      // ... and a window that now passes the end comes back to it.
      void KeepWindowBeforeEnd();
      void EndKey(bool end);
      // The bar's range on the axis' time scale, or its record scale (the
      // divisor from the file, the range from range_lines), and the step
      // of the file's top row on it.
      std::int32_t TimeScale(iAxisModel *axis, double multiplier, iViewFile *file);
      std::int32_t RecordScale(iViewFile *file, std::uint32_t range_lines);
      std::int32_t TopRowRecordStep(iViewFile *file) const;
      void RefreshReadout();
      void PageKey(bool next);
      void UpdateScrollbar();
      std::size_t ColumnSelectionCount();
      static bool PlottableColumn(iViewSelection *selection);
      std::vector<iAxisModel *> Axes() const;

      iGraphFormView &FView;
      Chart::Chart &FChart;
      Chart::CursorTool &FCursor;
      Chart::ZoomPanTool &FZoom;

      bool FApplying = false;
      bool FCanClose = true;
      bool FKeyListening = true;
      bool FUseCommonAxes = true;
      bool FUseMouse = true;
      iGraphModel *FGraphModel = nullptr;
      TControlType FLastEdited = ctRecordComboBox;
      std::int32_t FScrollDivisor = 1;
      // The rows the record scale spans; set once a scale is.
      std::uint32_t FScrollLines = 0;
      bool FScrollScaleSet = false;
      double FLastCursorXValue = 0;
      bool FClosing = false;
      bool FZoomed = false;
      bool FPanned = false;
      TMessageSet FSubscribedMessages;

      TScrollBar FScrollBar;
      std::string FRecordText = "100";
      std::int64_t FPickerInterval = 0;
      std::vector<iAxisModel *> FAxisItems;
      std::int32_t FAxisItemIndex = -1;
      bool FAxisListVisible = false;
      std::vector<std::string> FStatusTexts;
      TGraphCommandState FCommands;
   };

   // The tops of the graph-width group's labels and fields, in the group's
   // pixels at a scale of 1: the time label, the time field, the records
   // label, the records field (and Apply beside it). A larger scale spreads
   // them for taller fields.
   struct TGraphWidthTops
   {
      int TimeLabel = 0, Interval = 0, RecordsLabel = 0, Records = 0, Apply = 0;
   };
   TGraphWidthTops GraphWidthTops(bool axis_list_visible, double scale = 1.0);
}

#endif
