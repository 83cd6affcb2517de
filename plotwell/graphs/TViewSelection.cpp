/*
 * Holds the settings of one selection of rows and columns in a view file and carries them over to
 * the chart series and axes that show it. Most setters store the value first and then pass it to
 * the series if there is one; SetSeries applies stored mark and line settings, so these may be set
 * before the series exists. FStoredAxis is the axis this object made and must remove, while FAxis
 * is the one in use, which may be the same or a shared one. Statistics are made on demand and
 * dropped when the axis model changes.
 */
#include "plotwell/graphs/TViewSelection.h"

#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/ChartStyles.h"
#include "plotwell/graphs/TSelectionStatistics.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/graphs/chart/Chart.h"

#include <utility>

namespace Plotwell
{
   namespace
   {
      void Recolor(Chart::Axis &axis, TColor color)
      {
         axis.Title.TitleFont.Color = color;
         axis.LabelsFont.Color = color;
         axis.AxisPen.Color = color;
      }

      void ShowAxis(Chart::Axis &axis, bool visible)
      {
         axis.Visible = visible;
         axis.Title.Visible = visible;
      }
   }

   // FSeriesList is read from FOwnSeriesList, so the owning member must be declared first in the
   // class: members are initialised in declaration order, not in the order written here.
   TViewSelection::TViewSelection():
      FOwnSeriesList(std::make_unique<TSeriesList>()),
      FSeriesList(FOwnSeriesList.get())
   {
   }

   // The statistics were made with a pointer to this selection, so they are detached while it is
   // still whole. Removing the own axis goes through its chart, which must therefore still exist
   // if such an axis was made.
   TViewSelection::~TViewSelection()
   {
      DropStatistics();
      FreeOwnAxis();
   }

   // Made on the first call and reused after that. Without an axis model the result is null, and a
   // later call tries again.
   IntfPtr<iSelectionStatistics> TViewSelection::GetSelectionStatistics()
   {
      if(!FStatistics && FAxisModel != nullptr)
         FStatistics = new TSelectionStatistics(this);
      return FStatistics;
   }

   void TViewSelection::SetAxisModel(iAxisModel *model)
   {
      // The old statistics go before the new model is stored; setting the same model again keeps
      // them.
      if(model != FAxisModel)
         DropStatistics();
      FAxisModel = model;
   }

   void TViewSelection::DropStatistics()
   {
      // It listens to the graph model of the axis it was made on.
      IntfPtr<iSelectionStatistics> const statistics = std::exchange(FStatistics, {});
      // Detached explicitly, since a caller may still hold the pointer it got from
      // GetSelectionStatistics. FStatistics is already empty by now, so a nested call would find
      // nothing to drop.
      if(auto *const own = dynamic_cast<TSelectionStatistics *>(statistics.get()))
         own->Detach();
   }

   std::uint32_t TViewSelection::GetStopRow()
   {
      // Lowered for good: a stop row past the end reads as the end from now on.
      if(FViewFile != nullptr && FViewFile->GetTotalLines() < FStopRow)
         FStopRow = FViewFile->GetTotalLines();
      return FStopRow;
   }

   // The main axis takes the colour for title, labels and line, the secondary one for its title
   // alone. With FCustomAxis set, only the own axis is considered: if none could be made, the
   // series' current axis keeps its colour.
   void TViewSelection::SetSeriesColor(TColor value)
   {
      FSeriesColor = value;
      if(FSeries != nullptr)
         if(Chart::Axis *const axis = FCustomAxis ? FStoredAxis : FSeries->CustomVertAxis())
            Recolor(*axis, value);
      if(FSecondarySeries != nullptr)
         if(Chart::Axis *const axis = FSecondaryAxis != nullptr ? FSecondaryAxis : FSecondarySeries->CustomVertAxis())
            axis->Title.TitleFont.Color = value;
   }

   void TViewSelection::SetStartColumn(std::uint32_t value)
   {
      FStartColumn = value;
      // The name follows the column only where the file has it; otherwise the previous name stays.
      if(FViewFile != nullptr && FViewFile->GetMaxColumns() >= value)
         FName = FViewFile->GetFieldName(static_cast<std::int32_t>(value));
   }

   void TViewSelection::SetViewFile(iViewFile *file)
   {
      FViewFile = file;
      // 2147483647 is the largest std::int32_t: a higher column would not fit the parameter of
      // GetFieldName, so the name is then left alone.
      if(file != nullptr && FStartColumn <= 2147483647u)
         FName = file->GetFieldName(static_cast<std::int32_t>(FStartColumn));
   }

   void TViewSelection::ApplyMarks(Chart::Series &series) const
   {
      series.Marks.Visible = FShowMarks;
      series.Marks.Shape = FMarksRoundframe ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
      series.Marks.Transparent = FMarksTransparent;
      series.Marks.DrawEvery = FMarksDrawEvery;
      series.Marks.Color = FMarkColor;
   }

