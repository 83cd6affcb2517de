#ifndef PLOTWELL_INTERFACES_IVIEWSELECTION_H
#define PLOTWELL_INTERFACES_IVIEWSELECTION_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/TProcessFieldInfo.h"
#include "plotwell/runtime/IInterface.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   class iAxisModel;
   class iSelectionHolder;
   class iSelectionStatistics;
   class iViewFile;

   // A range of rows and columns of one open file with the way its trace is
   // drawn and the chart objects that show it. Rows are the file's (from 1);
   // a stop row of 2147483647 means the end of the file. A selection sends
   // no messages: its holder announces its changes. The operations stand in
   // their interface order. GUI thread only.
   class iViewSelection: public virtual IInterface
   {
   public:
      virtual std::int32_t GetColumnIndex() = 0;
      virtual TColor GetSeriesColor() = 0;
      virtual std::uint32_t GetStartRow() = 0;
      // Lowers the stored stop row to the file's line count for good first.
      virtual std::uint32_t GetStopRow() = 0;
      // The file it belongs to; none when it has none.
      virtual iViewFile *GetViewFile() = 0;
      virtual void SetColumnIndex(std::int32_t value) = 0;
      // Also recolours the title, labels and line of the trace's axis.
      virtual void SetSeriesColor(TColor value) = 0;
      virtual void SetStartRow(std::uint32_t value) = 0;
      virtual void SetStopRow(std::uint32_t value) = 0;
      virtual std::uint32_t GetStartColumn() = 0;
      // Renames the selection after the column when the file has it.
      virtual void SetStartColumn(std::uint32_t value) = 0;
      virtual std::uint32_t GetStopColumn() = 0;
      virtual void SetStopColumn(std::uint32_t value) = 0;
      // Renames the selection after the start column.
      virtual void SetViewFile(iViewFile *file) = 0;
      virtual double GetFirstPositionDisplayed() = 0;
      virtual double GetLastPositionDisplayed() = 0;
      virtual Chart::Series *GetSeries() = 0;
      // Pushes every drawing setting onto the series.
      virtual void SetSeries(Chart::Series *series) = 0;
      virtual void SetFirstPositionDisplayed(double value) = 0;
      virtual void SetLastPositionDisplayed(double value) = 0;
      virtual std::uint32_t GetFirstRowDisplayed() = 0;
      virtual std::uint32_t GetLastRowDisplayed() = 0;
      virtual void SetFirstRowDisplayed(std::uint32_t value) = 0;
      virtual void SetLastRowDisplayed(std::uint32_t value) = 0;
      virtual IntfPtr<iSelectionStatistics> GetSelectionStatistics() = 0;
      virtual Chart::Axis *GetAxis() = 0;
      virtual void SetAxis(Chart::Axis *axis) = 0;
      virtual iAxisModel *GetAxisModel() = 0;
      virtual void SetAxisModel(iAxisModel *model) = 0;
      virtual bool GetAutomatic() = 0;
      virtual void SetAutomatic(bool value) = 0;
      virtual bool GetCustomAxis() = 0;
      // Makes or frees the selection's own vertical axis.
      virtual void SetCustomAxis(bool value) = 0;
      virtual bool GetColorEachPoint() = 0;
      virtual void SetColorEachPoint(bool value) = 0;
      virtual Chart::Chart *GetChart() = 0;
      virtual void SetChart(Chart::Chart *chart) = 0;
      virtual TColor GetMarkColor() = 0;
      virtual std::int32_t GetMarksDrawEvery() = 0;
      virtual bool GetMarksRoundFrame() = 0;
      virtual bool GetMarksTransparent() = 0;
      virtual bool GetShowMarks() = 0;
      virtual void SetMarkColor(TColor value) = 0;
      virtual void SetMarksDrawEvery(std::int32_t value) = 0;
      virtual void SetMarksRoundFrame(bool value) = 0;
      virtual void SetMarksTransparent(bool value) = 0;
      virtual void SetShowMarks(bool value) = 0;
      virtual TSeriesMarksStyle GetMarksStyle() = 0;
      // Stored only: the series sees it at the next SetSeries.
      virtual void SetMarksStyle(TSeriesMarksStyle value) = 0;
      virtual std::int32_t GetRowIndex() = 0;
      virtual void SetRowIndex(std::int32_t value) = 0;
      virtual TSelectionType GetSelectionType() = 0;
      virtual void SetSelectionType(TSelectionType value) = 0;
      virtual iProcessFieldInfo *GetProcessInfo() = 0;
      virtual void SetProcessInfo(iProcessFieldInfo *info) = 0;
      virtual TSeriesList *GetSeriesList() = 0;
      // Replaces the reference only; the list the selection made stays its own.
      virtual void SetSeriesList(TSeriesList *list) = 0;
      virtual Chart::Axis *GetSecondaryAxis() = 0;
      virtual void SetSecondaryAxis(Chart::Axis *axis) = 0;
      virtual double GetCursorValue() = 0;
      virtual void SetCursorValue(double value) = 0;
      virtual std::int32_t GetCursorRow() = 0;
      virtual void SetCursorRow(std::int32_t value) = 0;
      // The cells as tab-separated lines, each ended by CR LF.
      virtual void CopyToClipboard() = 0;
      // A shared axis of the graph; none: the selection's own again.
      virtual void UseAxis(Chart::Axis *axis) = 0;
      virtual Chart::Axis *GetStoredAxis() = 0;
      virtual bool GetTemporary() = 0;
      virtual void SetTemporary(bool value) = 0;
      virtual bool GetColorEachRow() = 0;
      virtual void SetColorEachRow(bool value) = 0;
      // Range and drawing settings of another selection, which then no
      // longer gives its colour back.
      virtual void CopySettingsFrom(iViewSelection *source) = 0;
      virtual bool GetRecycleColor() = 0;
      virtual void SetRecycleColor(bool value) = 0;
      // Frees the selection.
      virtual void Release() = 0;
      virtual TSeriesPointerStyle GetSymbolStyle() = 0;
      // Stored only: the graph models apply it.
      virtual void SetSymbolStyle(TSeriesPointerStyle value) = 0;
      virtual Chart::Series *GetSecondarySeries() = 0;
      // Pushes the marks settings onto it.
      virtual void SetSecondarySeries(Chart::Series *series) = 0;
      virtual std::int32_t GetLineWidth() = 0;
      virtual void SetLineWidth(std::int32_t value) = 0;
      virtual TPenStyle GetPenStyle() = 0;
      virtual void SetPenStyle(TPenStyle value) = 0;
      virtual std::string GetName() = 0;
      virtual void SetName(std::string const &value) = 0;
      virtual bool GetVisible() = 0;
      // Shows or hides the series and its axes.
      virtual void SetVisible(bool value) = 0;
      virtual bool GetDrawAllPointsNextTime() = 0;
      virtual void SetDrawAllPointsNextTime(bool value) = 0;
      virtual TProcessType GetProcessType() = 0;
      virtual void SetProcessType(TProcessType value) = 0;
      virtual bool GetWasVisible() = 0;
      virtual void SetWasVisible(bool value) = 0;
      virtual bool GetStoredAxisVisible() = 0;
      virtual void SetStoredAxisVisible(bool value) = 0;
      virtual bool GetUseRightAxis() = 0;
      // Lets the axis model place the selection on the left or right axis again.
      virtual void SetUseRightAxis(bool value) = 0;
      virtual iSelectionHolder *GetOwner() = 0;
      virtual void SetOwner(iSelectionHolder *owner) = 0;

   protected:
      ~iViewSelection() = default;
   };
}

#endif
