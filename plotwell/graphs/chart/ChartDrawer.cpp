/*
 * Paints a chart through a Painter and answers which point lies near a pixel. Draw first lays out
 * the legend, whose strip shifts the plot, then the labels, then paints from back to front: panel,
 * walls, grids, series, cursors, axes, legend, title and zoom box. The label and legend layouts
 * are shared by the later steps of the same pass, while line paths stay cached between passes and
 * are rebuilt when their key changes. The 3-D view exists only during a pass; without it,
 * positions go to the painter unprojected.
 */
#include "plotwell/graphs/chart/ChartDrawer.h"

#include "plotwell/graphs/chart/CursorTool.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>

namespace Plotwell::Chart
{
   namespace
   {
      // Values mapped in one call; it bounds the pixel buffers however long the series is.
      constexpr std::size_t map_chunk = 4096;
      constexpr int tick_length = 4;
      constexpr int label_gap = 2;
      constexpr int title_top = 2;
      constexpr int legend_swatch = 16;
      constexpr int legend_pad = 4;
      constexpr int legend_row_gap = 2;
      constexpr int mark_corner = 3;

      FontSpec font_of(Font const &font)
      {
         return {font.Name, font.Size, ColorToRGB(font.Color), font.Bold, font.Italic};
      }

      // Tests the values and not their pixels: an axis maps NaN to its start, so the pixel of a
      // gap looks like an ordinary one.
      bool is_gap(bool null, double x, double y)
      {
         return null || !std::isfinite(x) || !std::isfinite(y);
      }

      // Hands visit(i, x, y) every value of the series with its pixel
      // position; the axes map a chunk of values at a time.
      template <typename Visit>
      void for_each_pixel(Series const &series, std::vector<double> &px, std::vector<double> &py, Visit &&visit)
      {
         px.resize(map_chunk);
         py.resize(map_chunk);
         std::vector<double> const &xs = series.XList();
         std::vector<double> const &ys = series.YList();
         // With 10000 values the chunks hold 4096, 4096 and 1808. The buffers carry only the
         // current chunk, so they are indexed by k while the visitor gets the index in the whole
         // series.
         for(std::size_t start = 0; start < xs.size(); start += map_chunk)
         {
            std::size_t const n = std::min(map_chunk, xs.size() - start);
            series.HorizAxis().ValuesToPixels(xs.data() + start, n, px.data());
            series.VertAxis().ValuesToPixels(ys.data() + start, n, py.data());
            for(std::size_t k = 0; k < n; ++k)
               visit(start + k, px[k], py[k]);
         }
      }

      // Six significant digits without regard to the locale: 0.5 stays "0.5" and 1234567 becomes
      // "1.23457e+06". A failed conversion gives an empty text.
      std::string number_text(double value)
      {
         std::array<char, 32> buffer{};
         auto const done = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 6);
         return done.ec == std::errc() ? std::string(buffer.data(), done.ptr) : std::string();
      }

      // 1, 2, 5, 10, 20, 50, ...
      std::size_t next_stride(std::size_t k)
      {
         // Finds the largest power of ten not above k, which gives the leading digit: 20 has power
         // 10 and digit 2, so 50 follows; 1 and 5 are doubled to 2 and 10. The argument must
         // itself be a member of the sequence.
         std::size_t power = 1;
         while(power * 10 <= k)
            power *= 10;
         return k / power == 2 ? power * 5 : k * 2;
      }

      // With its gradient when that is visible, else in its colour.
      void fill_area(Painter &painter, RectI rect, Gradient const &gradient, TColor color)
      {
         if(gradient.Visible)
         {
            painter.FillGradient(rect, LayOutGradient(gradient, rect));
            return;
         }
         painter.SetNoPen();
         painter.SetBrush(ColorToRGB(color));
         painter.Rectangle(rect);
      }

      void frame_area(Painter &painter, RectI rect)
      {
         painter.SetPen(clBlack, 1, PenStyle::Solid);
         painter.SetNoBrush();
         painter.Rectangle(rect);
      }

