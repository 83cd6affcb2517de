/*
 * Applies the edits of graph option dialogs directly to the chart and the selection, and can undo
 * them as a whole. Start or Store takes a snapshot of the present state, the setters then write to
 * axes, series and selection, and Restore puts the snapshot back, so the snapshot has to be taken
 * before the first edit. For the two selection classes, Accept instead writes the final name and
 * colour. Typed limits go through the shared axis-limit rules, whose result says what FView must
 * correct in its fields. A missing chart, series or axis makes the edit that needs it do nothing.
 */
#include "plotwell/widgets/SelectionEdits.h"

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/widgets/AxisLimits.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      // Runs parallel to FFTMarkStyles: SetMarkStyle uses one index for both, the series taking
      // its style from there and the selection from here. The entries must therefore keep the same
      // order and number.
      constexpr std::array<TSeriesMarksStyle, 3> StoredMarkStyles{smsValue, smsLabel, smsLabelValue};

      char const *const ExponentFormat = "0.0## \"x10\" E+0";
      // The part after the semicolon is for negative values, which stand in parentheses: -1234.5
      // reads (1,234.50).
      char const *const PlainFormat = "#,##0.00;(#,##0.00)";

      constexpr TEditAxis EditAxes[] = {TEditAxis::Y, TEditAxis::Y2, TEditAxis::X};

      // Measured on FFTMarkStyles alone, yet it also guards StoredMarkStyles and
      // RainflowMarkStyles, so neither of those may be shorter.
      bool InStyles(int index) { return index >= 0 && static_cast<std::size_t>(index) < FFTMarkStyles.size(); }
   }

   // Limits and label settings come from one axis and the title from another, because the X edits
   // can cover two axes of which only one carries the title. Where both are the same, callers pass
   // the axis twice.
   TAxisSnapshot TAxisSnapshot::Of(Chart::Axis const &axis, Chart::Axis const &title)
   {
      TAxisSnapshot s;
      s.Automatic = axis.Automatic;
      s.Maximum = axis.Maximum();
      s.Minimum = axis.Minimum();
      s.Logarithmic = axis.Logarithmic;
      s.ExponentialNotation = axis.LabelsExponent;
      s.ShowAxisTitle = title.Title.Visible;
      s.TitleText = title.Title.Text;
      return s;
   }

   // The automatic flag is written after the limits, so the stored flag is the one that stays,
   // whatever setting the limits does to it.
   void TAxisSnapshot::PutOn(Chart::Axis &axis, Chart::Axis &title) const
   {
      axis.SetLimits(Minimum, Maximum);
      SetAxisAutomatic(axis, Automatic);
      axis.Logarithmic = Logarithmic;
      axis.LabelsExponent = ExponentialNotation;
      title.Title.Visible = ShowAxisTitle;
      title.Title.Text = TitleText;
   }

   // ---- the FFT and histogram selection

   Chart::Chart *TFFTSelectionEdit::WindowChart() const
   {
      // The model may be unset or have no form. Both give a null chart, which callers take as
      // nothing to search, redraw or treat as 3-D.
      iGraphForm *const form = FGraphModel != nullptr ? FGraphModel->GetGraphForm() : nullptr;
      return form != nullptr ? form->GetChart() : nullptr;
   }

   bool TFFTSelectionEdit::ChartIs3D() const
   {
      Chart::Chart *const chart = WindowChart();
      return chart != nullptr && chart->View3D.View3D;
   }

   // The distinct axes that an edit of this kind must reach, none of them null. An empty list
   // means there is nothing to edit, and also covers a missing selection, so callers that find an
   // axis here may use FSelection without testing it again.
   std::vector<Chart::Axis *> TFFTSelectionEdit::AxesOf(TEditAxis kind) const
   {
      std::vector<Chart::Axis *> axes;
      if(FSelection == nullptr)
         return axes;
      switch(kind)
      {
      case TEditAxis::Y:
         if(Chart::Axis *const axis = FSelection->GetAxis())
            axes.push_back(axis);
         break;
      case TEditAxis::Y2:
         if(Chart::Axis *const axis = FSelection->GetSecondaryAxis())
            axes.push_back(axis);
         break;
      case TEditAxis::X:
         // The two series may share one horizontal axis. It is listed once then, so that a change
         // is not applied to it twice; with separate axes both are listed, the first series' axis
         // in front.
         for(Chart::Series *series: {FSelection->GetSeries(), FSelection->GetSecondarySeries()})
            if(series != nullptr && std::find(axes.begin(), axes.end(), &series->HorizAxis()) == axes.end())
               axes.push_back(&series->HorizAxis());
         break;
      }
      return axes;
   }

   // Picks the one axis that shows the title. For X this is the second series' axis when there is
   // a second series, which need not be the axis at the front of AxesOf; for Y and Y2 it is the
   // single axis found there.
   Chart::Axis *TFFTSelectionEdit::TitleAxisOf(TEditAxis kind) const
   {
      if(FSelection == nullptr)
         return nullptr;
      if(kind != TEditAxis::X)
      {
         std::vector<Chart::Axis *> const axes = AxesOf(kind);
         return axes.empty() ? nullptr : axes.front();
      }
      if(Chart::Series *const secondary = FSelection->GetSecondarySeries())
         return &secondary->HorizAxis();
      Chart::Series *const series = FSelection->GetSeries();
      return series != nullptr ? &series->HorizAxis() : nullptr;
   }

   // The series whose marks follow the selection: its own two first, then the others on the chart
   // that are tagged with it. The list is built anew at each call, so series added or removed
   // since the last call are taken into account.
   std::vector<Chart::Series *> TFFTSelectionEdit::MarkedSeries() const
   {
      std::vector<Chart::Series *> list;
      if(FSelection == nullptr)
         return list;
      for(Chart::Series *series: {FSelection->GetSeries(), FSelection->GetSecondarySeries()})
         if(series != nullptr)
            list.push_back(series);
      if(Chart::Chart *const chart = WindowChart())
         for(std::size_t i = 0; i < chart->SeriesCount(); ++i)
         {
            Chart::Series &series = chart->SeriesAt(i);
            // Tag is compared as a plain address, so it matches only if it was set from the same
            // iViewSelection pointer; a pointer to another base of the same object could differ.
            // The search keeps the selection's own series, when tagged as well, from being listed
            // twice.
            if(series.Tag == static_cast<void *>(FSelection) && std::find(list.begin(), list.end(), &series) == list.end())
               list.push_back(&series);
         }
      return list;
   }

   // Takes the snapshot for Restore before anything is changed. A null selection is ignored and
   // leaves the earlier selection and its snapshot in place.
   void TFFTSelectionEdit::Start(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      FSelection = selection;
      TStored &s = FStored;
      s.Color = selection->GetSeriesColor();
      s.SelectionName = selection->GetName();
      s.ColorEachRow = selection->GetColorEachRow();
      s.ColorEachPoint = selection->GetColorEachPoint();
      s.ShowMarks = selection->GetShowMarks();
      s.MarksRoundFrame = selection->GetMarksRoundFrame();
      s.MarksTransparent = selection->GetMarksTransparent();
      s.MarksDrawEvery = selection->GetMarksDrawEvery();
      s.MarkColor = selection->GetMarkColor();
      s.MarksStyle = selection->GetMarksStyle();
      if(Chart::Series *const series = selection->GetSeries())
         s.SeriesMarks = TSeriesMarksSettings::Of(*series);
      if(Chart::Series *const secondary = selection->GetSecondarySeries())
         s.SecondaryMarks = TSeriesMarksSettings::Of(*secondary);
      // Start can run again for another selection, and series left over from the earlier one must
      // not stay in the list.
      s.TaggedMarks.clear();
      for(Chart::Series *series: MarkedSeries())
         if(series != selection->GetSeries() && series != selection->GetSecondarySeries())
            s.TaggedMarks.emplace_back(series, TSeriesMarksSettings::Of(*series));
      for(TEditAxis kind: EditAxes)
      {
         // One snapshot stands for all axes of a kind: the limits are those of the first axis, the
         // title that of the title axis. Restore puts it on each axis of the kind.
         std::vector<Chart::Axis *> const axes = AxesOf(kind);
         Chart::Axis *const title = TitleAxisOf(kind);
         if(axes.empty() || title == nullptr)
            continue;
         (kind == TEditAxis::Y ? s.YAxis : kind == TEditAxis::Y2 ? s.YAxis2 : s.XAxis) = TAxisSnapshot::Of(*axes.front(), *title);
      }
      // Colouring each plot needs the 3-D view that draws several.
      if(selection->GetColorEachRow() && !ChartIs3D())
      {
         // The old flags are already in the snapshot, so Restore brings them back even though they
         // are switched here.
         selection->SetColorEachRow(false);
         selection->SetColorEachPoint(true);
      }
      // Accept writes this colour, so it has to start as the present one; accepting without
      // picking a colour then leaves the selection's colour as it is.
      FDialogColor = selection->GetSeriesColor();
   }

   // Puts back what Start stored, and may be called more than once because the snapshot itself is
   // not changed. Series and axes are looked up afresh, since the chart may have been rebuilt in
   // between.
   void TFFTSelectionEdit::Restore()
   {
      if(FSelection == nullptr)
         return;
      iViewSelection &selection = *FSelection;
      TStored const &s = FStored;
      selection.SetSeriesColor(s.Color);
      selection.SetName(s.SelectionName);
      selection.SetColorEachRow(s.ColorEachRow);
      selection.SetColorEachPoint(s.ColorEachPoint);
      // The selection's own flags first: they push onto its series, which
      // then get exactly what they showed.
      selection.SetShowMarks(s.ShowMarks);
      selection.SetMarksRoundFrame(s.MarksRoundFrame);
      selection.SetMarksTransparent(s.MarksTransparent);
      selection.SetMarksDrawEvery(s.MarksDrawEvery);
      selection.SetMarkColor(s.MarkColor);
      selection.SetMarksStyle(s.MarksStyle);
      if(Chart::Series *const series = selection.GetSeries())
      {
         series->Color = s.Color;
         s.SeriesMarks.PutOn(*series);
      }
      if(Chart::Series *const secondary = selection.GetSecondarySeries())
         s.SecondaryMarks.PutOn(*secondary);
      // The stored pointers may belong to series that have been deleted since Start. Each is only
      // compared with the series found now, and used when it is still among them.
      std::vector<Chart::Series *> const marked = MarkedSeries();
      for(auto const &[series, marks]: s.TaggedMarks)
         if(std::find(marked.begin(), marked.end(), series) != marked.end())
            marks.PutOn(*series);
      for(TEditAxis kind: EditAxes)
      {
         // An axis can be there without the series it belongs to. Y2 is put back only while there
         // is a second series, and X only while there is a first one.
         if(kind == TEditAxis::Y2 && selection.GetSecondarySeries() == nullptr)
            continue;
         if(kind == TEditAxis::X && selection.GetSeries() == nullptr)
            continue;
         Chart::Axis *const title = TitleAxisOf(kind);
         if(title == nullptr)
            continue;
         for(Chart::Axis *axis: AxesOf(kind))
            (kind == TEditAxis::Y ? s.YAxis : kind == TEditAxis::Y2 ? s.YAxis2 : s.XAxis).PutOn(*axis, *title);
      }
      // The chart is told once, after the last write, so it does not redraw from a half-restored
      // state on this call.
      if(Chart::Chart *const chart = WindowChart())
         chart->Changed();
   }

   // Decides by the lower end of the first axis: a minimum of 0 still allows the logarithmic box,
   // -1 disables it. Only the box is changed here, not the axis, and a kind without axes keeps its
   // box as it was.
   void TFFTSelectionEdit::EnableLogarithmicBoxes()
   {
      for(TEditAxis kind: EditAxes)
      {
         std::vector<Chart::Axis *> const axes = AxesOf(kind);
         if(!axes.empty())
            FView.EnableLogarithmic(kind, axes.front()->Minimum() >= 0);
      }
   }

   // Applies typed limits to all axes of the kind, X by the spectrum's X rules and both value axes
   // by its Y rules. The boxes are judged last, because they depend on the minimum that results.
   void TFFTSelectionEdit::ApplyLimits(TEditAxis kind, double max_edit, double min_edit)
   {
      std::vector<Chart::Axis *> const axes = AxesOf(kind);
      if(axes.empty())
         return;
      TAxisLimitsRules const &rules = kind == TEditAxis::X ? SpectrumXAxisLimits : SpectrumYAxisLimits;
      TAxisLimitsResult const result = ApplyAxisLimits(axes, max_edit, min_edit, rules);
      // After a refusal the edits still hold the refused numbers, so the whole view is made to
      // show the real state again.
      if(result.Refused)
      {
         ShowPlainMessage(MaxLessThanMinMessage());
         FView.ReflectAll();
         return;
      }
      if(result.LogarithmicSwitchedOff)
         FView.ShowLogarithmic(kind, false);
      // Holds a number only when the maximum edit must show something other than what it shows
      // now.
      if(result.MaxEditShows)
         FView.ShowMaximum(kind, *result.MaxEditShows);
      EnableLogarithmicBoxes();
   }

   // Switches the axes from automatic to typed limits. Automatic goes off before the limits are
   // written, so that they are set on axes that no longer choose their own range. The unchecked
   // form is used, so there is no refusal to handle as in ApplyLimits.
   void TFFTSelectionEdit::CustomScaling(TEditAxis kind, double max_edit, double min_edit)
   {
      std::vector<Chart::Axis *> const axes = AxesOf(kind);
      if(axes.empty())
         return;
      for(Chart::Axis *axis: axes)
         SetAxisAutomatic(*axis, false);
      FView.EnableLimits(kind, true);
      TAxisLimitsRules const &rules = kind == TEditAxis::X ? SpectrumXAxisLimits : SpectrumYAxisLimits;
      TAxisLimitsResult const result = ApplyAxisLimitsUnchecked(axes, max_edit, min_edit, rules);
      if(result.LogarithmicSwitchedOff)
         FView.ShowLogarithmic(kind, false);
      if(result.MaxEditShows)
         FView.ShowMaximum(kind, *result.MaxEditShows);
      EnableLogarithmicBoxes();
   }

   // Looks for a value below zero in the row of the file that the selection shows, stopping at the
   // first one. Anything missing on the way, from the selection to a valid row, answers false,
   // which callers take as no reason to forbid a logarithmic axis.
   bool TFFTSelectionEdit::OutputHasNegative() const
   {
      if(FSelection == nullptr)
         return false;
      iViewFile *const file = FSelection->GetViewFile();
      iProcessFieldInfo *const info = FSelection->GetProcessInfo();
      if(file == nullptr || info == nullptr)
         return false;
      std::int64_t bins = 0;
      // The number of bins is known only to the two kinds of info tested here. With any other kind
      // it stays 0, and the check below ends the search.
      if(auto const *fft = dynamic_cast<iFFTInfo const *>(info))
         bins = fft->GetNumberOfBins();
      else if(auto const *histogram = dynamic_cast<iHistogramInfo const *>(info))
         bins = histogram->GetNumberOfBins();
      std::uint32_t const start = FSelection->GetStartColumn();
      std::int32_t const row = FSelection->GetRowIndex();
      // Rows count from 1. The sign is tested before the cast, because a row of -1 would turn into
      // 4294967295 as an unsigned number.
      if(bins < 1 || row < 1 || !InFile(file, static_cast<std::uint32_t>(row)))
         return false;
      // No further than the columns the file has, whatever its header claims.
      std::uint32_t const columns = ColumnsShown(file, start, static_cast<std::uint32_t>(bins));
      // The offset counts from the start column: with start 5 and 4 columns, columns 5 to 8 are
      // read.
      for(std::uint32_t k = 0; k < columns; ++k)
         if(file->GetElementDouble(static_cast<std::uint32_t>(row), static_cast<std::int32_t>(start + k)) < 0)
            return true;
      return false;
   }

   // Sets or clears automatic scaling and then checks whether the values allow a logarithmic axis.
   // The check runs in both directions, as the data are the same either way; X has no check of its
   // own and relies on the minimum alone.
   void TFFTSelectionEdit::AutomaticScaling(TEditAxis kind, bool automatic)
   {
      std::vector<Chart::Axis *> const axes = AxesOf(kind);
      if(axes.empty())
         return;
      for(Chart::Axis *axis: axes)
      {
         SetAxisAutomatic(*axis, automatic);
         // The range the axis takes from its series, as the next drawing would.
         axis->AdjustMaxMin();
      }
      // The limit edits can be used only while the axis does not choose its own range.
      FView.EnableLimits(kind, !automatic);
      bool negative = false;
      if(kind == TEditAxis::Y)
         negative = OutputHasNegative();
      else if(kind == TEditAxis::Y2)
         if(Chart::Series *const secondary = FSelection->GetSecondarySeries())
         {
            // The second plot is tested on its own values.
            double low = 0, high = 0;
            // The range is looked at only when YRange reports success; a series without one counts
            // as having no negative values.
            negative = secondary->YRange(low, high) && low < 0;
         }
      if(negative)
      {
         // The axis, the tick in its box and the box's enabled state are changed together, so that
         // the view does not show a logarithmic axis that is no longer one.
         for(Chart::Axis *axis: axes)
            axis->Logarithmic = false;
         FView.ShowLogarithmic(kind, false);
         FView.EnableLogarithmic(kind, false);
      }
      EnableLogarithmicBoxes();
   }

   // Makes no test of the range, unlike the XY options below. Here the view's box is what holds
   // back a negative axis, through EnableLogarithmicBoxes.
   void TFFTSelectionEdit::SetLogarithmic(TEditAxis kind, bool value)
   {
      for(Chart::Axis *axis: AxesOf(kind))
         axis->Logarithmic = value;
   }

   void TFFTSelectionEdit::SetTitleVisible(TEditAxis kind, bool value)
   {
      if(Chart::Axis *const axis = TitleAxisOf(kind))
         axis->Title.Visible = value;
   }

   void TFFTSelectionEdit::SetTitleText(TEditAxis kind, std::string const &text)
   {
      if(Chart::Axis *const axis = TitleAxisOf(kind))
         axis->Title.Text = text;
   }

   // The flag and the number format belong together and are always written as a pair, on each axis
   // of the kind.
   void TFFTSelectionEdit::SetNotation(TEditAxis kind, bool exponent)
   {
      for(Chart::Axis *axis: AxesOf(kind))
      {
         axis->LabelsExponent = exponent;
         axis->ValueFormat = exponent ? ExponentFormat : PlainFormat;
      }
   }

   // Tells the model's subscribers which selection was edited. Without a model the edit itself
   // still stands, but nobody is notified.
   void TFFTSelectionEdit::SelectionEdited()
   {
      if(FGraphModel != nullptr && FSelection != nullptr)
         FGraphModel->NotifySubscribers(nullptr, ViewMessage::SelectionEdited, InterfaceTag(FSelection));
   }

   // Keeps labels, line and title of the value axes black after a series colour has been set.
   // FSelection is used untested here, so callers must have checked it.
   void TFFTSelectionEdit::BlackenValueAxes()
   {
      for(Chart::Series *series: {FSelection->GetSeries(), FSelection->GetSecondarySeries()})
         if(series != nullptr)
         {
            Chart::Axis &axis = series->VertAxis();
            axis.LabelsFont.Color = Chart::clBlack;
            axis.AxisPen.Color = Chart::clBlack;
            axis.Title.TitleFont.Color = Chart::clBlack;
         }
   }

   void TFFTSelectionEdit::PickColor(TColor color)
   {
      if(FSelection == nullptr)
         return;
      // Remembered for later: ColorEachBin and Accept write this colour to the selection again.
      FDialogColor = color;
      FSelection->SetSeriesColor(color);
      // The colour is read back from the selection, so the series shows what the selection really
      // holds.
      if(Chart::Series *const series = FSelection->GetSeries())
         series->Color = FSelection->GetSeriesColor();
      BlackenValueAxes();
      SelectionEdited();
   }

   // Goes over to one colour per bin. Colouring by row is switched off first, and the last picked
   // colour is put back as the base colour. The model is told about its own selected selection,
   // which need not be the one edited here.
   void TFFTSelectionEdit::ColorEachBin()
   {
      if(FSelection == nullptr)
         return;
      FSelection->SetColorEachRow(false);
      FSelection->SetColorEachPoint(true);
      FSelection->SetSeriesColor(FDialogColor);
      if(Chart::Series *const series = FSelection->GetSeries())
         series->Color = FSelection->GetSeriesColor();
      BlackenValueAxes();
      if(FGraphModel != nullptr)
         FGraphModel->SelectionChanged(FGraphModel->GetSelectedSelection());
   }

   // Needs the model as well as the selection: without it not even the flag is written. Switching
   // off clears only this flag and leaves the colouring of each point as it is.
   void TFFTSelectionEdit::ColorEachPlot(bool value)
   {
      if(FSelection == nullptr || FGraphModel == nullptr)
         return;
      FSelection->SetColorEachRow(value);
      FGraphModel->SelectionChanged(FGraphModel->GetSelectedSelection());
   }

   // With both flags off, the selection's single colour is what remains.
   void TFFTSelectionEdit::UseSelectionColor()
   {
      if(FSelection == nullptr)
         return;
      FSelection->SetColorEachRow(false);
      FSelection->SetColorEachPoint(false);
      if(FGraphModel != nullptr)
         FGraphModel->SelectionChanged(FSelection);
   }

   // Like the mark setters that follow, this writes to the series on the chart and to the
   // selection. The series need it because those that are merely tagged are reached only through
   // MarkedSeries; the selection needs it because the next Start reads the setting from there.
   void TFFTSelectionEdit::SetShowMarks(bool visible)
   {
      if(FSelection == nullptr)
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Visible = visible;
      FSelection->SetShowMarks(visible);
   }

   void TFFTSelectionEdit::SetRoundFrame(bool value)
   {
      if(FSelection == nullptr)
         return;
      Chart::MarksShape const shape = value ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Shape = shape;
      FSelection->SetMarksRoundFrame(value);
   }

   void TFFTSelectionEdit::SetTransparent(bool value)
   {
      if(FSelection == nullptr)
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Transparent = value;
      FSelection->SetMarksTransparent(value);
   }

   // An index outside the list, such as -1 for no choice, is ignored. Index 1 gives the series
   // FFTMarkStyles[1] and stores smsLabel in the selection.
   void TFFTSelectionEdit::SetMarkStyle(int index)
   {
      if(FSelection == nullptr || !InStyles(index))
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Style = FFTMarkStyles[static_cast<std::size_t>(index)];
      FSelection->SetMarksStyle(StoredMarkStyles[static_cast<std::size_t>(index)]);
   }

   void TFFTSelectionEdit::SetMarkColor(TColor color)
   {
      if(FSelection == nullptr)
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Color = color;
      FSelection->SetMarkColor(color);
   }

   void TFFTSelectionEdit::SetDrawEvery(int every)
   {
      if(FSelection == nullptr)
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.DrawEvery = every;
      FSelection->SetMarksDrawEvery(every);
      // The only one of these mark setters that also notifies the subscribers.
      SelectionEdited();
   }

   // Makes the dialog's name and colour final. The colour comes from FDialogColor and goes to both
   // the selection and its series, so the two agree; the notification comes last, when subscribers
   // can read the finished state.
   void TFFTSelectionEdit::Accept(std::string const &name)
   {
      if(FSelection == nullptr)
         return;
      Chart::Series *const series = FSelection->GetSeries();
      if(series != nullptr)
         series->Title = name;
      FSelection->SetName(name);
      FSelection->SetSeriesColor(FDialogColor);
      BlackenValueAxes();
      if(series != nullptr)
         series->Color = FDialogColor;
      SelectionEdited();
   }

   // ---- the rainflow selection

   Chart::Axis *TRainflowSelectionEdit::ZAxis() const
   {
      return FSelection != nullptr ? FSelection->GetAxis() : nullptr;
   }

   Chart::Series *TRainflowSelectionEdit::Towers() const
   {
      return FSelection != nullptr ? FSelection->GetSeries() : nullptr;
   }

   // The horizontal axis of the towers, while ZAxis is the selection's own axis. Only the title of
   // this one can be edited here.
   Chart::Axis *TRainflowSelectionEdit::YAxis() const
   {
      Chart::Series *const series = Towers();
      return series != nullptr ? &series->HorizAxis() : nullptr;
   }

   // Unlike the FFT edit, the marks are stored from the series alone, because the setters of this
   // class do not write them to the selection. Of the Y axis just the title is kept, as its limits
   // are not edited.
   void TRainflowSelectionEdit::Start(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      FSelection = selection;
      TStored &s = FStored;
      s.Color = selection->GetSeriesColor();
      if(Chart::Axis *const z = ZAxis())
         s.ZAxis = TAxisSnapshot::Of(*z, *z);
      if(Chart::Axis *const y = YAxis())
      {
         s.YShowAxisTitle = y->Title.Visible;
         s.YAxisTitleText = y->Title.Text;
      }
      s.SelectionName = selection->GetName();
      if(Chart::Series *const series = Towers())
      {
         s.SeriesMarks = TSeriesMarksSettings::Of(*series);
         // Stored apart from the selection's colour, since the two can differ when the edit
         // starts.
         s.SeriesColor = series->Color;
         s.PaletteStartColor = series->PaletteStartColor;
      }
   }

   void TRainflowSelectionEdit::Restore()
   {
      if(FSelection == nullptr)
         return;
      TStored const &s = FStored;
      FSelection->SetSeriesColor(s.Color);
      if(Chart::Axis *const z = ZAxis())
         s.ZAxis.PutOn(*z, *z);
      if(Chart::Axis *const y = YAxis())
      {
         y->Title.Visible = s.YShowAxisTitle;
         y->Title.Text = s.YAxisTitleText;
      }
      FSelection->SetName(s.SelectionName);
      if(Chart::Series *const series = Towers())
      {
         s.SeriesMarks.PutOn(*series);
         // The towers go back with the selection's colour: the chart and
         // the selection stay in one colour.
         series->Color = s.SeriesColor;
         series->PaletteStartColor = s.PaletteStartColor;
      }
   }

   void TRainflowSelectionEdit::ApplyLimits(double max_edit, double min_edit)
   {
      Chart::Axis *const z = ZAxis();
      if(z == nullptr)
         return;
      // A single axis goes through the same rules as a list, with the limits meant for rainflow
      // plots. A refusal makes the view show the real values again, as in the FFT edit.
      TAxisLimitsResult const result = ApplyAxisLimits(*z, max_edit, min_edit, RainflowAxisLimits);
      if(result.Refused)
      {
         ShowPlainMessage(MaxLessThanMinMessage());
         FView.ReflectAll();
         return;
      }
      // The view knows the Z axis under the name TEditAxis::Y, so its fields are addressed that
      // way.
      if(result.MaxEditShows)
         FView.ShowMaximum(TEditAxis::Y, *result.MaxEditShows);
   }

   void TRainflowSelectionEdit::AutomaticScaling(bool automatic)
   {
      if(Chart::Axis *const axis = ZAxis())
         SetAxisAutomatic(*axis, automatic);
   }

   void TRainflowSelectionEdit::SetLogarithmic(bool value)
   {
      if(Chart::Axis *const axis = ZAxis())
         axis->Logarithmic = value;
   }

   void TRainflowSelectionEdit::SetTitleVisible(TEditAxis kind, bool value)
   {
      if(Chart::Axis *const axis = TitleAxisOf(kind))
         axis->Title.Visible = value;
   }

   void TRainflowSelectionEdit::SetTitleText(TEditAxis kind, std::string const &text)
   {
      if(Chart::Axis *const axis = TitleAxisOf(kind))
         axis->Title.Text = text;
   }

   void TRainflowSelectionEdit::PickColor(TColor color)
   {
      if(FSelection == nullptr)
         return;
      // Both colours of the series follow the pick. Start stored them separately, so Restore can
      // give each its own old value.
      if(Chart::Series *const series = Towers())
      {
         series->Color = color;
         series->PaletteStartColor = color;
      }
      FSelection->SetSeriesColor(color);
   }

   // No test of FSelection is needed in the mark setters: without a selection there are no towers
   // either.
   void TRainflowSelectionEdit::SetShowMarks(bool value)
   {
      if(Chart::Series *const series = Towers())
         series->Marks.Visible = value;
   }

   void TRainflowSelectionEdit::SetRoundFrame(bool value)
   {
      if(Chart::Series *const series = Towers())
         series->Marks.Shape = value ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
   }

   void TRainflowSelectionEdit::SetTransparent(bool value)
   {
      if(Chart::Series *const series = Towers())
         series->Marks.Transparent = value;
   }

   void TRainflowSelectionEdit::SetMarkStyle(int index)
   {
      Chart::Series *const series = Towers();
      if(series != nullptr && InStyles(index))
         series->Marks.Style = RainflowMarkStyles[static_cast<std::size_t>(index)];
   }

   void TRainflowSelectionEdit::SetMarkColor(TColor color)
   {
      if(Chart::Series *const series = Towers())
         series->Marks.Color = color;
   }

   void TRainflowSelectionEdit::SetDrawEvery(int every)
   {
      if(Chart::Series *const series = Towers())
         series->Marks.DrawEvery = every;
   }

   void TRainflowSelectionEdit::Accept(std::string const &name)
   {
      if(FSelection == nullptr)
         return;
      // PickColor has already given the selection its colour, so it is read from there; no
      // separate dialog colour is kept as in the FFT edit.
      if(Chart::Series *const series = Towers())
      {
         series->Title = name;
         series->Color = FSelection->GetSeriesColor();
      }
      FSelection->SetName(name);
   }

   // ---- the XY window's graphing options

   Chart::Chart *TXYGraphOptionsEdit::TheChart() const
   {
      // The chart of the model's form comes first. The series' parent chart serves only when there
      // is no model, form or chart there.
      iGraphForm *const form = FGraphModel != nullptr ? FGraphModel->GetGraphForm() : nullptr;
      if(Chart::Chart *const chart = form != nullptr ? form->GetChart() : nullptr)
         return chart;
      return FSeries != nullptr ? &FSeries->ParentChart() : nullptr;
   }

   Chart::Axis *TXYGraphOptionsEdit::AxisOf(TEditAxis axis) const
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return nullptr;
      // Everything except X means the left axis, so Y2 would reach it as well.
      return axis == TEditAxis::X ? &chart->BottomAxis() : &chart->LeftAxis();
   }

   void TXYGraphOptionsEdit::Store()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      TStored &s = FStored;
      s.BackWallColor = chart->BackWall.Color;
      // The panel's gradient stands for all three. UseGradient switches them together, and Restore
      // writes this one flag to the panel, the wall and the legend.
      s.UseGradient = chart->PanelGradient.Visible;
      // Margins are numbered left 0, top 1, right 2, bottom 3. They are kept as whole numbers, so
      // 3.6 is stored as 4 and comes back as 4.
      s.MarginLeft = static_cast<int>(std::lround(chart->Margin(0)));
      s.MarginTop = static_cast<int>(std::lround(chart->Margin(1)));
      s.MarginRight = static_cast<int>(std::lround(chart->Margin(2)));
      s.MarginBottom = static_cast<int>(std::lround(chart->Margin(3)));
      s.ShowGraphTitle = chart->Title.Visible;
      s.GraphTitle = chart->Title.Text;
      s.ShowLegend = chart->ChartLegend.Visible;
      s.LegendPosition = chart->ChartLegend.Alignment;
      s.YAxis = TAxisSnapshot::Of(chart->LeftAxis(), chart->LeftAxis());
      s.XAxis = TAxisSnapshot::Of(chart->BottomAxis(), chart->BottomAxis());
   }

   void TXYGraphOptionsEdit::Restore()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      TStored const &s = FStored;
      // The scope object must have a name: it then lives until the method returns and spans all
      // the writes below, while an unnamed one would end on this line.
      Chart::Chart::UpdateScope const once(*chart);
      chart->BackWall.Color = s.BackWallColor;
      chart->PanelGradient.Visible = s.UseGradient;
      chart->BackWall.WallGradient.Visible = s.UseGradient;
      chart->ChartLegend.LegendGradient.Visible = s.UseGradient;
      chart->SetMargin(1, s.MarginTop);
      chart->SetMargin(3, s.MarginBottom);
      chart->SetMargin(0, s.MarginLeft);
      chart->SetMargin(2, s.MarginRight);
      chart->Title.Visible = s.ShowGraphTitle;
      chart->Title.Text = s.GraphTitle;
      chart->ChartLegend.Visible = s.ShowLegend;
      chart->ChartLegend.Alignment = s.LegendPosition;
      // Differs from TAxisSnapshot::PutOn in how it treats the range: limits go back only when the
      // stored minimum is not above the maximum, and otherwise the axis keeps its present range.
      auto restore = [](Chart::Axis &axis, TAxisSnapshot const &stored) {
         SetAxisAutomatic(axis, stored.Automatic);
         axis.Logarithmic = stored.Logarithmic;
         // Both ends at once: written one by one, either could refuse.
         if(stored.Minimum <= stored.Maximum)
            axis.SetMinMax(stored.Minimum, stored.Maximum);
         axis.Title.Visible = stored.ShowAxisTitle;
         axis.Title.Text = stored.TitleText;
      };
      restore(chart->LeftAxis(), s.YAxis);
      restore(chart->BottomAxis(), s.XAxis);
   }

   // Goes further than EnableLogarithmicBoxes: when the minimum is below zero it also takes the
   // logarithmic scale off the axis and clears the box. A minimum of -5 does so, while 0 leaves
   // the axis as it is.
   void TXYGraphOptionsEdit::EnforceLogarithmic()
   {
      for(TEditAxis kind: {TEditAxis::Y, TEditAxis::X})
      {
         Chart::Axis *const axis = AxisOf(kind);
         if(axis == nullptr)
            continue;
         bool const enabled = axis->Minimum() >= 0;
         FView.EnableLogarithmic(kind, enabled);
         if(!enabled)
         {
            axis->Logarithmic = false;
            FView.ShowLogarithmic(kind, false);
         }
      }
   }

   void TXYGraphOptionsEdit::UseGradient(bool visible)
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      Chart::Chart::UpdateScope const once(*chart);
      chart->BackWall.WallGradient.Visible = visible;
      chart->PanelGradient.Visible = visible;
      chart->ChartLegend.LegendGradient.Visible = visible;
   }

   void TXYGraphOptionsEdit::AutomaticScaling(TEditAxis kind, bool automatic)
   {
      Chart::Axis *const axis = AxisOf(kind);
      if(axis == nullptr)
         return;
      SetAxisAutomatic(*axis, automatic);
      // The state is read back from the axis, so the edits follow what the axis took and not what
      // was asked for.
      FView.EnableLimits(kind, !axis->Automatic);
   }

   void TXYGraphOptionsEdit::CustomScaling(TEditAxis kind, bool custom, double max_edit, double min_edit)
   {
      Chart::Axis *const axis = AxisOf(kind);
      if(axis == nullptr)
         return;
      SetAxisAutomatic(*axis, !custom);
      FView.EnableLimits(kind, !axis->Automatic);
      if(!custom)
         return;
      // Each limit is taken only if it keeps the maximum above the minimum, and is otherwise left
      // out silently. The maximum goes first: on an axis from 0 to 10, typed limits of 20 and 50
      // first raise the maximum to 50, after which 20 is below it and is accepted too.
      if(max_edit > axis->Minimum())
         axis->SetMaximum(max_edit);
      if(min_edit < axis->Maximum())
         axis->SetMinimum(min_edit);
   }

   void TXYGraphOptionsEdit::SetLogarithmic(TEditAxis kind, bool value)
   {
      Chart::Axis *const axis = AxisOf(kind);
      if(axis == nullptr)
         return;
      // Both ends must be at or above zero, and 0 itself passes. On a refusal the box is set back
      // to the axis's real state before the message is shown.
      if(axis->Minimum() >= 0 && axis->Maximum() >= 0)
      {
         axis->Logarithmic = value;
         return;
      }
      FView.ShowLogarithmic(kind, axis->Logarithmic.Get());
      ShowPlainMessage(getStr("LogarithmicMessage", "XYGraphPropertiesForm",
         "All values must be greater than zero to use Logarithmic axes."));
   }

   void TXYGraphOptionsEdit::ApplyLimits(TEditAxis kind, double max_edit, double min_edit)
   {
      Chart::Axis *const axis = AxisOf(kind);
      if(axis == nullptr)
         return;
      TAxisLimitsResult const result = ApplyAxisLimits(*axis, max_edit, min_edit, SelectionAxisLimits);
      if(result.Refused)
      {
         ShowPlainMessage(MaxLessThanMinMessage());
         EnforceLogarithmic();
         return;
      }
      if(result.LogarithmicSwitchedOff)
         FView.ShowLogarithmic(kind, false);
      if(result.MaxEditShows)
         FView.ShowMaximum(kind, *result.MaxEditShows);
      // New limits can move the minimum across zero in either direction, so the boxes of both axes
      // are judged again.
      EnforceLogarithmic();
   }
}
