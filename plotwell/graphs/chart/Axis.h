#ifndef PLOTWELL_GRAPHS_CHART_AXIS_H
#define PLOTWELL_GRAPHS_CHART_AXIS_H

#include "plotwell/graphs/chart/ChartPart.h"
#include "plotwell/graphs/chart/Pen.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Plotwell::Chart
{
   class Chart;

   // A minimum above an axis's maximum, or a maximum below its minimum.
   class EInvalidAxisLimits: public std::invalid_argument
   {
   public:
      using std::invalid_argument::invalid_argument;
   };

   class AxisTitle: public ChartPart
   {
   public:
      explicit AxisTitle(ChartPart &owner): ChartPart(&owner) {}

      Property<std::string> Text{*this, ""};
      Property<int> Angle{*this, 0};
      Property<bool> Visible{*this, true};
      Font TitleFont{*this};
   };

   // One label of an axis: its value, its text and where it sits along the axis.
   struct AxisLabel
   {
      double Value = 0;
      std::string Text;
      double Pixel = 0;
   };

   // What an axis labels: with Auto, the points' own labels when a series
   // whose X values run along the axis has any (a histogram's bins), else
   // values.
   enum class AxisLabelStyle : std::uint8_t
   {
      Auto,
      Value,
      Text
   };

   // A label's lines: line breaks start new lines only with LabelsMultiLine;
   // without it they read as blanks.
   std::vector<std::string> SplitLabelLines(std::string const &text, bool multi_line);

   // A label's text split for drawing with LabelsExponent: the digits after
   // the "E" are drawn raised, the "E" and a "+" dropped.
   struct LabelParts
   {
      std::string Base;
      std::string Exponent;   // empty: nothing raised
   };
   LabelParts SplitLabelExponent(std::string const &text);

   // An axis of a chart: a vertical one spans its StartPosition to
   // EndPosition per cent of the plot rectangle's height (from the top) and
   // stands at PositionPercent of its width from the left (from the right
   // with OtherSide); a horizontal one spans the same per cent of the width
   // and stands at PositionPercent of the height from the bottom (from the
   // top with OtherSide). The "start" of an axis is where its minimum is
   // drawn: the lower end of a vertical axis, the left end of a horizontal one.
   class Axis: public ChartPart
   {
   public:
      Axis(Chart &chart, bool horizontal);

      Chart &ParentChart() const noexcept { return chart; }

      Property<bool> Horizontal;
      Property<bool> OtherSide{*this, false};
      Property<bool> Visible{*this, true};
      Property<double> StartPosition{*this, 0.0};
      Property<double> EndPosition{*this, 100.0};
      Property<double> PositionPercent{*this, 0.0};

      // Automatic takes both ends from the series on the axis (AdjustMaxMin);
      // AutomaticMinimum and AutomaticMaximum each one end.
      Property<bool> Automatic{*this, true};
      Property<bool> AutomaticMinimum{*this, true};
      Property<bool> AutomaticMaximum{*this, true};
      Property<bool> Logarithmic{*this, false};

      Pen Grid{*this, clGray};
      Pen AxisPen{*this, clBlack};
      AxisTitle Title{*this};

      Property<bool> Labels{*this, true};
      Property<AxisLabelStyle> LabelStyle{*this, AxisLabelStyle::Auto};
      Font LabelsFont{*this};
      Property<bool> LabelsMultiLine{*this, false};
      Property<bool> LabelsExponent{*this, false};
      Property<std::string> ValueFormat{*this, "#,##0.###"};
      // Empty: the format follows the label step.
      Property<std::string> DateTimeFormat{*this, ""};
      // Month and year steps fall on the first of a month.
      Property<bool> ExactDateTime{*this, true};

      double Minimum() const noexcept { return minimum; }
      double Maximum() const noexcept { return maximum; }
      // Raise EInvalidAxisLimits, changing nothing, for a minimum above the
      // maximum or a maximum below the minimum.
      void SetMinimum(double value);
      void SetMaximum(double value);
      // Both ends, in the order that never puts the minimum above the
      // maximum, leaving the automatic settings; false, changing nothing,
      // for a minimum above the maximum.
      bool SetLimits(double minimum, double maximum);
      // Takes the two values in either order and makes the range manual.
      void SetMinMax(double a, double b);
      // An automatic axis (or end) takes the extent of the values of the
      // active series drawn on it; without any it keeps its range. Bars,
      // histograms and towers take their value 0 in and half a cell more
      // each way across; the depth axis takes the cells of the towers.
      void AdjustMaxMin();

      // Whether a series on the axis holds date-times along it.
      bool IsDateTime() const;

      // The chart's depth axis: its pixels run from the front (0) to the
      // back of the 3-D box, its minimum at the front.
      bool IsDepth() const noexcept;

      // Pixels along the axis: IStartPos is the top (vertical) or left
      // (horizontal) end, IEndPos the other.
      int IStartPos() const;
      int IEndPos() const;
      int IAxisSize() const { return IEndPos() - IStartPos(); }
      // Across the axis: the x of a vertical axis, the y of a horizontal one.
      int PosAxis() const;

      // A value's pixel along the axis and back. A range that is not finite
      // or has no width maps every value to the start; so does NaN and, on
      // a logarithmic axis, a value at or below 0. A logarithmic range that
      // reaches 0 or below maps from the smallest positive value shown
      // (else maximum / 1000).
      double ValueToPixel(double value) const;
      double PixelToValue(double pixel) const;
      // The value under a point of the screen: in 3-D view the point seen
      // on the front face of the box.
      double ScreenToValue(double x, double y) const;
      // ValueToPixel of many values, the mapping worked out once.
      void ValuesToPixels(double const *values, std::size_t count, double *pixels) const;

      // Whether the axis counts cells of towers (across or in depth).
      bool CountsCells() const;

      // The labels along the axis: steps of 1, 2 or 5 x 10^k (at least 1
      // on an axis that counts cells; decades on a
      // logarithmic axis, a table from 1 ms to 1 year for date-times), or
      // the points' own labels within the range, no closer than
      // MinLabelSpacing pixels; a range that is not finite or has no width
      // gets one label.
      std::vector<AxisLabel> VisibleLabels() const;
      static constexpr int MinLabelSpacing = 8;

      // The text of one label value as the axis formats it.
      std::string LabelText(double value, double step) const;

   private:
      struct Mapping
      {
         bool degenerate = true;
         double low = 0, high = 0;   // in log10 on a logarithmic axis
         double start_pixel = 0, end_pixel = 0;   // the pixels of low and high
      };
      Mapping mapping() const;
      double pixel_of(Mapping const &map, double value) const;
      std::string label_text(double value, double step, bool date_time) const;
      double smallest_positive_shown() const;
      bool point_labels(Mapping const &map, std::vector<AxisLabel> &out) const;
      // Calls visit(series, along_x) for each active series drawn on the axis.
      template<class Visit>
      void for_each_active_series(Visit visit) const;

      // The floor of a logarithmic range that reaches 0, kept until the
      // chart changes: drawing maps every point through it.
      struct FloorCache
      {
         bool valid = false;
         std::uint64_t change_count = 0;
         double floor = 0;
      };
      mutable FloorCache floor_cache;

      Chart &chart;
      double minimum = 0;
      double maximum = 0;
   };
}

#endif