   // Brings a newly attached series in line with the settings stored so far. Null only forgets the
   // old series and leaves its look as it is.
   void TViewSelection::SetSeries(Chart::Series *series)
   {
      FSeries = series;
      if(series == nullptr)
         return;
      ApplyMarks(*series);
      series->LinePen.Width = FLineWidth;
      ApplyPenStyle(series->LinePen, FPenStyle);
      series->Marks.Style = ChartMarksStyle(FMarksStyle);
   }

   // Takes the mark settings as they stand at this moment: the single mark setters below pass
   // later changes to FSeries alone. Line width and pen style are not applied here.
   void TViewSelection::SetSecondarySeries(Chart::Series *series)
   {
      FSecondarySeries = series;
      if(series != nullptr)
         ApplyMarks(*series);
   }

   void TViewSelection::SetShowMarks(bool value)
   {
      FShowMarks = value;
      if(FSeries != nullptr)
      {
         FSeries->Marks.Visible = value;
         FSeries->Marks.Clip = true;
      }
   }

   void TViewSelection::SetMarksRoundFrame(bool value)
   {
      FMarksRoundframe = value;
      if(FSeries != nullptr)
         FSeries->Marks.Shape = value ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
   }

   void TViewSelection::SetMarksTransparent(bool value)
   {
      FMarksTransparent = value;
      if(FSeries != nullptr)
         FSeries->Marks.Transparent = value;
   }

   void TViewSelection::SetMarksDrawEvery(std::int32_t value)
   {
      FMarksDrawEvery = value;
      if(FSeries != nullptr)
         FSeries->Marks.DrawEvery = value;
   }

   void TViewSelection::SetMarkColor(TColor value)
   {
      FMarkColor = value;
      if(FSeries != nullptr)
         FSeries->Marks.Color = value;
   }

   void TViewSelection::SetLineWidth(std::int32_t value)
   {
      FLineWidth = value;
      if(FSeries != nullptr)
         FSeries->LinePen.Width = value;
   }

   void TViewSelection::SetPenStyle(TPenStyle value)
   {
      FPenStyle = value;
      if(FSeries != nullptr)
         ApplyPenStyle(FSeries->LinePen, value);
   }

   void TViewSelection::SetColorEachPoint(bool value)
   {
      FColorEachPoint = value;
      if(FSeries == nullptr)
         return;
      // The flag is stored for any kind, but handed on only to series drawn as bars, histograms or
      // towers.
      Chart::SeriesKind const kind = FSeries->Kind();
      if(kind == Chart::SeriesKind::Bar || kind == Chart::SeriesKind::Histogram || kind == Chart::SeriesKind::Tower)
         FSeries->ColorEachPoint = value;
   }

   // Gives the series a vertical axis of its own, or takes it away again. The flag is stored even
   // when no axis can be made, so FStoredAxis, not FCustomAxis, tells whether one exists. The new
   // axis takes title and colour from the series and starts hidden; SetVisible shows it.
   void TViewSelection::SetCustomAxis(bool value)
   {
      FCustomAxis = value;
      if(value)
      {
         // One own axis at a time; the series and the axis must share the chart.
         if(FStoredAxis != nullptr || FSeries == nullptr || FChart == nullptr || &FSeries->ParentChart() != FChart)
            return;
         Chart::Axis &axis = FChart->AddCustomAxis(false);
         axis.OtherSide = false;
         axis.Title.Text = FSeries->Title.Get();
         axis.Title.Angle = 90;
         Recolor(axis, FSeries->Color);
         FSeries->SetCustomVertAxis(&axis);
         axis.Visible = false;
         FAxis = &axis;
         FStoredAxis = &axis;
         axis.LabelStyle = Chart::AxisLabelStyle::Auto;
         return;
      }
      if(FStoredAxis == nullptr)
         return;
      // The series lets go of the axis before FreeOwnAxis removes it from the chart, so it is not
      // left pointing at a removed axis.
      if(FSeries != nullptr)
         FSeries->SetCustomVertAxis(nullptr);
      FStoredAxis->Visible = false;
      FreeOwnAxis();
      FAxis = nullptr;
   }

   void TViewSelection::FreeOwnAxis()
   {
      // Only the axis it made: a shared axis of the graph stays for the others.
      Chart::Axis *const axis = std::exchange(FStoredAxis, nullptr);
      if(axis == nullptr)
         return;
      // FAxis may be the very axis about to go, so it is cleared first and neither member refers
      // to it afterwards.
      if(FAxis == axis)
         FAxis = nullptr;
      // The chart is asked of the axis itself, so this works whatever FChart holds by now.
      axis->ParentChart().RemoveCustomAxis(*axis);
   }

