#ifndef PLOTWELL_GRAPHS_CHART_CHARTDRAWER_H
#define PLOTWELL_GRAPHS_CHART_CHARTDRAWER_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/LinePath.h"
#include "plotwell/graphs/chart/Painter.h"
#include "plotwell/graphs/chart/Projection3D.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Plotwell::Chart
{
   class CursorTool;

   // A gradient laid out on a rectangle: directions 0 to 3 along the
   // rectangle, 4 concentric rectangles from the centre, 5 and 6 circles
   // from that corner, 7 circles from the centre moved by the radial
   // offsets, 8 and 9 along a diagonal; start, the middle colour at the
   // balance, end.
   GradientFill LayOutGradient(Gradient const &gradient, RectI rect);

   // The band a series is drawn in: its horizontal axis's span across, its
   // vertical axis's span down.
   RectI SeriesBand(Series const &series);

   // The pixels between neighbouring bars of a series: the pixels its
   // points span over their count less one (the band's width over the
   // count for a single point).
   double BarSpacing(Series const &series);

   // Where a bar series stands among the active bar series side by side
   // (MultiBar Side) on its horizontal axis: Index of Count.
   struct BarPlace
   {
      std::size_t Index = 0, Count = 1;
   };
   BarPlace PlaceOfBars(Series const &series);

   // The point of an active series nearest to (x, y), no further than
   // tolerance pixels either way; of two at the same distance the later
   // series' (drawn on top).
   struct PointHit
   {
      Series *HitSeries = nullptr;
      std::size_t Index = 0;
   };
   std::optional<PointHit> PointAt(Chart &chart, int x, int y, int tolerance);

   // Draws a chart on a painter at the chart's size (Chart::SetSize), the
   // plot giving the legend its strip on the legend's side, in this order: panel, walls, grids, series (each between its BeforeDraw
   // and AfterDraw), cursors, axes, legend, title, zoom rectangle. The axes
   // and grids are those the series are drawn on (of a chart without series,
   // its left, bottom and custom axes). Keeps the line of
   // each series as it last drew it and takes it again while nothing it was
   // made from has changed.
   // In 3-D view (Projection3D) the walls facing the viewer (all of them
   // unless AutoHide) are the box's sides; each series takes a slice of the
   // depth, the series of one vertical axis front to back in their order;
   // towers stand on their grid of cells across the whole depth (the depth
   // axis); bars and towers are boxes, lines ribbons, areas slabs; the faces
   // of a series and the series themselves are drawn the furthest first.
   // The axes stand on the front face. GUI thread only.
   class ChartDrawer
   {
   public:
      explicit ChartDrawer(Chart &chart_): chart(chart_) {}

      // Off: every point of a line reaches the painter (for measurements).
      bool Decimation = true;
      // Set while the user drags a zoom rectangle (chart pixels).
      std::optional<RectI> ZoomBox;
      // Drawn over the series while active.
      std::vector<CursorTool const *> Cursors;

      void Draw(Painter &painter);
      // The zoom rectangle alone, in the chart's zoom pen (a window draws it
      // over its buffered chart while the user drags).
      void DrawZoomBox(Painter &painter, RectI box) const;

      struct Stats
      {
         std::size_t LineVertices = 0;   // vertices of line paths handed to the painter
         std::size_t Symbols = 0;        // point symbols drawn
         std::size_t CachedLines = 0;    // line series drawn from the cache
         std::size_t BuiltLines = 0;     // line series whose path was made anew
      };
      Stats const &LastStats() const noexcept { return stats; }

      // Drops every kept line.
      void ClearCache() noexcept { cache.clear(); }

      // Where the last drawing put the legend; none when it drew none.
      std::optional<RectI> LegendBox() const;

   private:
      struct AxisKey
      {
         double minimum = 0, maximum = 0;
         int start = 0, end = 0;
         bool logarithmic = false;
         friend bool operator==(AxisKey const &, AxisKey const &) = default;
      };
      struct LineKey
      {
         std::uint64_t values = 0;
         TColor color = 0;
         int width = 0;
         PenStyle style = PenStyle::Solid;
         NullTreatment nulls = NullTreatment::DontPaint;
         bool decimate = true;
         AxisKey x, y;
         int width_px = 0, height_px = 0;
         friend bool operator==(LineKey const &, LineKey const &) = default;
      };
      struct LegendPlace
      {
         RectI box;
         std::vector<Series const *> shown;
         std::size_t columns = 1;
         int cell_width = 0;   // of one entry: swatch, text and their pads
         int row = 0;          // text height of one entry
      };
      struct CachedLine
      {
         bool valid = false;
         LineKey key;
         LinePath path;
      };

      // A series' slice of the box's depth.
      struct DepthSlot
      {
         double Front = 0, Back = 0;
      };
      // The active series, in 3-D view the furthest first with its slot.
      std::vector<std::pair<Series *, DepthSlot>> series_in_depth() const;
      // BeforeDraw, the series clipped, its marks, AfterDraw; in 3-D view in its slot.
      void draw_one(Painter &painter, Series &series, RectI clip, DepthSlot const *slot);
      void draw_walls_3d(Painter &painter);
      void draw_grids_3d(Painter &painter);
      void draw_series_3d(Painter &painter, Series &series, DepthSlot slot);
      void draw_depth_axis(Painter &painter, Axis &axis);
      std::unordered_map<Series const *, DepthSlot> depth_slots() const;
      RectI projected_band(Series const &series, DepthSlot slot) const;
      // A point of the front face (or of a depth in 3-D view) on the screen.
      PointF place(double x, double y, double z = 0) const;

      void draw_panel(Painter &painter);
      void draw_walls(Painter &painter);
      void draw_grids(Painter &painter);
      void draw_series(Painter &painter, Series &series);
      void draw_line(Painter &painter, Series &series, bool decimate);
      void draw_line_by_point(Painter &painter, Series &series);
      void draw_symbols(Painter &painter, Series &series, RectI band);
      void draw_bars(Painter &painter, Series &series);
      void draw_area(Painter &painter, Series &series, bool decimate);
      void draw_marks(Painter &painter, Series &series);
      void draw_cursors(Painter &painter);
      void draw_axes(Painter &painter);
      void draw_axis(Painter &painter, Axis &axis);
      void lay_out_legend(Painter &painter);
      void draw_legend(Painter &painter);
      void draw_title(Painter &painter);
      void draw_zoom_box(Painter &painter);
      LinePath const &line_path(Series &series, bool decimate);
      void lay_out_labels(Painter &painter);
      std::vector<AxisLabel> const &labels_of(Axis const &axis) const;
      std::vector<Axis *> drawn_axes() const;
      void drop_stale_cache();

      Chart &chart;
      std::unordered_map<Series const *, CachedLine> cache;
      // The labels each axis shows in this drawing, thinned to fit.
      std::unordered_map<Axis const *, std::vector<AxisLabel>> labels;
      Stats stats;
      std::optional<LegendPlace> legend;
      // While a 3-D drawing is under way.
      std::optional<Projection3D> view;
      // The depth the marks of the series being drawn stand at.
      double marks_depth = 0;
      // Which walls this 3-D drawing shows, for their grid lines.
      bool back_shown = false, left_shown = false, bottom_shown = false;
   };
}

#endif
