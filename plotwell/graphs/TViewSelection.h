/*
 * Keeps the whole state of one plotted selection: its file, its row and column range, its drawing
 * settings, and the chart objects that show it. Setters with an inline body store the value and do
 * nothing more, so a series already attached is not touched by them. The series, axes, chart, axis
 * model, file and owner are raw pointers that start as null, and callers must expect null until
 * they are set. Process information and statistics are held through IntfPtr and go with the
 * selection.
 */
#ifndef PLOTWELL_GRAPHS_TVIEWSELECTION_H
#define PLOTWELL_GRAPHS_TVIEWSELECTION_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include <memory>
#include <string>

namespace Plotwell
{
   // The one selection class. It keeps the range and the drawing settings,
   // pushes each setting onto its series as the series comes or the setting
   // changes, and owns the vertical axis it makes for itself. File, owner
   // and axis model are references it does not hold: their owners outlive
   // it or let go first. The chart, its series and its axes must outlive
   // the selection's use of them (the graph window releases its model
   // before its chart goes). Freed by Release, never by a count. GUI thread
   // only.
   class TViewSelection: public TStaticInterfacedObject, public iViewSelection
   {
   public:
      // The largest signed 32-bit value, kept in an unsigned constant, so it stays positive when a
      // row number is converted to std::int32_t.
      static constexpr std::uint32_t ToEndOfFile = 2147483647;

      TViewSelection();
      // Reached through Release. After the destructor body the members go in reverse order of
      // declaration, so FStatistics is let go before FProcessInfo, and FOwnSeriesList after both.
      ~TViewSelection() override;
      // A copy would carry the same raw axis pointers, and two selections would then count one
      // axis as theirs to free. CopySettingsFrom is the way to carry settings over to another
      // selection.
      TViewSelection(TViewSelection const &) = delete;
      TViewSelection &operator=(TViewSelection const &) = delete;

