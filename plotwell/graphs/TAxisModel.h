#ifndef PLOTWELL_GRAPHS_TAXISMODEL_H
#define PLOTWELL_GRAPHS_TAXISMODEL_H

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Plotwell
{
   class TSeriesEnvelope;
   // The model of one horizontal axis of a line graph: its files, its window
   // and how the window moves, the line series of the column selections on
   // it (filled window by window; a scroll reads only the rows that enter
   // the window) and the common value axes its selections may share.
   // Positions are rows on a record axis and date-times in days on a time
   // axis. Made by the line-graph model, freed by Release. GUI thread only.
   class TAxisModel: public TStaticInterfacedObject, public iAxisModel
   {
   public:
      // A block delete is one call however many points go.
      struct TDeleteCounts
      {
         std::size_t blocks = 0;
         std::size_t single = 0;
      };

      TAxisModel();
      ~TAxisModel() override;
      TAxisModel(TAxisModel const &) = delete;
      TAxisModel &operator=(TAxisModel const &) = delete;

      // iObserver: 181 to 184, 188 to 190, 193, 194, 207, 215 and 216.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      iViewFile *GetViewFile(std::int32_t index) override;
      void PutViewFile(std::int32_t index, iViewFile *file) override;
      Chart::Axis *GetAxis() override { return FAxis; }
      void SetAxis(Chart::Axis *axis) override { FAxis = axis; }
      TScrollBar *GetScrollbar() override { return FScrollbar; }
      void SetScrollbar(TScrollBar *bar) override;
      void Scroll(double position) override;
      void MoveTo(double position, double interval) override;
      void AxisScroll(std::int32_t row) override;
      void AxisScroll(double position) override;
      void ScrollbarScroll(std::int32_t bar_position) override;
      iGraphModel *GetGraphModel() override { return FGraphModel; }
      void SetGraphModel(iGraphModel *model) override;
      void SelectionAdded(iViewSelection *selection) override;
      double GetFloatMaximum() override { return FMaximum; }
      double GetFloatMinimum() override { return FMinimum; }
      double GetFloatPosition() override { return FPosition; }
      void SetFloatMaximum(double value) override;
      void SetFloatMinimum(double value) override;
      void SetFloatPosition(double value) override { FPosition = value; }
      TViewAxisType GetAxisType() override { return FAxisType; }
      TIndexType GetIndexType() override { return FIndexType; }
      void SetAxisType(TViewAxisType value) override;
      void SetIndexType(TIndexType value) override;
      void RefreshSeries() override;
      void ResetAxisFormat() override;
      std::int64_t GetQelGraphInterval() override { return FGraphInterval; }
      std::uint32_t GetGraphNumberOfRecords() override { return FGraphNumberOfRecords; }
      double GetGraphInterval() override;
      void SetGraphInterval(double days) override;
      void SetQelGraphInterval(std::int64_t nanoseconds) override;
      void SetGraphNumberOfRecords(std::uint32_t count) override;
      void AddViewFile(iViewFile *file) override;
      void ResizeAxis(bool all_selections) override;
      double RowToPosition(iViewSelection *selection, std::uint32_t row) override;
      double RowToPosition(iViewFile *file, std::uint32_t row) override;
      std::uint32_t PositionToRow(iViewSelection *selection, double position) override;
      std::int32_t PositionToRow(iViewFile *file, double position) override;
      void SetAxisMinMax(double minimum, double maximum) override;
      bool GetScrollLock() override { return FScrollLock; }
      void SetControllingViewFile(iViewFile *file) override;
      iViewFile *GetControllingViewFile() override { return FControllingViewFile; }
      void SetScrollLock(bool value) override { FScrollLock = value; }
      bool ViewFileRepresented(iViewFile *file) override;
      std::string GetName() override { return FName; }
      void MoveToSelectionExtents() override;
      void NextPage() override;
      void LastPage() override;
      void SetName(std::string const &value) override { FName = value; }
      void Reset() override;
      void Cleanup() override;
      void Release() override { delete this; }
      void SelectAxis() override;
      void SetSeriesType(TSeriesType value) override;
      void SetLineOption(TLineOption value) override;
      void UpdateSeriesTitles() override;
      std::int32_t NumberOfRecordsInInterval(double interval) override;
      double GetBeginOffset() override { return FBeginOffset; }
      void SetBeginOffset(double value) override { FBeginOffset = value; }
      std::int32_t GetRowPosition() override;
      void SetRowPosition(std::uint32_t row) override;
      TSeriesType GetSeriesType() override { return FSeriesType; }
      bool GetCommonAxes() override { return FCommonAxes; }
      std::int32_t GetViewfileCount() override { return static_cast<std::int32_t>(FViewFiles.size()); }
      void SetCommonAxes(bool value) override;
      void SetDrawAllPointsNextTime(bool value) override;
      void CalculateScrollingRange(iViewSelection *selection, std::uint32_t &start_row, std::uint32_t &stop_row,
         double &start_position, double &stop_position) override;
      std::int64_t GetStoredInterval() override { return FStoredInterval; }
      double GetStoredMaximum() override { return FStoredMaximum; }
      double GetStoredMinimum() override { return FStoredMinimum; }
      std::uint32_t GetStoredNumberOfRecords() override { return FStoredNumberOfRecords; }
      long double GetStoredPosition() override { return FStoredPosition; }
      void SetStoredInterval(std::int64_t value) override { FStoredInterval = value; }
      void SetStoredMaximum(double value) override { FStoredMaximum = value; }
      void SetStoredMinimum(double value) override { FStoredMinimum = value; }
      void SetStoredNumberOfRecords(std::uint32_t value) override { FStoredNumberOfRecords = value; }
      void SetStoredPosition(long double value) override { FStoredPosition = value; }
      bool GetIgnoreGridScroll() override { return FIgnoreGridScroll; }
      void SetIgnoreGridScroll(bool value) override { FIgnoreGridScroll = value; }
      bool GetRestoreGraphWidthOnScroll() override { return FRestoreGraphWidthOnScroll; }
      void SetRestoreGraphWidthOnScroll(bool value) override { FRestoreGraphWidthOnScroll = value; }
      bool GetStoredVisible() override { return FStoredVisible; }
      void SetStoredVisible(bool value) override { FStoredVisible = value; }
      double GetScrollingMultiplier() override { return FScrollingMultiplier; }
      void SetScrollingMultiplier(double value) override { FScrollingMultiplier = value; }

      // Outside the interface.
      void SelectionChanged(iViewSelection *selection);
      void SelectionResized(iViewSelection *selection);
      void SelectionRemoved(iViewSelection *selection);
      // The full rebuild of one series for rows start to stop.
      void AddAllPoints(std::int32_t column, iViewSelection *selection, std::uint32_t start_row, std::uint32_t stop_row,
         Chart::Series &series);
      void SetVerticalAxisLabelFormat();
      void UseSelectionAxis(iViewSelection *selection);
      Chart::Axis *GetCommonLeftAxis() const noexcept { return FVerticalAxis; }
      Chart::Axis *GetCommonRightAxis() const noexcept { return FRightVerticalAxis; }
      // A closing file leaves the axis; file 0 controls it then, if there is one.
      void ForgetViewFile(iViewFile *file);
      // Takes the common value axes off the chart and forgets them.
      void RemoveCommonAxes() { ForgetCommonAxes(); }
      bool GetMoved() const noexcept { return FMoved; }
      bool GetDrawAllPointsNextTime() const noexcept { return FDrawAllPointsNextTime; }
      // What scrolls deleted, for those who watch the cost of scrolling.
      TDeleteCounts const &GetDeleteCounts() const noexcept { return FDeleteCounts; }

      // The pixel columns a series is drawn in; 0 while its chart has no size.
      static std::uint32_t EnvelopeColumns(Chart::Series const &series);
      // Whether the series holds the envelope of its window's rows (the
      // first, lowest, highest and last value of each pixel column's rows)
      // rather than every row: what reads values reads the records then.
      static bool IsEnvelope(Chart::Series const &series);
      // The columns its envelope was made for; 0 for a series of rows.
      static std::uint32_t EnvelopeColumnsOf(Chart::Series const &series);

      // A value axis adjusts its range and takes exponent labels when its
      // larger end lies below 0.0001 or above 999999999.
      static void SetValueLabelFormat(Chart::Axis &axis);
      // The labels of a window longer than six hours: the date part of the
      // process-wide short date format, then " hh:mm" (just "hh:mm" when it
      // holds no date); a time in that format is left out, so that a label
      // shows one time.
      static std::string DateLabelFormat(std::string const &short_date_format);

   private:
      enum class TLoad : std::uint8_t;
      struct TLoadResult;

      double Interval() { return GetGraphInterval(); }
      // The latest window start that still shows the extent's end.
      double LastWindowPosition();
      iViewFile *File0() const { return FViewFiles.empty() ? nullptr : FViewFiles.front().get(); }
      Chart::Chart *GraphChart() const;
      bool OnThisAxis(iViewSelection *selection) const;
      void GetSelectionMaxMin(iViewSelection *selection, double &maximum, double &minimum);
      void UpdateMultiplier();
      void ApplyIntervalLabels(double days);
      void NotifyGraph(std::uint32_t message, TObserverTag tag);
      // First and last row a record-number axis shows of file (its position
      // taken to 0 when below).
      std::pair<std::uint32_t, std::uint32_t> RecordAxisRows(iViewFile &file);
      // Adds the points of rows first to last by the rules of the operation.
      TLoadResult LoadRows(TLoad operation, iViewSelection *selection, Chart::Series &series, std::uint32_t first,
         std::uint32_t last);
      // The window's envelope: one pass over the column, at most four points
      // a column; the columns it shares with before (of a window of as many
      // rows) are taken, not read.
      TLoadResult LoadEnvelope(TLoad operation, iViewSelection *selection, Chart::Series &series, std::uint32_t first,
         std::uint32_t last, std::uint32_t columns, TSeriesEnvelope const *before);
      void ScrollSeries(iViewSelection *selection, Chart::Series &series, bool backwards, double &stop_position,
         std::uint32_t &start_row);
      void DeleteBlock(Chart::Series &series, std::size_t start, std::size_t count);
      void SetAligned(Chart::Series const &series, bool aligned);
      bool IsAligned(Chart::Series const &series) const;
      void DelayedMoveToSelectionExtents();
      // After a series is drawn: an envelope of another width is made anew,
      // from a timer, for the width it is drawn at now.
      void EnvelopeDrawn(Chart::Series const &series);
      void RefineEnvelopes();
      // Takes the selection's series off its chart.
      void DropSeries(iViewSelection *selection);
      void CreateCommonAxes(iViewSelection *selection);
      void ForgetCommonAxes();

      std::string FName;
      std::vector<IntfPtr<iViewFile>> FViewFiles;
      iViewFile *FControllingViewFile = nullptr;
      iGraphModel *FGraphModel = nullptr;
      Chart::Axis *FAxis = nullptr;
      TScrollBar *FScrollbar = nullptr;
      bool FDrawAllPointsNextTime = false;
      double FPosition = 0;
      double FMaximum = 0;
      double FMinimum = 0;
      std::int64_t FGraphInterval = 3600000;
      TIndexType FIndexType = itDateTime;
      TViewAxisType FAxisType = atDateTimeAxis;
      std::uint32_t FGraphNumberOfRecords = 1000;
      bool FMoved = false;
      bool FScrollLock = false;
      TSeriesType FSeriesType = stLine;
      bool FIgnoreGridScroll = false;
      double FBeginOffset = 0;
      bool FCommonAxes = false;
      Chart::Axis *FVerticalAxis = nullptr;
      Chart::Axis *FRightVerticalAxis = nullptr;
      bool FRestoreGraphWidthOnScroll = false;
      double FScrollingMultiplier = 0;
      std::int64_t FStoredInterval = 0;
      double FStoredMaximum = 0;
      double FStoredMinimum = 0;
      long double FStoredPosition = 0;
      std::uint32_t FStoredNumberOfRecords = 0;
      bool FStoredVisible = false;
      TDeleteCounts FDeleteCounts;
      // While a scroll loads a window anew: an envelope keeps what it can.
      bool FKeepEnvelopeColumns = false;
   };
}

#endif