      // A column's whole pixel, held to the band so that far-off values stay
      // representable.
      int whole_pixel(double pixel)
      {
         return LinePathBuilder::ColumnOf(pixel);
      }
   }

   // Finds the first stop at or beyond the offset and blends it with the one before, channel by
   // channel. The stops must be in ascending order. Halfway between red values 0 and 255 the
   // result is 127.5, rounded to 128. Offsets outside the stops take the nearest end's colour.
   TColor GradientFill::ColorAt(double offset) const
   {
      if(Stops.empty())
         return clBlack;
      // Written as a negation so that a NaN offset also takes the first colour.
      if(!(offset > Stops.front().Offset))
         return Stops.front().Color;
      for(std::size_t i = 1; i < Stops.size(); ++i)
      {
         Stop const &a = Stops[i - 1], &b = Stops[i];
         if(offset <= b.Offset)
         {
            double const span = b.Offset - a.Offset;
            // The test for a positive span keeps two stops at the same offset from dividing by
            // zero.
            double const t = span > 0 ? (offset - a.Offset) / span : 1;
            auto mix = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
            return RGBColor(mix(RedOf(a.Color), RedOf(b.Color)), mix(GreenOf(a.Color), GreenOf(b.Color)),
               mix(BlueOf(a.Color), BlueOf(b.Color)));
         }
      }
      return Stops.back().Color;
   }

   // Turns the gradient's settings into colour stops from 0 to 1 and the geometry they run along
   // within the rectangle. Straight gradients run from From to To; radial ones spread from From
   // over Radius; the rectangular one runs from the centre to a corner.
   GradientFill LayOutGradient(Gradient const &gradient, RectI rect)
   {
      GradientFill fill;
      fill.Stops.push_back({0, ColorToRGB(gradient.StartColor)});
      // The clamp keeps the middle stop between the outer two, so the stops stay in the ascending
      // order ColorAt needs. A balance of 30 puts it at 0.3.
      if(gradient.HasMidColor())
         fill.Stops.push_back({std::clamp(gradient.Balance.Get(), 0, 100) / 100.0, ColorToRGB(gradient.MidColor)});
      fill.Stops.push_back({1, ColorToRGB(gradient.EndColor)});
      double const l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
      PointF const centre{(l + r) / 2, (t + b) / 2};
      double const diagonal = std::hypot(r - l, b - t);
      using Shape = GradientFill::Shape;
      switch(gradient.Direction.Get())
      {
      case GradientDirection::TopBottom: fill.From = {centre.X, t}; fill.To = {centre.X, b}; break;
      case GradientDirection::BottomTop: fill.From = {centre.X, b}; fill.To = {centre.X, t}; break;
      case GradientDirection::LeftRight: fill.From = {l, centre.Y}; fill.To = {r, centre.Y}; break;
      case GradientDirection::RightLeft: fill.From = {r, centre.Y}; fill.To = {l, centre.Y}; break;
      case GradientDirection::FromCenter:
         fill.Kind = Shape::Rectangles;
         fill.From = centre;
         fill.To = {l, t};
         break;
      case GradientDirection::FromTopLeft:
         fill.Kind = Shape::Radial;
         fill.From = {l, t};
         // A gradient from a corner needs the whole diagonal to reach the opposite corner: 500 for
         // a rectangle of 300 x 400. The one from the centre needs only half of it, 250.
         fill.Radius = diagonal;
         break;
      case GradientDirection::FromBottomLeft:
         fill.Kind = Shape::Radial;
         fill.From = {l, b};
         fill.Radius = diagonal;
         break;
      case GradientDirection::Radial:
         fill.Kind = Shape::Radial;
         fill.From = {centre.X + gradient.RadialX, centre.Y + gradient.RadialY};
         fill.Radius = diagonal / 2;
         break;
      case GradientDirection::DiagonalUp: fill.From = {l, b}; fill.To = {r, t}; break;
      case GradientDirection::DiagonalDown: fill.From = {l, t}; fill.To = {r, b}; break;
      }
      // Radial shapes set only centre and radius above; this adds the point on the rim to the
      // right of the centre.
      if(fill.Kind == Shape::Radial)
         fill.To = {fill.From.X + fill.Radius, fill.From.Y};
      return fill;
   }

   // The horizontal axis gives left and right, the vertical one top and bottom. An axis that spans
   // only part of the plot therefore narrows the band that its series are clipped to.
   RectI SeriesBand(Series const &series)
   {
      Axis const &h = series.HorizAxis();
      Axis const &v = series.VertAxis();
      return {h.IStartPos(), v.IStartPos(), h.IEndPos(), v.IEndPos()};
   }

   // Finds the active series' point nearest to a pixel within the tolerance, or nothing. The walk
   // over every value uses flat axis pixels, rounded as draw_symbols rounds them, so a hit agrees
   // with the symbol on the screen.
   std::optional<PointHit> PointAt(Chart &chart, int x, int y, int tolerance)
   {
      std::optional<PointHit> best;
      // Distances are whole numbers and the test below is strict, so with a tolerance of 3 a point
      // 3 pixels away counts and one 4 away does not.
      double best_distance = tolerance + 1;
      std::vector<double> px, py;
      // Runs from the last series to the first: later ones are drawn over earlier ones in the flat
      // view, and the strict comparison lets them win a tie. Within one series the lower index
      // wins.
      for(std::size_t s = chart.SeriesCount(); s-- > 0;)
      {
         Series &series = chart.SeriesAt(s);
         if(!series.Active)
            continue;
         std::vector<double> const &xs = series.XList();
         std::vector<double> const &ys = series.YList();
         std::vector<bool> const &nulls = series.NullList();
         for_each_pixel(series, px, py, [&](std::size_t i, double px_i, double py_i) {
            if(is_gap(nulls[i], xs[i], ys[i]))
               return;
            // The larger of the two offsets, so the area around the pixel is a square: 3 across
            // and 2 down is a distance of 3.
            double const distance = std::max(std::fabs(whole_pixel(px_i) - x), std::fabs(whole_pixel(py_i) - y));
            if(distance < best_distance)
            {
               best_distance = distance;
               best = PointHit{&series, i};
            }
         });
      }
      return best;
   }

   void ChartDrawer::Draw(Painter &painter)
   {
      stats = {};
      drop_stale_cache();
      // Before the labels: the legend's strip moves the axes.
      lay_out_legend(painter);
      lay_out_labels(painter);
      painter.SetAntialias(true);
      // Must come before any painting, because place projects through this view and falls back to
      // flat positions without it.
      if(chart.View3D.View3D)
         view.emplace(chart);
      else
         view.reset();
      draw_panel(painter);
      if(view)
      {
         draw_walls_3d(painter);
         draw_grids_3d(painter);
         // Here the order comes from series_in_depth and not from the chart's list; each series
         // carries the slot of depth it occupies.
         for(auto const &[series, slot]: series_in_depth())
            draw_one(painter, *series, projected_band(*series, slot), &slot);
      }
      else
      {
         draw_walls(painter);
         draw_grids(painter);
         for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
         {
            Series &series = chart.SeriesAt(i);
            if(series.Active)
               draw_one(painter, series, SeriesBand(series), nullptr);
         }
      }
      painter.SetAntialias(true);
      draw_cursors(painter);
      draw_axes(painter);
      if(view && chart.DepthAxis().Visible)
         draw_depth_axis(painter, chart.DepthAxis());
      draw_legend(painter);
      draw_title(painter);
      draw_zoom_box(painter);
      // A projection holds for one pass only, since size, plot or angles may differ by the next
      // one.
      view.reset();
   }

   // Draws one series with its marks between its two callbacks, which both run outside the clip. A
   // null slot means the flat view.
   void ChartDrawer::draw_one(Painter &painter, Series &series, RectI clip, DepthSlot const *slot)
   {
      if(series.BeforeDraw)
         series.BeforeDraw(series);
      if(chart.ClipSeries)
         painter.SetClip(clip);
      if(slot != nullptr)
         draw_series_3d(painter, series, *slot);
      else
         draw_series(painter, series);
      // Read by draw_marks to project each mark at the front of the series' slot, so it has to be
      // set before either call and is put back to 0 afterwards.
      marks_depth = slot != nullptr ? slot->Front : 0;
      bool const marks = series.Marks.Visible;
      if(marks && series.Marks.Clip)
         draw_marks(painter, series);
      if(chart.ClipSeries)
         painter.ResetClip();
      // The counterpart of the test above: marks are drawn once, either inside the clip or after
      // it is lifted, where they may reach beyond the band.
      if(marks && !series.Marks.Clip)
         draw_marks(painter, series);
      marks_depth = 0;
      if(series.AfterDraw)
         series.AfterDraw(series);
   }

   // Drops the paths of series that have left the chart, which would otherwise pile up. The keys
   // are only compared as addresses and not followed, as their series may already be destroyed.
   void ChartDrawer::drop_stale_cache()
   {
      std::unordered_set<Series const *> live;
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
         live.insert(&chart.SeriesAt(i));
      std::erase_if(cache, [&](auto const &entry) { return live.count(entry.first) == 0; });
   }

   std::vector<AxisLabel> const &ChartDrawer::labels_of(Axis const &axis) const
   {
      // Gives an axis that was not laid out an empty list to refer to, since the result is a
      // reference.
      static std::vector<AxisLabel> const none;
      auto const found = labels.find(&axis);
      return found != labels.end() ? found->second : none;
   }

   // Measures the labels of each drawn axis and keeps a subset whose texts don't touch. Grid and
   // axis drawing both read the kept list, so grid lines and ticks stay in step with the texts.
   void ChartDrawer::lay_out_labels(Painter &painter)
   {
      labels.clear();
      for(Axis *axis: drawn_axes())
      {
         std::vector<AxisLabel> all = axis->VisibleLabels();
         painter.SetFont(font_of(axis->LabelsFont));
         // How far each label reaches along the axis from its place.
         std::vector<double> half;
         for(AxisLabel const &label: all)
         {
            SizeI size{0, 0};
            for(std::string const &line: SplitLabelLines(label.Text, axis->LabelsMultiLine))
            {
               SizeI const part = painter.TextExtent(line);
               size.Width = std::max(size.Width, part.Width);
               size.Height += part.Height;
            }
            // Width matters along a horizontal axis, height along a vertical one. The gap is added
            // on both sides: two texts 30 wide count 15 + 2 each and need their places at least 34
            // pixels apart.
            half.push_back((axis->Horizontal ? size.Width : size.Height) / 2.0 + label_gap);
         }
         // Every k-th label, k the first of 1, 2, 5, 10, 20, ... at which
         // no two texts overlap; the kept ones start at a round value.
         std::vector<AxisLabel> kept;
         for(std::size_t k = 1;; k = next_stride(k))
         {
            std::size_t first = 0;
            if(all.size() > 1 && k > 1)
            {
               // The value distance between two kept labels. With labels 3, 4, 5, ... and k = 5 it
               // is 5, so the first kept is 5, followed by 10 and 15. If no label is a multiple,
               // the count starts at the first one.
               double const stride = (all[1].Value - all[0].Value) * static_cast<double>(k);
               for(std::size_t i = 0; i < k && i < all.size(); ++i)
               {
                  double const ratio = all[i].Value / stride;
                  // The small tolerance takes in label values that rounding has left just beside a
                  // multiple.
                  if(std::fabs(ratio - std::round(ratio)) < 1e-6)
                  {
                     first = i;
                     break;
                  }
               }
            }
            kept.clear();
            bool overlaps = false;
            std::size_t previous = 0;
            for(std::size_t i = first; i < all.size(); i += k)
            {
               // Compares with the last kept label only; the labels are in order along the axis,
               // so that is the nearest one.
               if(!kept.empty() && std::fabs(all[i].Pixel - all[previous].Pixel) < half[i] + half[previous])
               {
                  overlaps = true;
                  break;
               }
               kept.push_back(all[i]);
               previous = i;
            }
            // Once k reaches the number of labels, at most one is kept and nothing can overlap, so
            // the loop ends. An empty list leaves in the first round.
            if(!overlaps || k >= all.size())
               break;
         }
         labels.emplace(axis, std::move(kept));
      }
   }

   void ChartDrawer::draw_panel(Painter &painter)
   {
      fill_area(painter, {0, 0, chart.Width(), chart.Height()}, chart.PanelGradient, chart.Color);
   }

   void ChartDrawer::draw_walls(Painter &painter)
   {
      Wall const &wall = chart.BackWall;
      if(!wall.Visible)
         return;
      PlotRectangle const plot = chart.PlotRect();
      RectI const rect{plot.Left, plot.Top, plot.Right, plot.Bottom};
      // Transparent drops only the fill; the frame below is drawn for every visible wall.
      if(!wall.Transparent)
         fill_area(painter, rect, wall.WallGradient, wall.Color);
      frame_area(painter, rect);
   }

   // Collects axes in the order they are first met, each once even when several series share it.
   // Invisible axes are in the list too, so those who draw from it must test Visible themselves.
   std::vector<Axis *> ChartDrawer::drawn_axes() const
   {
      std::vector<Axis *> axes;
      auto add = [&](Axis *axis) {
         if(std::find(axes.begin(), axes.end(), axis) == axes.end())
            axes.push_back(axis);
      };
      // Once the chart has series, an axis none of them is drawn on is not
      // drawn: it would label a range nothing shows.
      if(chart.SeriesCount() == 0)
      {
         add(&chart.LeftAxis());
         add(&chart.BottomAxis());
         for(std::size_t i = 0; i < chart.CustomAxisCount(); ++i)
            add(&chart.CustomAxis(i));
         return axes;
      }
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
      {
         Series const &series = chart.SeriesAt(i);
         add(&series.VertAxis());
         add(&series.HorizAxis());
      }
      // No series names the depth axis as one of its two, so it is added here for the 3-D view.
      if(chart.View3D.View3D && chart.DepthAxis().Visible)
         add(&chart.DepthAxis());
      return axes;
   }

   // The one way from plot to screen for marks, cursors and axes: projected while a view exists,
   // otherwise x and y unchanged and the depth ignored.
   PointF ChartDrawer::place(double x, double y, double z) const
   {
      return view ? view->ToScreen(x, y, z) : PointF{x, y};
   }

   void ChartDrawer::draw_grids(Painter &painter)
   {
      PlotRectangle const plot = chart.PlotRect();
      for(Axis *axis: drawn_axes())
      {
         if(!axis->Visible || !axis->Grid.Visible)
            continue;
         painter.SetPen(ColorToRGB(axis->Grid.Color), axis->Grid.Width, axis->Grid.Style);
         for(AxisLabel const &label: labels_of(*axis))
         {
            // Moves the line to the middle of its pixel, 100.7 to 100.5, so that a line one pixel
            // wide fills one column or row instead of smearing over two.
            double const at = std::floor(label.Pixel) + 0.5;
            if(axis->Horizontal)
               painter.Line({at, static_cast<double>(plot.Top)}, {at, static_cast<double>(plot.Bottom)});
            else
               painter.Line({static_cast<double>(plot.Left), at}, {static_cast<double>(plot.Right), at});
         }
      }
   }

   void ChartDrawer::draw_series(Painter &painter, Series &series)
   {
      // Thinning needs both the drawer's setting and the painter's consent, so a painter that
      // wants every point still gets them.
      bool const decimate = Decimation && painter.Decimates();
      switch(series.Kind())
      {
      case SeriesKind::FastLine:
         draw_line(painter, series, decimate);
         break;
      case SeriesKind::Line:
         if(series.DrawBetweenPoints)
            draw_line(painter, series, decimate);
         // Symbols come after the line so that they lie on top of it.
         if(series.Pointer.Visible)
            draw_symbols(painter, series, SeriesBand(series));
         break;
      case SeriesKind::Point:
      case SeriesKind::Tower:
         draw_symbols(painter, series, SeriesBand(series));
         break;
      case SeriesKind::Bar:
      case SeriesKind::Histogram:
         draw_bars(painter, series);
         break;
      case SeriesKind::Area:
         draw_area(painter, series, decimate);
         break;
      }
   }

   // Returns the series' path in pixels, from the cache when nothing that shapes it has changed.
   // The reference points into the cache and holds until the path is rebuilt or its series is
   // dropped.
   LinePath const &ChartDrawer::line_path(Series &series, bool decimate)
   {
      Axis const &h = series.HorizAxis();
      Axis const &v = series.VertAxis();
      LineKey key;
      // The version stands for the values themselves, which spares comparing them. Any new setting
      // that moves or drops points of the path has to join this key, or the old path would go on
      // being drawn.
      key.values = series.ValuesVersion();
      key.color = ColorToRGB(series.Color);
      key.width = series.LinePen.Width;
      key.style = series.LinePen.Style;
      key.nulls = series.TreatNulls;
      key.decimate = decimate;
      key.x = {h.Minimum(), h.Maximum(), h.IStartPos(), h.IEndPos(), h.Logarithmic};
      key.y = {v.Minimum(), v.Maximum(), v.IStartPos(), v.IEndPos(), v.Logarithmic};
      key.width_px = chart.Width();
      key.height_px = chart.Height();
      // Creates an empty entry for a series seen for the first time; its valid flag then forces
      // the build.
      CachedLine &entry = cache[&series];
      if(entry.valid && entry.key == key)
      {
         ++stats.CachedLines;
         return entry.path;
      }
      ++stats.BuiltLines;
      entry.valid = true;
      entry.key = key;
      entry.path.Clear();
      std::vector<double> const &xs = series.XList();
      std::vector<double> const &ys = series.YList();
      std::vector<bool> const &nulls = series.NullList();
      NullTreatment const treatment = series.TreatNulls;
      std::vector<double> px, py;
      LinePathBuilder builder(entry.path, decimate);
      for_each_pixel(series, px, py, [&](std::size_t i, double x_px, double y_px) {
         if(is_gap(nulls[i], xs[i], ys[i]))
         {
            // A gap either ends the current run, or is passed over so that its neighbours are
            // joined, or, under the remaining treatment, is drawn at its stored value. The last
            // needs finite values, so others are passed over there too.
            if(treatment == NullTreatment::DontPaint)
            {
               builder.Break();
               return;
            }
            if(treatment == NullTreatment::Skip || !std::isfinite(xs[i]) || !std::isfinite(ys[i]))
               return;
         }
         builder.Add(x_px, y_px);
      });
      // The path may be read only after this call, which closes the last run.
      builder.Finish();
      return entry.path;
   }

   void ChartDrawer::draw_line(Painter &painter, Series &series, bool decimate)
   {
      if(!series.LinePen.Visible)
         return;
      // The cached path has no link from vertices back to points, so lines coloured by point take
      // a way of their own.
      if(series.HasPointColors())
      {
         draw_line_by_point(painter, series);
         return;
      }
      // Dashes must follow the whole path, so a dashed line keeps every point.
      bool const solid = series.LinePen.Style == PenStyle::Solid;
      LinePath const &path = line_path(series, decimate && solid);
      painter.SetPen(ColorToRGB(series.Color), series.LinePen.Width, series.LinePen.Style);
      // Each run is a polyline of its own, which keeps the gaps between runs open. A run covers
      // the points from begin up to, but not including, end.
      for(std::size_t run = 0; run < path.RunCount(); ++run)
      {
         std::size_t const begin = path.RunBegin(run), end = path.RunEnd(run);
         painter.Polyline(path.Points.data() + begin, end - begin);
         stats.LineVertices += end - begin;
      }
   }

   // Draws one segment per pair of neighbouring points, without cache or thinning, and follows the
   // same rules for gaps as line_path.
   void ChartDrawer::draw_line_by_point(Painter &painter, Series &series)
   {
      Axis const &h = series.HorizAxis();
      Axis const &v = series.VertAxis();
      bool have = false;
      PointF previous;
      for(std::size_t i = 0; i < series.Count(); ++i)
      {
         double const x = series.XValue(i), y = series.YValue(i);
         if(is_gap(series.IsNull(i), x, y))
         {
            if(series.TreatNulls == NullTreatment::DontPaint)
            {
               // Forgets the previous point, so the next valid one starts a new piece without a
               // segment leading to it.
               have = false;
               continue;
            }
            if(series.TreatNulls == NullTreatment::Skip || !std::isfinite(x) || !std::isfinite(y))
               continue;
         }
         PointF const here{whole_pixel(h.ValueToPixel(x)) + 0.5, v.ValueToPixel(y)};
         if(have)
         {
            // A segment takes the colour of the point it ends at; the colour of a piece's first
            // point is therefore not seen in the line.
            painter.SetPen(ColorToRGB(series.DrawColor(i)), series.LinePen.Width, series.LinePen.Style);
            painter.Line(previous, here);
            stats.LineVertices += 2;
         }
         previous = here;
         have = true;
      }
   }

   // Draws a symbol at each point whose pixel lies inside the band. Points are tested by their
   // centre, so a symbol at the edge may still reach over it.
   void ChartDrawer::draw_symbols(Painter &painter, Series &series, RectI band)
   {
      SeriesPointer const &pointer = series.Pointer;
      if(pointer.Style == PointerStyle::Nothing || band.Width() <= 0 || band.Height() <= 0)
         return;
      int const hs = std::max(0, pointer.HorizSize.Get()), vs = std::max(0, pointer.VertSize.Get());
      // A later symbol on a pixel already drawn would cover the same pixels,
      // unless it has a colour of its own.
      bool const skip_repeats = !series.HasPointColors();
      // One flag per pixel of the band, 240000 for 600 x 400. The factors are widened before they
      // are multiplied, so a large band doesn't overflow an int.
      std::vector<bool> drawn(skip_repeats ? static_cast<std::size_t>(band.Width()) * static_cast<std::size_t>(band.Height()) : 0);
      std::vector<double> const &xs = series.XList();
      std::vector<double> const &ys = series.YList();
      std::vector<bool> const &nulls = series.NullList();
      std::vector<double> px, py;
      // Symbols are small and set on whole pixels, so they are drawn with hard edges; smoothing is
      // switched back on at the end.
      painter.SetAntialias(false);
      TColor current = clNone;
      for_each_pixel(series, px, py, [&](std::size_t i, double x_px, double y_px) {
         if(is_gap(nulls[i], xs[i], ys[i]))
            return;
         int const x = whole_pixel(x_px), y = whole_pixel(y_px);
         // Must precede the cell calculation, which would index outside the flags for a pixel
         // beyond the band.
         if(!band.Contains(x, y))
            return;
         if(skip_repeats)
         {
            // Rows follow one another: in a band 600 wide starting at (50, 20), pixel (53, 22) has
            // the cell 2 x 600 + 3 = 1203.
            std::size_t const cell = static_cast<std::size_t>(y - band.Top) * static_cast<std::size_t>(band.Width())
               + static_cast<std::size_t>(x - band.Left);
            if(drawn[cell])
               return;
            drawn[cell] = true;
         }
         TColor const color = ColorToRGB(series.HasPointColors() ? series.DrawColor(i) : series.Color.Get());
         // Pen and brush change only with the colour, which saves two calls per symbol in a series
         // of one colour.
         if(color != current)
         {
            painter.SetPen(color, 1, PenStyle::Solid);
            painter.SetBrush(color);
            current = color;
         }
         // Right and bottom are exclusive, so a half size of 4 gives a box 9 pixels wide with the
         // point's pixel in the middle.
         RectI const box{x - hs, y - vs, x + hs + 1, y + vs + 1};
         // Here right and bottom are the last pixels inside the box; the halves added below move
         // corners and line ends to pixel centres.
         double const l = box.Left, t = box.Top, r = box.Right - 1, b = box.Bottom - 1;
         double const cx = x + 0.5, cy = y + 0.5;
         switch(pointer.Style.Get())
         {
         case PointerStyle::Rectangle: painter.Rectangle(box); break;
         case PointerStyle::Circle: painter.Ellipse(box); break;
         // One pixel, whatever the pointer's sizes are.
         case PointerStyle::SmallDot: painter.Rectangle({x, y, x + 1, y + 1}); break;
         case PointerStyle::Triangle:
         {
            PointF const corners[] = {{cx, t + 0.5}, {r + 0.5, b + 0.5}, {l + 0.5, b + 0.5}};
            painter.Polygon(corners, 3);
            break;
         }
         case PointerStyle::DownTriangle:
         {
            PointF const corners[] = {{l + 0.5, t + 0.5}, {r + 0.5, t + 0.5}, {cx, b + 0.5}};
            painter.Polygon(corners, 3);
            break;
         }
         case PointerStyle::LeftTriangle:
         {
            PointF const corners[] = {{l + 0.5, cy}, {r + 0.5, t + 0.5}, {r + 0.5, b + 0.5}};
            painter.Polygon(corners, 3);
            break;
         }
         case PointerStyle::RightTriangle:
         {
            PointF const corners[] = {{r + 0.5, cy}, {l + 0.5, b + 0.5}, {l + 0.5, t + 0.5}};
            painter.Polygon(corners, 3);
            break;
         }
         case PointerStyle::Hexagon:
         {
            // The flat top and bottom leave out a quarter at each end: with l = 0 and r = 8 they
            // run from 2 to 6.
            double const quarter = (r - l) / 4;
            PointF const corners[] = {{l + 0.5, cy}, {l + quarter + 0.5, t + 0.5}, {r - quarter + 0.5, t + 0.5},
               {r + 0.5, cy}, {r - quarter + 0.5, b + 0.5}, {l + quarter + 0.5, b + 0.5}};
            painter.Polygon(corners, 6);
            break;
         }
         case PointerStyle::Diamond:
         {
            PointF const corners[] = {{cx, t + 0.5}, {r + 0.5, cy}, {cx, b + 0.5}, {l + 0.5, cy}};
            painter.Polygon(corners, 4);
            break;
         }
         case PointerStyle::Cross:
            painter.Line({l + 0.5, cy}, {r + 0.5, cy});
            painter.Line({cx, t + 0.5}, {cx, b + 0.5});
            break;
         case PointerStyle::DiagCross:
            painter.Line({l + 0.5, t + 0.5}, {r + 0.5, b + 0.5});
            painter.Line({l + 0.5, b + 0.5}, {r + 0.5, t + 0.5});
            break;
         case PointerStyle::Star:
            painter.Line({l + 0.5, cy}, {r + 0.5, cy});
            painter.Line({cx, t + 0.5}, {cx, b + 0.5});
            painter.Line({l + 0.5, t + 0.5}, {r + 0.5, b + 0.5});
            painter.Line({l + 0.5, b + 0.5}, {r + 0.5, t + 0.5});
            break;
         case PointerStyle::Nothing: break;
         }
         ++stats.Symbols;
      });
      painter.SetAntialias(true);
   }

   // Gives the average distance in pixels between neighbouring points, as bars have no width of
   // their own. Five values spread over 400 pixels give 400 / 4 = 100. Only finite X values count,
   // in any order.
   double BarSpacing(Series const &series)
   {
      Axis const &h = series.HorizAxis();
      std::size_t count = 0;
      double low = std::numeric_limits<double>::infinity(), high = -low;
      for(double const x: series.XList())
         if(std::isfinite(x))
         {
            ++count;
            low = std::min(low, x);
            high = std::max(high, x);
         }
      double const band = SeriesBand(series).Width();
      // A single value, or several at the same X, have no distance; they share the band instead,
      // so 3 equal values in 600 pixels get 200 each. The count is raised to 1 to keep an empty
      // series from dividing by zero.
      if(count < 2 || !(high > low))
         return band / static_cast<double>(std::max<std::size_t>(count, 1));
      double const spacing = std::fabs(h.ValueToPixel(high) - h.ValueToPixel(low)) / static_cast<double>(count - 1);
      // Distinct values can still fall on the same pixel, for instance when the axis range has no
      // width.
      return spacing > 0 ? spacing : band / static_cast<double>(count);
   }

   // Works out which of the side-by-side bars in a cell belongs to this series. Only active bar
   // series in the same mode and on the same horizontal axis take a place; other kinds keep the
   // defaults of BarPlace.
   BarPlace PlaceOfBars(Series const &series)
   {
      BarPlace place;
      if(series.Kind() != SeriesKind::Bar || series.MultiBar.Get() != MultiBarKind::Side)
         return place;
      Chart const &chart = series.ParentChart();
      place.Count = 0;
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
      {
         Series const &other = chart.SeriesAt(i);
         if(!other.Active || other.Kind() != SeriesKind::Bar || other.MultiBar.Get() != MultiBarKind::Side
            || &other.HorizAxis() != &series.HorizAxis())
            continue;
         // The number of places counted so far, so the bars stand from left to right in the order
         // of the chart's series.
         if(&other == &series)
            place.Index = place.Count;
         ++place.Count;
      }
      // An inactive series isn't counted itself and may find no others; the count stays at least 1
      // because draw_bars divides by it.
      place.Count = std::max<std::size_t>(place.Count, 1);
      return place;
   }

   void ChartDrawer::draw_bars(Painter &painter, Series &series)
   {
      if(series.Count() == 0)
         return;
      Axis const &h = series.HorizAxis();
      Axis const &v = series.VertAxis();
      RectI const band = SeriesBand(series);
      // Histogram bins touch each other, while bars leave 30 per cent of their cell empty.
      double const share = series.Kind() == SeriesKind::Histogram ? 1.0 : 0.7;
      // Bars side by side share their cell.
      BarPlace const place = PlaceOfBars(series);
      double const width = BarSpacing(series) * share / static_cast<double>(place.Count);
      // Centres the group on the point. With a spacing of 100 and two bar series, each bar is 100
      // x 0.7 / 2 = 35 wide and the offsets are -17.5 and 17.5.
      double const offset = (static_cast<double>(place.Index) - (place.Count - 1) / 2.0) * width;
      // The cut to whole pixels is made up by the centre pixel: a width of 35 gives 17, and the
      // bar covers 17 + 1 + 17 = 35. Very narrow bars still get one pixel.
      int const half = std::max(0, static_cast<int>(width / 2));
      double base = v.ValueToPixel(0);
      // When 0 lies outside the axis range, the bars grow from the band's nearest edge.
      base = std::clamp(base, static_cast<double>(band.Top), static_cast<double>(band.Bottom));
      if(series.BarPen.Visible)
         painter.SetPen(ColorToRGB(series.BarPen.Color), series.BarPen.Width, series.BarPen.Style);
      else
         painter.SetNoPen();
      for(std::size_t i = 0; i < series.Count(); ++i)
      {
         double const x = series.XValue(i), y = series.YValue(i);
         if(is_gap(series.IsNull(i), x, y))
            continue;
         int const cx = whole_pixel(h.ValueToPixel(x) + offset);
         // Taking the smaller and the larger pixel lets bars for values below the base hang down
         // from it, where top and bottom would otherwise be swapped.
         int const top = whole_pixel(std::min(base, v.ValueToPixel(y)));
         int const bottom = whole_pixel(std::max(base, v.ValueToPixel(y)));
         painter.SetBrush(ColorToRGB(series.DrawColor(i)));
         // The rectangle's right and bottom are exclusive; adding 1 keeps a bar whose value equals
         // the base visible as a line one pixel high.
         painter.Rectangle({cx - half, top, cx + half + 1, bottom + 1});
      }
   }

   // Fills between the line's path and the level of 0, run by run, then draws the line over the
   // fill. The path is the cached one that line_path also serves to plain lines.
   void ChartDrawer::draw_area(Painter &painter, Series &series, bool decimate)
   {
      LinePath const &path = line_path(series, decimate);
      Axis const &v = series.VertAxis();
      RectI const band = SeriesBand(series);
      double const base = std::clamp(v.ValueToPixel(0), static_cast<double>(band.Top), static_cast<double>(band.Bottom));
      painter.SetNoPen();
      painter.SetBrush(ColorToRGB(series.Color));
      std::vector<PointF> outline;
      for(std::size_t run = 0; run < path.RunCount(); ++run)
      {
         std::size_t const begin = path.RunBegin(run), end = path.RunEnd(run);
         outline.assign(path.Points.begin() + static_cast<std::ptrdiff_t>(begin), path.Points.begin() + static_cast<std::ptrdiff_t>(end));
         // Closes the run along the base: points (10, 40) and (20, 30) over a base of 100 are
         // followed by (20, 100) and (10, 100). This needs a run with at least one point.
         outline.push_back({outline.back().X, base});
         outline.push_back({outline.front().X, base});
         painter.Polygon(outline.data(), outline.size());
      }
      if(series.LinePen.Visible)
      {
         painter.SetPen(ColorToRGB(series.LinePen.Color), series.LinePen.Width, series.LinePen.Style);
         // Only the runs themselves are stroked, so no line appears down the sides or along the
         // base.
         for(std::size_t run = 0; run < path.RunCount(); ++run)
         {
            std::size_t const begin = path.RunBegin(run), end = path.RunEnd(run);
            painter.Polyline(path.Points.data() + begin, end - begin);
            stats.LineVertices += end - begin;
         }
      }
   }

   // Writes a text above every n-th point. Points are counted by index, gaps included, so a gap
   // that falls on the step leaves its mark out and the next point doesn't take its place.
   void ChartDrawer::draw_marks(Painter &painter, Series &series)
   {
      SeriesMarks const &marks = series.Marks;
      // At least 1, since a step of 0 would keep the loop on the first point forever.
      std::size_t const every = static_cast<std::size_t>(std::max(1, marks.DrawEvery.Get()));
      Axis const &h = series.HorizAxis();
      Axis const &v = series.VertAxis();
      painter.SetFont(FontSpec{});
      for(std::size_t i = 0; i < series.Count(); i += every)
      {
         double const x = series.XValue(i), y = series.YValue(i);
         if(is_gap(series.IsNull(i), x, y))
            continue;
         std::string text;
         switch(marks.Style.Get())
         {
         case MarksStyle::Label:
         case MarksStyle::LabelValue:
         case MarksStyle::LabelPercent:
            text = series.Label(i);
            // Points without a label of their own show their Y value, so the mark isn't an empty
            // box.
            if(text.empty())
               text = number_text(y);
            break;
         case MarksStyle::XValue: text = number_text(x); break;
         case MarksStyle::PointIndex: text = std::to_string(i); break;
         case MarksStyle::XY: text = number_text(x) + " " + number_text(y); break;
         case MarksStyle::Value:
         case MarksStyle::Percent: text = number_text(y); break;
         }
         SizeI const size = painter.TextExtent(text);
         PointF const at = place(h.ValueToPixel(x), v.ValueToPixel(y), marks_depth);
         int const cx = whole_pixel(at.X);
         // Leaves 4 pixels between the box and the point. A text of 20 x 12 over (100, 50) gets
         // the box from (88, 30) to (113, 46), and its text starts at (90, 32).
         int const bottom = whole_pixel(at.Y) - 4;
         // The text's box, its centre over the point.
         RectI const box{cx - size.Width / 2 - 2, bottom - size.Height - 4, cx + size.Width / 2 + 3, bottom};
         // Transparent marks lose their box only; the text below is drawn at the same place either
         // way.
         if(!marks.Transparent)
         {
            painter.SetPen(ColorToRGB(marks.Callout.Color), 1, PenStyle::Solid);
            painter.SetBrush(ColorToRGB(marks.Color));
            switch(marks.Shape.Get())
            {
            case MarksShape::Rectangle: painter.Rectangle(box); break;
            case MarksShape::RoundRectangle: painter.RoundRectangle(box, mark_corner); break;
            case MarksShape::Ellipse:
            {
               // Wide enough by the square root of two that the box's
               // corners, and the text, stay inside it.
               int const half_width = static_cast<int>(std::ceil(box.Width() * std::numbers::sqrt2 / 2));
               int const half_height = static_cast<int>(std::ceil(box.Height() * std::numbers::sqrt2 / 2));
               int const cy = (box.Top + box.Bottom) / 2;
               painter.Ellipse({cx - half_width, cy - half_height, cx + half_width + 1, cy + half_height + 1});
               break;
            }
            }
         }
         painter.Text(text, box.Left + 2, box.Top + 2, 0);
      }
   }

   void ChartDrawer::draw_cursors(Painter &painter)
   {
      for(CursorTool const *cursor: Cursors)
      {
         if(!cursor->Active || !cursor->CursorPen.Visible)
            continue;
         RectI const span = cursor->Span();
         double const x = cursor->Pixel() + 0.5;
         painter.SetPen(ColorToRGB(cursor->CursorPen.Color), cursor->CursorPen.Width, cursor->CursorPen.Style);
         // The ends are projected one by one, so in 3-D view the cursor tilts with the box.
         painter.Line(place(x, span.Top), place(x, span.Bottom));
      }
   }

   void ChartDrawer::draw_axes(Painter &painter)
   {
      for(Axis *axis: drawn_axes())
         if(axis->Visible && !axis->IsDepth())
            draw_axis(painter, *axis);
   }

   // Draws the axis line, its ticks and labels, then its title, working outward from the plot.
   // Positions are worked out flat along and across the axis and pass through anchor, so the same
   // code serves the 3-D view.
   void ChartDrawer::draw_axis(Painter &painter, Axis &axis)
   {
      int const start = axis.IStartPos(), end = axis.IEndPos(), at = axis.PosAxis();
      double const across = at + 0.5;
      // Where a place along the axis shows: on the front face in 3-D view.
      auto anchor = [&](double along) { return axis.Horizontal ? place(along, across) : place(across, along); };
      if(axis.AxisPen.Visible)
      {
         painter.SetPen(ColorToRGB(axis.AxisPen.Color), axis.AxisPen.Width, axis.AxisPen.Style);
         painter.Line(anchor(start), anchor(end));
      }
      // Vertical axes put their labels to the left, horizontal ones below,
      // and the other way round on the other side.
      int const outward = axis.OtherSide ? (axis.Horizontal ? -1 : 1) : (axis.Horizontal ? 1 : -1);
      // The distance from the axis at which the next text may start. Ticks and gap give 4 + 2 = 6;
      // labels 14 high raise it to 6 + 14 + 2 = 22, where the title of a horizontal axis begins.
      int reach = tick_length + label_gap;
      if(axis.Labels)
      {
         painter.SetFont(font_of(axis.LabelsFont));
         painter.SetPen(ColorToRGB(axis.AxisPen.Color), 1, PenStyle::Solid);
         int widest = 0, tallest = 0;
         for(AxisLabel const &label: labels_of(axis))
         {
            // Rounded as in draw_grids, so that a tick continues its grid line.
            PointF const tick = anchor(std::floor(label.Pixel) + 0.5);
            double const p = axis.Horizontal ? tick.X : tick.Y;
            double const base = axis.Horizontal ? tick.Y : tick.X;
            if(axis.Horizontal)
               painter.Line(tick, {tick.X, tick.Y + outward * tick_length});
            else
               painter.Line(tick, {tick.X + outward * tick_length, tick.Y});
            std::vector<std::string> const lines = SplitLabelLines(label.Text, axis.LabelsMultiLine);
            int height = 0, width = 0;
            std::vector<SizeI> sizes;
            for(std::string const &line: lines)
            {
               SizeI const size = painter.TextExtent(line);
               sizes.push_back(size);
               height += size.Height;
               width = std::max(width, size.Width);
            }
            // The top of the whole block of lines: just beyond the tick on a horizontal axis,
            // centred on the tick on a vertical one. Each line then moves y down by its own
            // height.
            double y = axis.Horizontal ? (outward > 0 ? base + reach : base - reach - height) : p - height / 2.0;
            for(std::size_t k = 0; k < lines.size(); ++k)
            {
               double x;
               if(axis.Horizontal)
                  x = p - sizes[k].Width / 2.0;
               else
                  x = outward > 0 ? base + reach : base - reach - sizes[k].Width;
               if(axis.LabelsExponent)
               {
                  LabelParts const parts = SplitLabelExponent(lines[k]);
                  painter.Text(parts.Base, x, y, 0);
                  // The exponent starts where the base ends and stands a third of the line's
                  // height higher, in the same font.
                  if(!parts.Exponent.empty())
                     painter.Text(parts.Exponent, x + painter.TextExtent(parts.Base).Width, y - sizes[k].Height / 3.0, 0);
               }
               else
                  painter.Text(lines[k], x, y, 0);
               y += sizes[k].Height;
            }
            widest = std::max(widest, width);
            tallest = std::max(tallest, height);
         }
         reach += (axis.Horizontal ? tallest : widest) + label_gap;
      }
      AxisTitle const &title = axis.Title;
      if(!title.Visible || title.Text.Get().empty())
         return;
      painter.SetFont(font_of(title.TitleFont));
      SizeI const size = painter.TextExtent(title.Text);
      PointF const middle = anchor((start + end) / 2.0);
      if(axis.Horizontal)
      {
         double const y = outward > 0 ? middle.Y + reach : middle.Y - reach - size.Height;
         painter.Text(title.Text, middle.X - size.Width / 2.0, y, title.Angle);
      }
      else
      {
         // Turned a quarter up: the text runs from bottom to top.
         double const x = outward > 0 ? middle.X + reach : middle.X - reach - size.Height;
         // Turned text starts at its lower end, hence half its width below the middle, and its
         // height is what it takes up across the axis.
         painter.Text(title.Text, x, middle.Y + size.Width / 2.0, 90);
      }
   }

   // Reports the box of the latest layout, which outlasts the pass; nothing when the legend was
   // hidden or had no entries.
   std::optional<RectI> ChartDrawer::LegendBox() const
   {
      if(!legend)
         return std::nullopt;
      return legend->box;
   }

   // Chooses the legend's entries, arranges them in a grid and reserves the strip that PlotRect
   // then leaves out. This has to run before anything reads an axis position.
   void ChartDrawer::lay_out_legend(Painter &painter)
   {
      legend.reset();
      // Set to 0 before PlotRect is asked below, so the strip of the previous pass doesn't count,
      // and so that both early returns leave no space reserved.
      chart.SetLegendSpace(0);
      Legend const &settings = chart.ChartLegend;
      if(!settings.Visible)
         return;
      LegendPlace place;
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
      {
         Series const &series = chart.SeriesAt(i);
         // Untitled and inactive series get no entry; with none left, there is no legend at all.
         if(series.Active && !series.Title.Get().empty())
            place.shown.push_back(&series);
      }
      if(place.shown.empty())
         return;
      painter.SetFont(font_of(settings.LegendFont));
      int widest = 0;
      for(Series const *series: place.shown)
      {
         SizeI const size = painter.TextExtent(series->Title);
         widest = std::max(widest, size.Width);
         place.row = std::max(place.row, size.Height);
      }
      // Swatch, gap, text and gap: a widest text of 60 makes cells of 16 + 4 + 60 + 4 = 84.
      place.cell_width = legend_swatch + legend_pad + widest + legend_pad;
      int const width = chart.Width(), height = chart.Height();
      LegendAlignment const side = settings.Alignment;
      bool const across = side == LegendAlignment::Top || side == LegendAlignment::Bottom;
      // Top and bottom legends run their entries in rows as wide as the
      // chart allows, left and right ones in one column.
      if(across)
      {
         // The three pads are the two outside the box and the one at its left inside. A chart 400
         // wide fits (400 - 12) / 84 = 4 cells. The clamp keeps at least one column and no more
         // than there are entries.
         int const fit = (width - 3 * legend_pad) / std::max(1, place.cell_width);
         place.columns = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(fit, 1, static_cast<std::ptrdiff_t>(place.shown.size())));
      }
      // Rounds up, so 7 entries in 4 columns take (7 + 3) / 4 = 2 rows.
      std::size_t const rows = (place.shown.size() + place.columns - 1) / place.columns;
      int const box_width = legend_pad + static_cast<int>(place.columns) * place.cell_width;
      int const box_height = 2 * legend_pad + static_cast<int>(rows) * (place.row + legend_row_gap);
      int const plot_top = chart.PlotRect().Top;
      int space = 0;
      RectI &box = place.box;
      switch(side)
      {
      case LegendAlignment::Left:
         box = {legend_pad, plot_top, legend_pad + box_width, plot_top + box_height};
         // The strip is measured from the chart's edge to the box's inner side, so it includes the
         // pad outside the box.
         space = box.Right;
         break;
      case LegendAlignment::Right:
         box = {width - legend_pad - box_width, plot_top, width - legend_pad, plot_top + box_height};
         space = width - box.Left;
         break;
      case LegendAlignment::Top:
      {
         // Below the title, which stands at the chart's top.
         int top = legend_pad;
         ChartTitle const &title = chart.Title;
         if(title.Visible && !title.Text.Get().empty())
         {
            painter.SetFont(font_of(title.TitleFont));
            // Uses the same top offset and font as draw_title, which puts the box below the
            // title's text.
            top += title_top + painter.TextExtent(title.Text).Height;
         }
         box = {(width - box_width) / 2, top, (width - box_width) / 2 + box_width, top + box_height};
         space = box.Bottom;
         break;
      }
      case LegendAlignment::Bottom:
         box = {(width - box_width) / 2, height - legend_pad - box_height, (width - box_width) / 2 + box_width, height - legend_pad};
         space = height - box.Top;
         break;
      }
      // A legend too big for its chart leaves the plot at least half of it.
      chart.SetLegendSpace(std::min(space, (across ? height : width) / 2));
      legend = std::move(place);
   }

   // Paints what lay_out_legend arranged in the same pass; its entries are plain pointers to the
   // chart's series, so the series must still be there.
   void ChartDrawer::draw_legend(Painter &painter)
   {
      if(!legend)
         return;
      Legend const &settings = chart.ChartLegend;
      RectI const box = legend->box;
      fill_area(painter, box, settings.LegendGradient, settings.Color);
      frame_area(painter, box);
      painter.SetFont(font_of(settings.LegendFont));
      for(std::size_t k = 0; k < legend->shown.size(); ++k)
      {
         Series const &series = *legend->shown[k];
         // Entries fill a row before the next begins: with 4 columns, entry 5 stands in column 1
         // of row 1, both counted from 0.
         int const x = box.Left + legend_pad + static_cast<int>(k % legend->columns) * legend->cell_width;
         int const y = box.Top + legend_pad + static_cast<int>(k / legend->columns) * (legend->row + legend_row_gap);
         // The middle pixel of the row, at its centre: a row 15 high gives y + 7.5.
         double const mid = y + legend->row / 2 + 0.5;
         painter.SetPen(ColorToRGB(series.Color), 2, PenStyle::Solid);
         painter.Line({static_cast<double>(x), mid}, {static_cast<double>(x + legend_swatch), mid});
         painter.Text(series.Title, x + legend_swatch + legend_pad, y, 0);
      }
   }

   void ChartDrawer::draw_title(Painter &painter)
   {
      ChartTitle const &title = chart.Title;
      if(!title.Visible || title.Text.Get().empty())
         return;
      painter.SetFont(font_of(title.TitleFont));
      SizeI const size = painter.TextExtent(title.Text);
      // Centred on the chart and not on the plot; a title wider than the chart starts at a
      // negative x and is cut off at both ends.
      painter.Text(title.Text, (chart.Width() - size.Width) / 2.0, title_top, 0);
   }

   void ChartDrawer::draw_zoom_box(Painter &painter)
   {
      if(ZoomBox)
         DrawZoomBox(painter, *ZoomBox);
   }

   // Also callable on its own, without a full Draw, as it needs nothing from the layouts.
   void ChartDrawer::DrawZoomBox(Painter &painter, RectI box) const
   {
      Pen const &pen = chart.Zoom.ZoomPen;
      painter.SetPen(ColorToRGB(pen.Color), pen.Width, pen.Style);
      // Left unfilled: the chart under it must stay readable.
      painter.SetNoBrush();
      // A drag to the left or upwards gives the corners in reverse; the box is a copy, so putting
      // them in order leaves the caller's rectangle as it was.
      if(box.Left > box.Right)
         std::swap(box.Left, box.Right);
      if(box.Top > box.Bottom)
         std::swap(box.Top, box.Bottom);
      painter.Rectangle(box);
   }
}