      std::int32_t GetColumnIndex() override { return FColumnIndex; }
      TColor GetSeriesColor() override { return FSeriesColor; }
      std::uint32_t GetStartRow() override { return FStartRow; }
      // The other range getters read their field directly and this one does not, so do not count
      // on getting back the exact value given to SetStopRow.
      std::uint32_t GetStopRow() override;
      iViewFile *GetViewFile() override { return FViewFile; }
      void SetColumnIndex(std::int32_t value) override { FColumnIndex = value; }
      void SetSeriesColor(TColor value) override;
      void SetStartRow(std::uint32_t value) override { FStartRow = value; }
      void SetStopRow(std::uint32_t value) override { FStopRow = value; }
      std::uint32_t GetStartColumn() override { return FStartColumn; }
      void SetStartColumn(std::uint32_t value) override;
      std::uint32_t GetStopColumn() override { return FStopColumn; }
      void SetStopColumn(std::uint32_t value) override { FStopColumn = value; }
      void SetViewFile(iViewFile *file) override;
      double GetFirstPositionDisplayed() override { return FFirstPositionDisplayed; }
      double GetLastPositionDisplayed() override { return FLastPositionDisplayed; }
      Chart::Series *GetSeries() override { return FSeries; }
      void SetSeries(Chart::Series *series) override;
      // The displayed positions and the displayed rows are four separate values. No setter checks
      // that first is at or below last or brings the other pair into line, so a caller that moves
      // the view has to set each value it relies on.
      void SetFirstPositionDisplayed(double value) override { FFirstPositionDisplayed = value; }
      void SetLastPositionDisplayed(double value) override { FLastPositionDisplayed = value; }
      std::uint32_t GetFirstRowDisplayed() override { return FFirstRowDisplayed; }
      std::uint32_t GetLastRowDisplayed() override { return FLastRowDisplayed; }
      void SetFirstRowDisplayed(std::uint32_t value) override { FFirstRowDisplayed = value; }
      void SetLastRowDisplayed(std::uint32_t value) override { FLastRowDisplayed = value; }
      // Made on the first request while the selection has an axis model;
      // none before.
      IntfPtr<iSelectionStatistics> GetSelectionStatistics() override;
      Chart::Axis *GetAxis() override { return FAxis; }
      // Records the pointer only: the series is not moved to the axis here, and the axis held
      // before is neither freed nor hidden.
      void SetAxis(Chart::Axis *axis) override { FAxis = axis; }
      iAxisModel *GetAxisModel() override { return FAxisModel; }
      // The statistics made for the old axis model go with it.
      void SetAxisModel(iAxisModel *model) override;
      bool GetAutomatic() override { return FAutomatic; }
      void SetAutomatic(bool value) override { FAutomatic = value; }
      bool GetCustomAxis() override { return FCustomAxis; }
      void SetCustomAxis(bool value) override;
      bool GetColorEachPoint() override { return FColorEachPoint; }
      void SetColorEachPoint(bool value) override;
      Chart::Chart *GetChart() override { return FChart; }
      void SetChart(Chart::Chart *chart) override { FChart = chart; }
      TColor GetMarkColor() override { return FMarkColor; }
      std::int32_t GetMarksDrawEvery() override { return FMarksDrawEvery; }
      bool GetMarksRoundFrame() override { return FMarksRoundframe; }
      bool GetMarksTransparent() override { return FMarksTransparent; }
      bool GetShowMarks() override { return FShowMarks; }
      void SetMarkColor(TColor value) override;
      void SetMarksDrawEvery(std::int32_t value) override;
      void SetMarksRoundFrame(bool value) override;
      void SetMarksTransparent(bool value) override;
      void SetShowMarks(bool value) override;
      TSeriesMarksStyle GetMarksStyle() override { return FMarksStyle; }
      void SetMarksStyle(TSeriesMarksStyle value) override { FMarksStyle = value; }
      std::int32_t GetRowIndex() override { return FRowIndex; }
      void SetRowIndex(std::int32_t value) override { FRowIndex = value; }
      TSelectionType GetSelectionType() override { return FSelectionType; }
      void SetSelectionType(TSelectionType value) override { FSelectionType = value; }
      // The pointer is borrowed from FProcessInfo. A later SetProcessInfo or the end of the
      // selection can make it invalid, so do not keep it beyond either.
      iProcessFieldInfo *GetProcessInfo() override { return FProcessInfo.get(); }
      void SetProcessInfo(iProcessFieldInfo *info) override { FProcessInfo = info; }
      TSeriesList *GetSeriesList() override { return FSeriesList; }
      // Only the pointer in use changes. A list held by FOwnSeriesList is not freed by this call,
      // so the selection's own list can outlive its use.
      void SetSeriesList(TSeriesList *list) override { FSeriesList = list; }
      Chart::Axis *GetSecondaryAxis() override { return FSecondaryAxis; }
      void SetSecondaryAxis(Chart::Axis *axis) override { FSecondaryAxis = axis; }
      double GetCursorValue() override { return FCursorValue; }
      void SetCursorValue(double value) override { FCursorValue = value; }
      std::int32_t GetCursorRow() override { return FCursorRow; }
      void SetCursorRow(std::int32_t value) override { FCursorRow = value; }
      // Through TextClipboard(); nothing without a file.
      void CopyToClipboard() override;
      void UseAxis(Chart::Axis *axis) override;
      // There is no setter to match: FStoredAxis is private, and only the selection's own methods
      // can change it.
      Chart::Axis *GetStoredAxis() override { return FStoredAxis; }
      bool GetTemporary() override { return FTemporary; }
      void SetTemporary(bool value) override { FTemporary = value; }
      bool GetColorEachRow() override { return FColorEachRow; }
      void SetColorEachRow(bool value) override { FColorEachRow = value; }
      void CopySettingsFrom(iViewSelection *source) override;
      bool GetRecycleColor() override { return FRecycleColor; }
      void SetRecycleColor(bool value) override { FRecycleColor = value; }
      // The object must have been created with new, and neither it nor a pointer borrowed from it
      // may be used after this call. A second Release would delete it twice.
      void Release() override { delete this; }
      TSeriesPointerStyle GetSymbolStyle() override { return FSymbolStyle; }
      void SetSymbolStyle(TSeriesPointerStyle value) override { FSymbolStyle = value; }
      Chart::Series *GetSecondarySeries() override { return FSecondarySeries; }
      void SetSecondarySeries(Chart::Series *series) override;
      std::int32_t GetLineWidth() override { return FLineWidth; }
      void SetLineWidth(std::int32_t value) override;
      TPenStyle GetPenStyle() override { return FPenStyle; }
      void SetPenStyle(TPenStyle value) override;
      std::string GetName() override { return FName; }
      void SetName(std::string const &value) override { FName = value; }
      bool GetVisible() override { return FVisible; }
      void SetVisible(bool value) override;
      // Reading the flag does not clear it, so code that acts on it must reset it through the
      // setter.
      bool GetDrawAllPointsNextTime() override { return FDrawAllPointsNextTime; }
      void SetDrawAllPointsNextTime(bool value) override { FDrawAllPointsNextTime = value; }
      TProcessType GetProcessType() override { return FProcessType; }
      void SetProcessType(TProcessType value) override { FProcessType = value; }
      bool GetWasVisible() override { return FWasVisible; }
      void SetWasVisible(bool value) override { FWasVisible = value; }
      bool GetStoredAxisVisible() override { return FStoredAxisVisible; }
      // Stores a remembered state only; the axis in FStoredAxis is not shown or hidden by it.
      void SetStoredAxisVisible(bool value) override { FStoredAxisVisible = value; }
      bool GetUseRightAxis() override { return FUseRightAxis; }
      void SetUseRightAxis(bool value) override;
      iSelectionHolder *GetOwner() override { return FOwner; }
      void SetOwner(iSelectionHolder *owner) override { FOwner = owner; }

