#ifndef PLOTWELL_GRAPHS_CHART_SERIES_H
#define PLOTWELL_GRAPHS_CHART_SERIES_H

#include "plotwell/graphs/chart/ChartPart.h"
#include "plotwell/graphs/chart/Pen.h"
#include "plotwell/runtime/TObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Plotwell::Chart
{
   class Axis;
   class Chart;

   enum class SeriesKind : std::uint8_t
   {
      FastLine,
      Line,
      Bar,
      Area,
      Histogram,
      Point,
      Tower
   };

   enum class ValueOrder : std::uint8_t
   {
      None,        // points stay where they were added
      Ascending    // a point goes in after the last one with an X not above its own
   };

   // How a fast line draws its null points.
   enum class NullTreatment : std::uint8_t
   {
      DontPaint,   // a gap in the line
      Skip,        // the line joins the points on either side
      Ignore       // drawn as an ordinary point
   };

   enum class MultiBarKind : std::uint8_t
   {
      None,
      Side,
      Stacked,
      Stacked100
   };

   enum class MarksShape : std::uint8_t
   {
      Rectangle,
      RoundRectangle,
      Ellipse
   };

   enum class MarksStyle : std::uint8_t
   {
      Value,
      Percent,
      Label,
      LabelPercent,
      LabelValue,
      XValue,
      PointIndex,
      XY   // the X and the Y value
   };

   enum class PointerStyle : std::uint8_t
   {
      Rectangle,
      Circle,
      Triangle,
      DownTriangle,
      Cross,
      DiagCross,
      Star,
      Diamond,
      SmallDot,
      Nothing,
      LeftTriangle,
      RightTriangle,
      Hexagon
   };

   // The settings of one column of values; the values are the series'.
   class ValueList: public ChartPart
   {
   public:
      explicit ValueList(ChartPart &owner, std::string name): ChartPart(&owner), Name(*this, std::move(name)) {}

      Property<std::string> Name;
      Property<ValueOrder> Order{*this, ValueOrder::None};
      Property<bool> DateTime{*this, false};
   };

   class SeriesMarks: public ChartPart
   {
   public:
      explicit SeriesMarks(ChartPart &owner): ChartPart(&owner) {}

      Property<bool> Visible{*this, false};
      // Kept inside the series' band with the series; else free to reach
      // over the band's edge.
      Property<bool> Clip{*this, false};
      Property<MarksShape> Shape{*this, MarksShape::Rectangle};
      Property<bool> Transparent{*this, false};
      // Every how many points a mark is drawn (1: each).
      Property<int> DrawEvery{*this, 1};
      Property<TColor> Color{*this, clInfoBk};
      Property<MarksStyle> Style{*this, MarksStyle::Label};
      Pen Arrow{*this, clWhite};
      Pen Callout{*this, clBlack};

      void Assign(SeriesMarks const &other);
   };

   class SeriesPointer: public ChartPart
   {
   public:
      explicit SeriesPointer(ChartPart &owner): ChartPart(&owner) {}

      Property<bool> Visible{*this, false};
      Property<PointerStyle> Style{*this, PointerStyle::Rectangle};
      Property<int> HorizSize{*this, 4};
      Property<int> VertSize{*this, 4};
      // The axes leave room for the pointer at the ends of their range.
      Property<bool> InflateMargins{*this, true};

      void Assign(SeriesPointer const &other);
   };

   // A series of points of a chart. The values live in columns (X, Y and a
   // null bit per point; a colour or label only where a point has its own),
   // so millions of points fit. A change of kind keeps points and settings.
   // GUI thread only.
   class Series: public ChartPart, public TObject
   {
   public:
      Series(Chart &chart, SeriesKind kind);
      ~Series() override;

      Chart &ParentChart() const noexcept { return chart; }

      SeriesKind Kind() const noexcept { return kind; }
      void SetKind(SeriesKind next);

      // What the owner hangs on the series to find it again.
      void *Tag = nullptr;

      Property<std::string> Title{*this, ""};
      Property<bool> Active{*this, true};
      Property<TColor> Color;
      Property<bool> ColorEachPoint{*this, false};
      Pen LinePen{*this, clBlack};
      SeriesMarks Marks{*this};
      SeriesPointer Pointer{*this};
      ValueList XValues{*this, "X"};
      ValueList YValues{*this, "Y"};

      // Custom axes; none: the chart's LeftAxis and BottomAxis.
      void SetCustomVertAxis(Axis *axis);
      void SetCustomHorizAxis(Axis *axis);
      Axis *CustomVertAxis() const noexcept { return custom_vert; }
      Axis *CustomHorizAxis() const noexcept { return custom_horiz; }
      Axis &VertAxis() const;
      Axis &HorizAxis() const;

      std::function<void(Series &)> BeforeDraw;
      std::function<void(Series &)> AfterDraw;

      // Points. X of Add is the point's index; a colour of clDefault means
      // the series' colour.
      std::size_t Add(double y, std::string const &label = {}, TColor color = clDefault);
      std::size_t AddXY(double x, double y, std::string const &label = {}, TColor color = clDefault);
      std::size_t AddNull(std::string const &label = {});
      std::size_t AddNullXY(double x, double y, std::string const &label = {});
      std::size_t AddBar(double value, std::string const &label = {}, TColor color = clDefault) { return Add(value, label, color); }
      void Clear();
      std::size_t Count() const noexcept { return x.size(); }
      // EListError, deleting nothing, for a point past the end.
      void Delete(std::size_t index);
      void Delete(std::size_t start, std::size_t count);

      double XValue(std::size_t index) const;
      double YValue(std::size_t index) const;
      bool IsNull(std::size_t index) const;
      std::string Label(std::size_t index) const;
      // The point's own colour, clDefault when it has none.
      TColor PointColor(std::size_t index) const;
      // The colour the point is drawn in: its own, else on a bar or
      // histogram that colours each point the palette's, else the series'.
      TColor DrawColor(std::size_t index) const;

      // Calls visit(index, label) for each point that has a label, in order.
      template<class Visit>
      void ForEachLabel(Visit visit) const
      {
         for(auto const &entry: labels.entries)
            visit(entry.first, entry.second);
      }
      bool HasLabels() const noexcept { return !labels.entries.empty(); }
      bool HasPointColors() const noexcept { return !colors.entries.empty(); }

      // The columns as they are, for drawing millions of points without a
      // bounds check each.
      std::vector<double> const &XList() const noexcept { return x; }
      std::vector<double> const &YList() const noexcept { return y; }
      std::vector<bool> const &NullList() const noexcept { return null; }
      // Rises with every change of the points (for caches).
      std::uint64_t ValuesVersion() const noexcept { return values_version; }

      // The extent of the finite values that are not null; false without any.
      bool XRange(double &low, double &high) const;
      bool YRange(double &low, double &high) const;
      // The extent of the depth values of a tower's cells; false without any.
      bool ZRange(double &low, double &high) const;
      // Bars, histograms and towers stand on the value 0 and fill a cell
      // each across: the axes give them room for that.
      bool StandsOnZero() const noexcept
      {
         return kind == SeriesKind::Bar || kind == SeriesKind::Histogram || kind == SeriesKind::Tower;
      }
      // The smallest positive finite Y (X) within low..high, or 0.
      double SmallestPositive(bool along_x, double low, double high) const;

      // Fast line.
      Property<bool> DrawAll{*this, true};
      Property<bool> IgnoreNulls{*this, false};
      Property<NullTreatment> TreatNulls{*this, NullTreatment::DontPaint};
      // Line: whether neighbouring points are joined.
      Property<bool> DrawBetweenPoints{*this, true};
      // Bar.
      Property<MultiBarKind> MultiBar{*this, MultiBarKind::Side};
      Pen BarPen{*this, clBlack};
      Property<int> StackGroup{*this, 0};
      // Tower: a grid of NumXValues x NumZValues cells, 1-based.
      Property<int> NumXValues{*this, 10};
      Property<int> NumZValues{*this, 10};
      Property<TColor> PaletteStartColor{*this, clBlue};
      // Sets the cell (x, z), adding it as a point at (x, value) the first
      // time; EListError outside the grid.
      void SetGridValue(int x_index, int z_index, double value);
      bool GridValue(int x_index, int z_index, double &value) const;
      double ZValue(std::size_t index) const;

   private:
      // Values of a few points, by index, kept sorted.
      template<class T>
      struct SparseColumn
      {
         std::vector<std::pair<std::size_t, T>> entries;

         T const *find(std::size_t index) const;
         void set(std::size_t index, T value);
         void insert_at(std::size_t index);   // shifts entries at and above index up by one
         void erase(std::size_t start, std::size_t count);
         void clear() { entries.clear(); }
      };

      std::size_t insert_point(double x_value, double y_value, bool null, std::string const &label, TColor color);
      void check_index(std::size_t index) const;
      void assign_axis(Axis *&slot, Axis *axis);
      void values_changed();

      Chart &chart;
      SeriesKind kind;
      Axis *custom_vert = nullptr;
      Axis *custom_horiz = nullptr;
      std::vector<double> x;
      std::vector<double> y;
      std::vector<bool> null;
      SparseColumn<TColor> colors;
      SparseColumn<std::string> labels;
      std::vector<double> z;   // tower points only
      std::unordered_map<std::uint64_t, std::size_t> cells;
      std::uint64_t values_version = 0;

      friend class Chart;
   };
}

#endif