   // Null means back to the own axis, or to none if there is none, in which case the series'
   // custom axis is cleared. FAxis is stored in any case, but the series gets it only if its own
   // chart owns that axis.
   void TViewSelection::UseAxis(Chart::Axis *axis)
   {
      FAxis = axis != nullptr ? axis : FStoredAxis;
      if(FSeries != nullptr && (FAxis == nullptr || FSeries->ParentChart().OwnsAxis(*FAxis)))
         FSeries->SetCustomVertAxis(FAxis);
   }

   void TViewSelection::SetVisible(bool value)
   {
      FVisible = value;
      if(FSeries == nullptr)
         return;
      FSeries->Active = value;
      // The own axis belongs to this selection alone, so it follows the flag even with common
      // axes. The others follow only without common axes, as hiding a shared axis would take it
      // from the other selections too.
      if(FStoredAxis != nullptr)
         ShowAxis(*FStoredAxis, value);
      if(FAxisModel != nullptr && !FAxisModel->GetCommonAxes())
      {
         if(FAxis != nullptr)
            ShowAxis(*FAxis, value);
         if(Chart::Axis *const axis = FSeries->CustomVertAxis())
            ShowAxis(*axis, value);
      }
   }

   void TViewSelection::SetUseRightAxis(bool value)
   {
      // Stored before the model is asked to choose, so that the new value is in place during
      // SelectAxis.
      FUseRightAxis = value;
      if(FAxisModel != nullptr)
         FAxisModel->SelectAxis();
   }

   // Copies the range and look of another selection, but keeps this one's own file, series, axis
   // and model. Most fields are written directly: going through SetStartColumn would replace the
   // name with one from this file. The colour uses its setter so that the axes here are recoloured
   // too. Series, axis and model settings are copied only where both sides have the object.
   void TViewSelection::CopySettingsFrom(iViewSelection *source)
   {
      if(source == nullptr || source == this)
         return;
      FSelectionType = source->GetSelectionType();
      FStartRow = source->GetStartRow();
      FStopRow = source->GetStopRow();
      FColorEachPoint = source->GetColorEachPoint();
      FStartColumn = source->GetStartColumn();
      FStopColumn = source->GetStopColumn();
      FColumnIndex = source->GetColumnIndex();
      FRowIndex = source->GetRowIndex();
      FProcessInfo = source->GetProcessInfo();
      SetSeriesColor(source->GetSeriesColor());
      FName = source->GetName();
      if(Chart::Series *const from = source->GetSeries(); from != nullptr && FSeries != nullptr)
      {
         FSeries->Title = from->Title.Get();
         FSeries->Marks.Visible = from->Marks.Visible.Get();
         FSeries->Marks.DrawEvery = from->Marks.DrawEvery.Get();
         FSeries->Marks.Shape = from->Marks.Shape.Get();
         FSeries->Marks.Transparent = from->Marks.Transparent.Get();
         FSeries->Marks.Style = from->Marks.Style.Get();
         FSeries->LinePen.Width = from->LinePen.Width.Get();
         FSeries->LinePen.Style = from->LinePen.Style.Get();
      }
      if(Chart::Axis *const from = source->GetAxis(); from != nullptr && FAxis != nullptr)
      {
         FAxis->Logarithmic = from->Logarithmic.Get();
         FAxis->Automatic = from->Automatic.Get();
         FAxis->Title.Visible = from->Title.Visible.Get();
         FAxis->Title.Text = from->Title.Text.Get();
      }
      if(iAxisModel *const from = source->GetAxisModel(); from != nullptr && FAxisModel != nullptr)
         FAxisModel->SetSeriesType(from->GetSeriesType());
      // The colour lives on in this copy: removing the source must not free it.
      source->SetRecycleColor(false);
   }

   // Puts the selected cells on the clipboard as text, with tabs between columns and CR LF after
   // each row: rows 2 to 3 of columns 1 to 3 give two lines with two tabs each. A start past the
   // stop leaves the text empty, and that empty text is still handed to the clipboard.
   void TViewSelection::CopyToClipboard()
   {
      if(FViewFile == nullptr)
         return;
      std::uint64_t const stop_row = GetStopRow();
      std::string text;
      // The counters are 64 bits wide because the stop values are included: at a stop row of
      // 4294967295 a 32-bit counter would wrap to 0 and the loop would not end.
      for(std::uint64_t row = FStartRow; row <= stop_row; ++row)
         for(std::uint64_t column = FStartColumn; column <= FStopColumn; ++column)
         {
            text += FViewFile->GetElement(static_cast<std::uint32_t>(row), static_cast<std::int32_t>(column));
            text += column == FStopColumn ? "\r\n" : "\t";
         }
      if(iTextClipboard *const clipboard = TextClipboard())
         clipboard->SetText(text);
   }
}
