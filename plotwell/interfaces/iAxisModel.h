#ifndef PLOTWELL_INTERFACES_IAXISMODEL_H
#define PLOTWELL_INTERFACES_IAXISMODEL_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/runtime/iObserver.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   class iGraphModel;
   class iViewFile;
   class iViewSelection;

   // The model of one horizontal axis of a line graph: the files it shows
   // (file 0 converts rows and positions), its window (a position and a
   // width in time or records) and how the window moves. Positions are row
   // numbers on a record axis and date-times in days on a time axis; widths
   // in nanoseconds are the file's date-time unit. The operations stand in
   // their interface order. GUI thread only.
   class iAxisModel: public virtual iObserver
   {
   public:
      virtual iViewFile *GetViewFile(std::int32_t index) = 0;
      virtual void PutViewFile(std::int32_t index, iViewFile *file) = 0;
      virtual Chart::Axis *GetAxis() = 0;
      virtual void SetAxis(Chart::Axis *axis) = 0;
      virtual TScrollBar *GetScrollbar() = 0;
      virtual void SetScrollbar(TScrollBar *bar) = 0;
      virtual void Scroll(double position) = 0;
      // Interval in days.
      virtual void MoveTo(double position, double interval) = 0;
      virtual void AxisScroll(std::int32_t row) = 0;
      virtual void AxisScroll(double position) = 0;
      virtual void ScrollbarScroll(std::int32_t bar_position) = 0;
      virtual iGraphModel *GetGraphModel() = 0;
      virtual void SetGraphModel(iGraphModel *model) = 0;
      virtual void SelectionAdded(iViewSelection *selection) = 0;
      virtual double GetFloatMaximum() = 0;
      virtual double GetFloatMinimum() = 0;
      virtual double GetFloatPosition() = 0;
      virtual void SetFloatMaximum(double value) = 0;
      virtual void SetFloatMinimum(double value) = 0;
      virtual void SetFloatPosition(double value) = 0;
      virtual TViewAxisType GetAxisType() = 0;
      virtual TIndexType GetIndexType() = 0;
      virtual void SetAxisType(TViewAxisType value) = 0;
      virtual void SetIndexType(TIndexType value) = 0;
      virtual void RefreshSeries() = 0;
      virtual void ResetAxisFormat() = 0;
      virtual std::int64_t GetQelGraphInterval() = 0;
      virtual std::uint32_t GetGraphNumberOfRecords() = 0;
      // Days.
      virtual double GetGraphInterval() = 0;
      virtual void SetGraphInterval(double days) = 0;
      virtual void SetQelGraphInterval(std::int64_t nanoseconds) = 0;
      virtual void SetGraphNumberOfRecords(std::uint32_t count) = 0;
      virtual void AddViewFile(iViewFile *file) = 0;
      virtual void ResizeAxis(bool all_selections) = 0;
      virtual double RowToPosition(iViewSelection *selection, std::uint32_t row) = 0;
      virtual double RowToPosition(iViewFile *file, std::uint32_t row) = 0;
      virtual std::uint32_t PositionToRow(iViewSelection *selection, double position) = 0;
      // No lower bound on a record axis: 0.4 is row 0.
      virtual std::int32_t PositionToRow(iViewFile *file, double position) = 0;
      virtual void SetAxisMinMax(double minimum, double maximum) = 0;
      virtual bool GetScrollLock() = 0;
      virtual void SetControllingViewFile(iViewFile *file) = 0;
      virtual iViewFile *GetControllingViewFile() = 0;
      virtual void SetScrollLock(bool value) = 0;
      virtual bool ViewFileRepresented(iViewFile *file) = 0;
      virtual std::string GetName() = 0;
      virtual void MoveToSelectionExtents() = 0;
      virtual void NextPage() = 0;
      virtual void LastPage() = 0;
      virtual void SetName(std::string const &value) = 0;
      virtual void Reset() = 0;
      virtual void Cleanup() = 0;
      // Frees the model.
      virtual void Release() = 0;
      virtual void SelectAxis() = 0;
      virtual void SetSeriesType(TSeriesType value) = 0;
      virtual void SetLineOption(TLineOption value) = 0;
      virtual void UpdateSeriesTitles() = 0;
      // Interval in days.
      virtual std::int32_t NumberOfRecordsInInterval(double interval) = 0;
      virtual double GetBeginOffset() = 0;
      virtual void SetBeginOffset(double value) = 0;
      virtual std::int32_t GetRowPosition() = 0;
      virtual void SetRowPosition(std::uint32_t row) = 0;
      virtual TSeriesType GetSeriesType() = 0;
      virtual bool GetCommonAxes() = 0;
      virtual std::int32_t GetViewfileCount() = 0;
      virtual void SetCommonAxes(bool value) = 0;
      virtual void SetDrawAllPointsNextTime(bool value) = 0;
      // The rows a series must hold for a window start; all four in and out.
      virtual void CalculateScrollingRange(iViewSelection *selection, std::uint32_t &start_row,
         std::uint32_t &stop_row, double &start_position, double &stop_position) = 0;
      virtual std::int64_t GetStoredInterval() = 0;
      virtual double GetStoredMaximum() = 0;
      virtual double GetStoredMinimum() = 0;
      virtual std::uint32_t GetStoredNumberOfRecords() = 0;
      virtual long double GetStoredPosition() = 0;
      virtual void SetStoredInterval(std::int64_t value) = 0;
      virtual void SetStoredMaximum(double value) = 0;
      virtual void SetStoredMinimum(double value) = 0;
      virtual void SetStoredNumberOfRecords(std::uint32_t value) = 0;
      virtual void SetStoredPosition(long double value) = 0;
      virtual bool GetIgnoreGridScroll() = 0;
      virtual void SetIgnoreGridScroll(bool value) = 0;
      virtual bool GetRestoreGraphWidthOnScroll() = 0;
      virtual void SetRestoreGraphWidthOnScroll(bool value) = 0;
      virtual bool GetStoredVisible() = 0;
      virtual void SetStoredVisible(bool value) = 0;
      virtual double GetScrollingMultiplier() = 0;
      virtual void SetScrollingMultiplier(double value) = 0;

   protected:
      ~iAxisModel() = default;
   };
}

#endif