   private:
      // Const because it changes the series passed in and not the selection. It takes a reference,
      // so the caller must rule out a null series first.
      void ApplyMarks(Chart::Series &series) const;
      // Statistics belong to the axis model they were made for, so they must be dropped when that
      // model changes; GetSelectionStatistics can then make new ones on request.
      void DropStatistics();
      // The axis members are raw pointers, so no member destructor frees the selection's own axis.
      // Each path that ends its use has to free it explicitly, and must leave axes that came from
      // outside alone.
      void FreeOwnAxis();

      iViewFile *FViewFile = nullptr;
      TSelectionType FSelectionType = stColumnSegment;
      // Signed, unlike FStartColumn and FStopColumn. Compared directly with one of those, a
      // negative index turns into a large unsigned number: -1 becomes 4294967295.
      std::int32_t FColumnIndex = 0;
      std::int32_t FRowIndex = 0;
      std::uint32_t FStartRow = 0;
      std::uint32_t FStopRow = 0;
      TColor FSeriesColor = 0;
      bool FColorEachPoint = true;
      std::uint32_t FStartColumn = 0;
      std::uint32_t FStopColumn = 0;
      double FFirstPositionDisplayed = 0;
      double FLastPositionDisplayed = 0;
      // The table text export reads this pair when the first selection in its list has no axis
      // model. Both values start at 0, and since the range includes its last row, that means row 0
      // alone and not an empty range.
      std::uint32_t FFirstRowDisplayed = 0;
      std::uint32_t FLastRowDisplayed = 0;
      std::string FName;
      bool FVisible = true;
      Chart::Series *FSeries = nullptr;
      Chart::Series *FSecondarySeries = nullptr;
      // The list it made is its own; one set from outside is only used.
      std::unique_ptr<TSeriesList> FOwnSeriesList;
      // The list in use, whether it is the selection's own or one set from outside. Read this one
      // and not FOwnSeriesList, which tells only what has to be freed.
      TSeriesList *FSeriesList = nullptr;
      TSeriesPointerStyle FSymbolStyle = psRectangle;
      TProcessType FProcessType = ptUnknown;
      bool FDrawAllPointsNextTime = true;
      bool FShowMarks = false;
      bool FMarksRoundframe = false;
      bool FMarksTransparent = false;
      std::int32_t FMarksDrawEvery = 5;
      TColor FMarkColor = Chart::clInfoBk;
      TSeriesMarksStyle FMarksStyle = smsValue;
      std::int32_t FLineWidth = 1;
      TPenStyle FPenStyle = psSolid;
      bool FCustomAxis = false;
      double FCursorValue = 0;
      std::int32_t FCursorRow = 0;
      Chart::Axis *FAxis = nullptr;
      Chart::Axis *FSecondaryAxis = nullptr;
      // Not owned. When the first selection of an exported list has a model, the export asks each
      // selection's model for its rows and leaves out a selection whose model is null.
      iAxisModel *FAxisModel = nullptr;
      bool FAutomatic = true;
      bool FWasVisible = false;
      bool FStoredAxisVisible = false;
      Chart::Chart *FChart = nullptr;
      IntfPtr<iProcessFieldInfo> FProcessInfo;
      IntfPtr<iSelectionStatistics> FStatistics;
      Chart::Axis *FStoredAxis = nullptr;
      bool FTemporary = false;
      bool FRecycleColor = true;
      bool FColorEachRow = false;
      bool FUseRightAxis = false;
      // A back reference that is not owned and may be null; the selection must not free it.
      iSelectionHolder *FOwner = nullptr;
   };
}

#endif
