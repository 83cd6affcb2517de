#ifndef PLOTWELL_WIDGETS_SELECTIONEDITS_H
#define PLOTWELL_WIDGETS_SELECTIONEDITS_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/graphs/SeriesMarksSettings.h"
#include "plotwell/graphs/chart/Chart.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Plotwell
{
   namespace Chart
   {
      class Axis;
      class Chart;
   }
   class iBaseGraphModel;
   class iViewSelection;

   // The marks lists of the FFT and the rainflow dialogs: the styles their
   // entries stand for. The rainflow picture's cycle count is its Z, the
   // amplitude bins its Y.
   constexpr std::array<Chart::MarksStyle, 3> FFTMarkStyles{Chart::MarksStyle::Value, Chart::MarksStyle::Label,
      Chart::MarksStyle::LabelValue};
   constexpr std::array<Chart::MarksStyle, 3> RainflowMarkStyles{Chart::MarksStyle::Value, Chart::MarksStyle::XValue,
      Chart::MarksStyle::XY};

   // The axis pages of a properties dialog: the value axis (the rainflow
   // plot's cycle-count axis), the second plot's value axis, the bin axis.
   enum class TEditAxis
   {
      Y,
      Y2,
      X
   };

   // What an edit asks of its dialog's axis pages. GUI thread only.
   class iAxisEditView
   {
   public:
      // Every control shows the chart again (after a refused limit).
      virtual void ReflectAll() = 0;
      virtual void ShowLogarithmic(TEditAxis axis, bool checked) = 0;
      virtual void EnableLogarithmic(TEditAxis axis, bool enabled) = 0;
      virtual void EnableLimits(TEditAxis axis, bool enabled) = 0;
      // The max edit's value, in edit units.
      virtual void ShowMaximum(TEditAxis axis, double value) = 0;

   protected:
      ~iAxisEditView() = default;
   };

   // One axis as a dialog found it; its title may stand on another axis.
   struct TAxisSnapshot
   {
      bool Automatic = true;
      double Maximum = 0, Minimum = 0;
      bool Logarithmic = false, ExponentialNotation = false, ShowAxisTitle = false;
      std::string TitleText;

      static TAxisSnapshot Of(Chart::Axis const &axis, Chart::Axis const &title);
      void PutOn(Chart::Axis &axis, Chart::Axis &title) const;
   };

   // The edit behind "Selection Properties" of an FFT or histogram window:
   // the selection's name, colour and colouring, its marks on every series
   // of the selection, and its three axes. Start takes the snapshot that
   // Cancel puts back; every change goes to the chart at once. GUI thread
   // only.
   class TFFTSelectionEdit
   {
   public:
      // What the dialog may change, as it stood when the selection was set.
      struct TStored
      {
         TColor Color = 0;
         std::string SelectionName;
         bool ColorEachRow = false, ColorEachPoint = false;
         TSeriesMarksSettings SeriesMarks;
         TAxisSnapshot YAxis, YAxis2, XAxis;
         // The selection's own marks flags, the second plot's marks and
         // every other series of the selection: Cancel puts them back too.
         bool ShowMarks = false, MarksRoundFrame = false, MarksTransparent = false;
         std::int32_t MarksDrawEvery = 1;
         TColor MarkColor = 0;
         TSeriesMarksStyle MarksStyle = smsValue;
         TSeriesMarksSettings SecondaryMarks;
         std::vector<std::pair<Chart::Series *, TSeriesMarksSettings>> TaggedMarks;
      };

      explicit TFFTSelectionEdit(iAxisEditView &view): FView(view) {}

      void SetGraphModel(iBaseGraphModel *model) noexcept { FGraphModel = model; }
      // Takes the snapshot; a colouring of each plot on a flat chart comes
      // back as colouring each bin. None does nothing.
      void Start(iViewSelection *selection);
      iViewSelection *Selection() const noexcept { return FSelection; }
      TStored const &Stored() const noexcept { return FStored; }

      Chart::Chart *WindowChart() const;
      bool ChartIs3D() const;
      // The axes a page edits: one, or both bin axes.
      std::vector<Chart::Axis *> AxesOf(TEditAxis axis) const;
      // The axis that carries the page's title: the lower plot's bin axis
      // when there are two.
      Chart::Axis *TitleAxisOf(TEditAxis axis) const;
      // Every series a marks control writes: the selection's, its second
      // plot's and the window chart's others of the selection.
      std::vector<Chart::Series *> MarkedSeries() const;
      // Whether the shown record's output holds a negative value.
      bool OutputHasNegative() const;

      // ---- axes
      void ApplyLimits(TEditAxis axis, double max_edit, double min_edit);
      void CustomScaling(TEditAxis axis, double max_edit, double min_edit);
      // A negative output leaves no logarithmic scale.
      void AutomaticScaling(TEditAxis axis, bool automatic);
      void SetLogarithmic(TEditAxis axis, bool value);
      void SetTitleVisible(TEditAxis axis, bool value);
      void SetTitleText(TEditAxis axis, std::string const &text);
      void SetNotation(TEditAxis axis, bool exponent);

      // ---- colours
      TColor DialogColor() const noexcept { return FDialogColor; }
      void PickColor(TColor color);
      void ColorEachBin();
      void ColorEachPlot(bool value);
      void UseSelectionColor();

      // ---- marks
      void SetShowMarks(bool value);
      void SetRoundFrame(bool value);
      void SetTransparent(bool value);
      // The index into the style list (value, label, both).
      void SetMarkStyle(int index);
      void SetMarkColor(TColor color);
      void SetDrawEvery(int every);

      // OK: the name and the dialog's colour go to the selection and its plot.
      void Accept(std::string const &name);
      // Cancel: the snapshot back on the selection, its series and axes.
      void Restore();

   private:
      void EnableLogarithmicBoxes();
      void BlackenValueAxes();
      void SelectionEdited();

      iAxisEditView &FView;
      iBaseGraphModel *FGraphModel = nullptr;
      iViewSelection *FSelection = nullptr;
      TStored FStored;
      // The colour dialog's colour: the selection's, or the last chosen.
      TColor FDialogColor = 0;
   };

   // The edit behind "Selection Properties" of a rainflow window: the
   // selection's name and colour (which the towers take), the towers'
   // marks, its cycle-count axis (TEditAxis::Y: limits, scaling, title) and
   // the title of the towers' amplitude-bin axis (TEditAxis::X). GUI thread
   // only.
   class TRainflowSelectionEdit
   {
   public:
      struct TStored
      {
         TColor Color = 0;
         TAxisSnapshot ZAxis;
         bool YShowAxisTitle = false;
         std::string YAxisTitleText;
         std::string SelectionName;
         TSeriesMarksSettings SeriesMarks;
         // The towers' colours: Cancel puts them back with the selection's.
         TColor SeriesColor = 0, PaletteStartColor = 0;
      };

      explicit TRainflowSelectionEdit(iAxisEditView &view): FView(view) {}

      void Start(iViewSelection *selection);
      iViewSelection *Selection() const noexcept { return FSelection; }
      TStored const &Stored() const noexcept { return FStored; }
      Chart::Axis *ZAxis() const;
      Chart::Axis *YAxis() const;
      Chart::Series *Towers() const;
      Chart::Axis *TitleAxisOf(TEditAxis axis) const { return axis == TEditAxis::X ? YAxis() : ZAxis(); }

      void ApplyLimits(double max_edit, double min_edit);
      void AutomaticScaling(bool automatic);
      void SetLogarithmic(bool value);
      void SetTitleVisible(TEditAxis axis, bool value);
      void SetTitleText(TEditAxis axis, std::string const &text);

      void PickColor(TColor color);
      void SetShowMarks(bool value);
      void SetRoundFrame(bool value);
      void SetTransparent(bool value);
      void SetMarkStyle(int index);
      void SetMarkColor(TColor color);
      void SetDrawEvery(int every);

      void Accept(std::string const &name);
      void Restore();

   private:
      iAxisEditView &FView;
      iViewSelection *FSelection = nullptr;
      TStored FStored;
   };

   // The edit behind the XY window's "Graphing Options": titles, back wall
   // and gradients, margins, legend, and the scaling and title of the Y
   // (left, TEditAxis::Y) and X (bottom, TEditAxis::X) axes, written into
   // the chart at once. Store takes the snapshot that Restore puts back.
   // GUI thread only.
   class TXYGraphOptionsEdit
   {
   public:
      // The chart as the dialog found it.
      struct TStored
      {
         Chart::TColor BackWallColor = Chart::clWhite;
         bool UseGradient = false;
         int MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0;
         bool ShowGraphTitle = false;
         std::string GraphTitle;
         bool ShowLegend = false;
         Chart::LegendAlignment LegendPosition = Chart::LegendAlignment::Right;
         TAxisSnapshot YAxis, XAxis;
      };

      explicit TXYGraphOptionsEdit(iAxisEditView &view): FView(view) {}

      // The model's window chart, else the series' chart.
      void SetGraphModel(iBaseGraphModel *model) noexcept { FGraphModel = model; }
      void SetSeries(Chart::Series *series) noexcept { FSeries = series; }
      Chart::Chart *TheChart() const;
      Chart::Axis *AxisOf(TEditAxis axis) const;

      void Store();
      void Restore();
      TStored const &Stored() const noexcept { return FStored; }

      // An axis reaching below zero has no logarithmic scale.
      void EnforceLogarithmic();
      void UseGradient(bool visible);
      void AutomaticScaling(TEditAxis axis, bool automatic);
      // Custom limits take the edits' ends where they fit the axis.
      void CustomScaling(TEditAxis axis, bool custom, double max_edit, double min_edit);
      // Refused, with a message, over an axis with a negative end.
      void SetLogarithmic(TEditAxis axis, bool value);
      void ApplyLimits(TEditAxis axis, double max_edit, double min_edit);

   private:
      iAxisEditView &FView;
      iBaseGraphModel *FGraphModel = nullptr;
      Chart::Series *FSeries = nullptr;
      TStored FStored;
   };
}

#endif
