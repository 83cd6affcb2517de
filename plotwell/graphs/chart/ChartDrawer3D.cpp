/*
 * Draws the parts of a chart that have depth: walls, grid lines, series and the depth axis. Points
 * live in a box with x to the right, y down and z from 0 at the front to the view's depth at the
 * back, and the view turns them into screen points. Slices of the depth are dealt out first, then
 * the series are sorted by distance. Bars, towers, lines and areas become flat faces, sorted again
 * within their series, so nearer paint covers farther paint. The walls must be drawn before the
 * grids, which read the flags the walls leave behind.
 */
#include "plotwell/graphs/chart/ChartDrawer.h"

#include "plotwell/graphs/chart/CursorTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace Plotwell::Chart
{
   namespace
   {
      // Of a slice of depth, what a bar or ribbon leaves free at each end,
      // so that neighbouring series stand apart.
      constexpr double slice_gap = 0.1;
      // Of a tower cell, what the tower fills across and in depth.
      constexpr double tower_fill = 0.8;

      // One flat face to fill, with where it stands for the drawing order.
      struct Face
      {
         // Screen points in order round the outline, already projected, so drawing needs no view.
         std::array<PointF, 4> Points;
         TColor Fill = clBlack;
         // Measured to the key given with the face, not to the face itself; the larger value is
         // painted earlier.
         double Distance = 0;
      };

      // A colour lit as its face turns: the front in full, the others darker.
      TColor shaded(TColor rgb, double factor)
      {
         // Rounded and held to 0 to 255 per channel, so a factor above 1 could not spill over: 200
         // at 0.8 gives 160.
         auto part = [factor](int value) { return static_cast<int>(std::lround(std::clamp(value * factor, 0.0, 255.0))); };
         return RGBColor(part(RedOf(rgb)), part(GreenOf(rgb)), part(BlueOf(rgb)));
      }

      // Tests the values themselves, before any use of their pixels; one that is infinite or not a
      // number counts as a gap just like a null.
      bool is_gap(bool null, double x, double y)
      {
         return null || !std::isfinite(x) || !std::isfinite(y);
      }

      // The mean of the corners, the point at which a face or wall is tested for facing the
      // viewer.
      Point3D centre_of(std::array<Point3D, 4> const &corners)
      {
         Point3D c;
         for(Point3D const &p: corners)
         {
            c.X += p.X / 4;
            c.Y += p.Y / 4;
            c.Z += p.Z / 4;
         }
         return c;
      }

      // Collects the faces of one series and paints them back to front. Without a depth buffer the
      // order of painting alone decides what covers what, so all faces that may overlap have to be
      // in the list before Draw.
      class FaceList
      {
      public:
         explicit FaceList(Projection3D const &view_): view(view_) {}

         // Kept when cull is off or the outside its normal names is seen;
         // drawn in the order of the key's distance.
         void Add(std::array<Point3D, 4> const &corners, Point3D normal, TColor fill, Point3D const &key, bool cull = true)
         {
            // Facing is judged at the face's own centre, while the key, which may be shared by
            // several faces, only sets the drawing order.
            if(cull && !view.Faces(normal, centre_of(corners)))
               return;
            Face face;
            for(std::size_t i = 0; i < 4; ++i)
               face.Points[i] = view.ToScreen(corners[i]);
            face.Fill = fill;
            face.Distance = view.Distance(key);
            faces.push_back(face);
         }

         // A box from (x0, y0, z0) to (x1, y1, z1), standing on y1: only
         // the faces seen. Boxes on one floor go in the order of their
         // footprints (their heights would mislead a view from above).
         void AddBox(double x0, double x1, double y0, double y1, double z0, double z1, TColor rgb)
         {
            // Taken before the swaps below, because y1 is the floor only as the caller passed it.
            // A bar hanging from a base at 200 down to 300 comes in as y0 = 300, y1 = 200; after
            // the swap y1 would be 300, the bar's free end.
            Point3D const key{(x0 + x1) / 2, y1, (z0 + z1) / 2};
            // The normals below take x0 as the left side and y0 as the top. Only x and y are put
            // in order here, so z0 must not exceed z1.
            if(x1 < x0)
               std::swap(x0, x1);
            if(y1 < y0)
               std::swap(y0, y1);
            // All six faces carry the same key, so the stable sort keeps a box together and in
            // this order, with the front face last.
            Add({{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, {0, 0, 1}, rgb, key);
            Add({{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}}, {-1, 0, 0}, shaded(rgb, 0.8), key);
            Add({{{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}}, {1, 0, 0}, shaded(rgb, 0.8), key);
            Add({{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, {0, -1, 0}, shaded(rgb, 0.9), key);
            Add({{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}}, {0, 1, 0}, shaded(rgb, 0.7), key);
            Add({{{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}}, {0, 0, -1}, rgb, key);
         }

         // Outlined in the pen when it is visible.
         void Draw(Painter &painter, Pen const &outline)
         {
            // Furthest first. Faces at equal distance keep the order they were added in, which the
            // boxes and area slabs rely on.
            std::stable_sort(faces.begin(), faces.end(), [](Face const &a, Face const &b) { return a.Distance > b.Distance; });
            if(outline.Visible)
               painter.SetPen(ColorToRGB(outline.Color), outline.Width, outline.Style);
            else
               painter.SetNoPen();
            for(Face const &face: faces)
            {
               // Set per face, since the points of one series can have different colours.
               painter.SetBrush(face.Fill);
               painter.Polygon(face.Points.data(), face.Points.size());
            }
         }

         std::size_t Count() const noexcept { return faces.size(); }

      private:
         // Held by reference: the view must outlive the list.
         Projection3D const &view;
         std::vector<Face> faces;
      };

      // The pixels of every point of a series on its two axes.
      void pixels_of(Series const &series, std::vector<double> &px, std::vector<double> &py)
      {
         // Gaps are converted too, so that index i means the same point in the pixels and in the
         // series' lists; callers skip gaps themselves.
         px.resize(series.Count());
         py.resize(series.Count());
         series.HorizAxis().ValuesToPixels(series.XList().data(), series.Count(), px.data());
         series.VertAxis().ValuesToPixels(series.YList().data(), series.Count(), py.data());
      }

      // The value 0 of a vertical axis, held to the band.
      double base_of(Series const &series, RectI band)
      {
         // With a band from 50 to 250 and zero at pixel 400, the base is 250: bars then stand on
         // the band's lower edge instead of reaching outside it.
         return std::clamp(series.VertAxis().ValueToPixel(0), static_cast<double>(band.Top), static_cast<double>(band.Bottom));
      }
   }

   std::unordered_map<Series const *, ChartDrawer::DepthSlot> ChartDrawer::depth_slots() const
   {
      std::unordered_map<Series const *, DepthSlot> slots;
      // Without a view every slot collapses to zero depth.
      double const depth = view ? view->Depth() : 0;
      // Series of one vertical axis share the depth front to back.
      std::map<Axis const *, std::vector<Series const *>> bands;
      std::vector<Axis const *> order;
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
      {
         Series const &series = chart.SeriesAt(i);
         if(!series.Active)
            continue;
         // A tower places itself by its z values, so it gets the full depth and does not make the
         // slices of the others thinner.
         if(series.Kind() == SeriesKind::Tower)
         {
            slots[&series] = {0, depth};
            continue;
         }
         bands[&series.VertAxis()].push_back(&series);
      }
      // Starts at 1 so that the division below holds when there are no series to share the depth.
      std::size_t most = 1;
      for(auto const &band: bands)
         most = std::max(most, band.second.size());
      // One step for all axes, set by the axis with the most series. With a depth of 60, three
      // series on one axis and one on another, the step is 20: the three take 0 to 20, 20 to 40
      // and 40 to 60, and the single one also takes 0 to 20.
      double const step = depth / static_cast<double>(most);
      for(auto const &band: bands)
         for(std::size_t k = 0; k < band.second.size(); ++k)
            slots[band.second[k]] = {step * static_cast<double>(k), step * static_cast<double>(k + 1)};
      return slots;
   }

   // The upright screen rectangle round the eight projected corners of the series' box.
   RectI ChartDrawer::projected_band(Series const &series, DepthSlot slot) const
   {
      RectI const band = SeriesBand(series);
      // Inverted limits, so the first corner replaces all four.
      double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
      for(double const x: {band.Left, band.Right})
         for(double const y: {band.Top, band.Bottom})
            for(double const z: {slot.Front, slot.Back})
            {
               PointF const p = place(x, y, z);
               left = std::min(left, p.X);
               right = std::max(right, p.X);
               top = std::min(top, p.Y);
               bottom = std::max(bottom, p.Y);
            }
      // Clamped before the cast, because converting a double outside the range of int is
      // undefined; the limit also leaves room for the 1 added below.
      auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
      // Rounded outwards with one pixel more at right and bottom: 10.2 to 20.3 becomes 10 to 22.
      return {whole(std::floor(left)), whole(std::floor(top)), whole(std::ceil(right)) + 1, whole(std::ceil(bottom)) + 1};
   }

   // Needs a view, since the distance is measured through it.
   std::vector<std::pair<Series *, ChartDrawer::DepthSlot>> ChartDrawer::series_in_depth() const
   {
      std::unordered_map<Series const *, DepthSlot> const slots = depth_slots();
      struct Placed
      {
         Series *Item;
         DepthSlot Slot;
         double Distance;
      };
      std::vector<Placed> placed;
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
      {
         Series &series = chart.SeriesAt(i);
         auto const found = slots.find(&series);
         if(!series.Active || found == slots.end())
            continue;
         RectI const band = SeriesBand(series);
         // The middle of the series' box stands for the whole series in the sorting, so a series
         // is painted entirely before or entirely after another.
         Point3D const middle{(band.Left + band.Right) / 2.0, (band.Top + band.Bottom) / 2.0,
            (found->second.Front + found->second.Back) / 2};
         placed.push_back({&series, found->second, view->Distance(middle)});
      }
      // At equal distance the chart's own order stays, the later series ending up on top.
      std::stable_sort(placed.begin(), placed.end(), [](Placed const &a, Placed const &b) { return a.Distance > b.Distance; });
      std::vector<std::pair<Series *, DepthSlot>> order;
      for(Placed const &entry: placed)
         order.emplace_back(entry.Item, entry.Slot);
      return order;
   }

   void ChartDrawer::draw_walls_3d(Painter &painter)
   {
      PlotRectangle const plot = chart.PlotRect();
      double const l = plot.Left, t = plot.Top, r = plot.Right, b = plot.Bottom, d = view->Depth();
      struct Side
      {
         Wall const &Settings;
         std::array<Point3D, 4> Corners;
         Point3D Inside;   // the normal of the side that faces into the box
         // Where the outcome is stored; for three of the sides this is a member that draw_grids_3d
         // reads.
         bool *Shown;
      };
      // Local only, as no grid lines are drawn on the right wall.
      bool right_shown = false;
      // Corners run round each side, so the polygon does not cross itself. As y grows downwards,
      // the bottom wall's inward normal points to negative y.
      Side const sides[] = {
         {chart.BackWall, {{{l, t, d}, {r, t, d}, {r, b, d}, {l, b, d}}}, {0, 0, -1}, &back_shown},
         {chart.LeftWall, {{{l, t, 0}, {l, t, d}, {l, b, d}, {l, b, 0}}}, {1, 0, 0}, &left_shown},
         {chart.BottomWall, {{{l, b, 0}, {r, b, 0}, {r, b, d}, {l, b, d}}}, {0, -1, 0}, &bottom_shown},
         {chart.RightWall, {{{r, t, 0}, {r, t, d}, {r, b, d}, {r, b, 0}}}, {-1, 0, 0}, &right_shown},
      };
      for(Side const &side: sides)
      {
         Wall const &wall = side.Settings;
         *side.Shown = false;
         // Without AutoHide a visible wall is drawn even when it is seen from outside the box.
         if(!wall.Visible || (wall.AutoHide && !view->Faces(side.Inside, centre_of(side.Corners))))
            continue;
         // A side seen edge on shows nothing.
         if(d <= 0 && &wall != &chart.BackWall)
            continue;
         *side.Shown = true;
         std::array<PointF, 4> points;
         for(std::size_t i = 0; i < 4; ++i)
            points[i] = view->ToScreen(side.Corners[i]);
         if(!wall.Transparent)
         {
            double const x0 = std::min({points[0].X, points[1].X, points[2].X, points[3].X});
            double const x1 = std::max({points[0].X, points[1].X, points[2].X, points[3].X});
            double const y0 = std::min({points[0].Y, points[1].Y, points[2].Y, points[3].Y});
            double const y1 = std::max({points[0].Y, points[1].Y, points[2].Y, points[3].Y});
            // A gradient fills rectangles: a side that shows as one takes
            // it, a slanted one its middle colour.
            bool const upright = std::all_of(points.begin(), points.end(), [&](PointF const &p) {
               // Every corner has to lie within half a pixel of an extreme both across and down:
               // with extremes 10 and 200, a corner at 10.3 still passes and one at 14 makes the
               // side slanted.
               return (std::fabs(p.X - x0) < 0.5 || std::fabs(p.X - x1) < 0.5) && (std::fabs(p.Y - y0) < 0.5 || std::fabs(p.Y - y1) < 0.5);
            });
            if(wall.WallGradient.Visible && upright)
            {
               RectI const rect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                  static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))};
               painter.FillGradient(rect, LayOutGradient(wall.WallGradient, rect));
            }
            else
            {
               TColor const fill = wall.WallGradient.Visible
                  ? LayOutGradient(wall.WallGradient, {0, 0, 1, 1}).ColorAt(0.5)
                  : ColorToRGB(wall.Color);
               painter.SetNoPen();
               painter.SetBrush(fill);
               painter.Polygon(points.data(), points.size());
            }
         }
         // The outline is drawn for a transparent wall as well; only its filling is left out.
         painter.SetPen(clBlack, 1, PenStyle::Solid);
         painter.SetNoBrush();
         painter.Polygon(points.data(), points.size());
      }
   }

   void ChartDrawer::draw_grids_3d(Painter &painter)
   {
      PlotRectangle const plot = chart.PlotRect();
      double const l = plot.Left, t = plot.Top, r = plot.Right, b = plot.Bottom, d = view->Depth();
      for(Axis *axis: drawn_axes())
      {
         // The depth axis has no grid lines here.
         if(!axis->Visible || !axis->Grid.Visible || axis->IsDepth())
            continue;
         painter.SetPen(ColorToRGB(axis->Grid.Color), axis->Grid.Width, axis->Grid.Style);
         for(AxisLabel const &label: labels_of(*axis))
         {
            // Moved to the middle of its pixel before projection: 120.7 becomes 120.5.
            double const at = std::floor(label.Pixel) + 0.5;
            if(axis->Horizontal)
            {
               // A horizontal axis's line runs down the back wall and on along the floor to the
               // front; each part is drawn only if its wall was shown, or it would hang in the
               // air.
               if(back_shown)
                  painter.Line(place(at, t, d), place(at, b, d));
               if(bottom_shown)
                  painter.Line(place(at, b, 0), place(at, b, d));
            }
            else
            {
               if(back_shown)
                  painter.Line(place(l, at, d), place(r, at, d));
               // The vertical axis's counterpart: across the back wall, then forward along the
               // left wall.
               if(left_shown)
                  painter.Line(place(l, at, 0), place(l, at, d));
            }
         }
      }
   }

   void ChartDrawer::draw_series_3d(Painter &painter, Series &series, DepthSlot slot)
   {
      if(series.Count() == 0)
         return;
      RectI const band = SeriesBand(series);
      std::vector<double> px, py;
      pixels_of(series, px, py);
      std::vector<bool> const &nulls = series.NullList();
      std::vector<double> const &xs = series.XList();
      std::vector<double> const &ys = series.YList();
      // Taken off both ends: a slot from 20 to 40 leaves 2 free on each side, so the shape runs
      // from 22 to 38. Towers do not use these limits.
      double const gap = (slot.Back - slot.Front) * slice_gap;
      double const front = slot.Front + gap, back = slot.Back - gap;
      FaceList faces(*view);
      TColor const color = ColorToRGB(series.Color);
      // Markers are flat on the screen: only their centre is projected, at the middle of the
      // slice, so they keep their size at any depth. They are painted in point order, not sorted
      // by distance.
      auto draw_pointers = [&] {
         // A negative size counts as 0, which still leaves a mark one pixel wide.
         int const hs = std::max(0, series.Pointer.HorizSize.Get()), vs = std::max(0, series.Pointer.VertSize.Get());
         if(series.Pointer.Style == PointerStyle::Nothing)
            return;
         // Off for crisp marks on whole pixels, and on again after the loop; the early return
         // above comes before the switch, so the setting is not left changed.
         painter.SetAntialias(false);
         for(std::size_t i = 0; i < series.Count(); ++i)
         {
            if(is_gap(nulls[i], xs[i], ys[i]))
               continue;
            PointF const p = place(px[i], py[i], (front + back) / 2);
            int const x = LinePathBuilder::ColumnOf(p.X), y = LinePathBuilder::ColumnOf(p.Y);
            TColor const fill = ColorToRGB(series.DrawColor(i));
            painter.SetPen(fill, 1, PenStyle::Solid);
            painter.SetBrush(fill);
            // The extra 1 keeps the point in the centre: a half size of 3 gives 3 + 1 + 3 = 7
            // pixels.
            RectI const box{x - hs, y - vs, x + hs + 1, y + vs + 1};
            if(series.Pointer.Style == PointerStyle::Circle)
               painter.Ellipse(box);
            else
               painter.Rectangle(box);
            ++stats.Symbols;
         }
         painter.SetAntialias(true);
      };
      switch(series.Kind())
      {
      // A histogram's bars fill the whole spacing and touch, ordinary bars fill 0.7 of it: at a
      // spacing of 20 a bar is 14 wide, 7 to each side of its point.
      case SeriesKind::Bar:
      case SeriesKind::Histogram:
      {
         // In depth, not side by side.
         double const half = BarSpacing(series) * (series.Kind() == SeriesKind::Histogram ? 1.0 : 0.7) / 2;
         // Goes to AddBox as y1, the level the boxes stand on, whether the bar rises above it or
         // hangs below.
         double const base = base_of(series, band);
         for(std::size_t i = 0; i < series.Count(); ++i)
            if(!is_gap(nulls[i], xs[i], ys[i]))
               faces.AddBox(px[i] - half, px[i] + half, py[i], base, front, back, ColorToRGB(series.DrawColor(i)));
         faces.Draw(painter, series.BarPen);
         break;
      }
      case SeriesKind::Tower:
      {
         Axis const &h = series.HorizAxis();
         Axis const &deep = chart.DepthAxis();
         double const base = base_of(series, band);
         for(std::size_t i = 0; i < series.Count(); ++i)
         {
            if(is_gap(nulls[i], xs[i], ys[i]))
               continue;
            double const z = series.ZValue(i);
            // The cell reaches half a unit to each side of the value. A cell 30 pixels wide gives
            // 30 * 0.8 / 2 = 12, so a tower 24 wide; the absolute value keeps this positive on an
            // axis that runs backwards.
            double const across = std::fabs(h.ValueToPixel(xs[i] + 0.5) - h.ValueToPixel(xs[i] - 0.5)) * tower_fill / 2;
            // The depth axis's pixels are used directly as z in the box, as draw_depth_axis also
            // does.
            double const zc = deep.ValueToPixel(z);
            double const along = std::fabs(deep.ValueToPixel(z + 0.5) - deep.ValueToPixel(z - 0.5)) * tower_fill / 2;
            faces.AddBox(px[i] - across, px[i] + across, py[i], base, zc - along, zc + along, ColorToRGB(series.DrawColor(i)));
         }
         faces.Draw(painter, series.BarPen);
         break;
      }
      case SeriesKind::Line:
      case SeriesKind::Area:
      {
         bool const area = series.Kind() == SeriesKind::Area;
         double const base = base_of(series, band);
         // The index of the last point drawn to; the count itself means there is none, so the next
         // point starts a new stretch.
         std::size_t previous = series.Count();
         for(std::size_t i = 0; i < series.Count(); ++i)
         {
            if(is_gap(nulls[i], xs[i], ys[i]))
            {
               // With points 0, 1, a null and 3, DontPaint draws only 0 to 1. Other treatments
               // keep the previous point, so 1 is joined straight to 3.
               if(series.TreatNulls == NullTreatment::DontPaint)
                  previous = series.Count();
               continue;
            }
            if(previous < series.Count())
            {
               double const x0 = px[previous], y0 = py[previous], x1 = px[i], y1 = py[i];
               // Set at the base and not at the line's height, so that a steep segment is sorted
               // by where it stands, as boxes are.
               Point3D const key{(x0 + x1) / 2, base, (front + back) / 2};
               if(area)
                  faces.Add({{{x0, y0, back}, {x1, y1, back}, {x1, base, back}, {x0, base, back}}}, {0, 0, 1}, color, key);
               // The ribbon shows from either side.
               faces.Add({{{x0, y0, front}, {x1, y1, front}, {x1, y1, back}, {x0, y0, back}}}, {0, -1, 0}, shaded(color, 0.9),
                  key, false);
               // Added last under the same key, so the front of the slab is painted after its back
               // and its top.
               if(area)
                  faces.Add({{{x0, y0, front}, {x1, y1, front}, {x1, base, front}, {x0, base, front}}}, {0, 0, -1}, color, key);
            }
            previous = i;
         }
         // Here the line pen outlines the faces; the faces themselves are filled even when that
         // pen is hidden.
         faces.Draw(painter, series.LinePen);
         // After the faces, so that the markers are not covered by their own ribbon. Areas get
         // none.
         if(series.Kind() == SeriesKind::Line && series.Pointer.Visible)
            draw_pointers();
         break;
      }
      // Pointer.Visible is not asked here, as the markers are all such a series has; the style
      // Nothing still suppresses them.
      case SeriesKind::Point:
         draw_pointers();
         break;
      // A plain polyline in the middle of the slice instead of a ribbon, with every point that is
      // not a gap handed to the painter.
      case SeriesKind::FastLine:
      {
         if(!series.LinePen.Visible)
            break;
         painter.SetPen(color, series.LinePen.Width, series.LinePen.Style);
         double const z = (front + back) / 2;
         std::vector<PointF> run;
         // Ends the current stretch. A single point makes no line, so it is neither drawn nor
         // counted, but it is cleared so that it cannot join the next stretch.
         auto flush = [&] {
            if(run.size() > 1)
               painter.Polyline(run.data(), run.size());
            stats.LineVertices += run.size() > 1 ? run.size() : 0;
            run.clear();
         };
         for(std::size_t i = 0; i < series.Count(); ++i)
         {
            if(is_gap(nulls[i], xs[i], ys[i]))
            {
               if(series.TreatNulls == NullTreatment::DontPaint)
                  flush();
               continue;
            }
            run.push_back(place(px[i], py[i], z));
         }
         // The last stretch has no gap after it to end it.
         flush();
         break;
      }
      }
   }

   void ChartDrawer::draw_depth_axis(Painter &painter, Axis &axis)
   {
      // Along the lower right edge of the box, front to back.
      PlotRectangle const plot = chart.PlotRect();
      double const x = plot.Right + 0.5, y = plot.Bottom + 0.5, d = view->Depth();
      if(axis.AxisPen.Visible)
      {
         painter.SetPen(ColorToRGB(axis.AxisPen.Color), axis.AxisPen.Width, axis.AxisPen.Style);
         painter.Line(place(x, y, 0), place(x, y, d));
      }
      constexpr int tick = 4, gap = 2;
      // Remembers the widest label so that the title can stand clear of it; stays 0 when labels
      // are off.
      int widest = 0;
      if(axis.Labels)
      {
         painter.SetFont({axis.LabelsFont.Name, axis.LabelsFont.Size, ColorToRGB(axis.LabelsFont.Color), axis.LabelsFont.Bold,
            axis.LabelsFont.Italic});
         // Ticks use the axis's colour but a thin solid pen, and are drawn even when the axis line
         // itself is hidden.
         painter.SetPen(ColorToRGB(axis.AxisPen.Color), 1, PenStyle::Solid);
         for(AxisLabel const &label: labels_of(axis))
         {
            // The label's pixel is a depth here, projected onto the box's edge.
            PointF const at = place(x, y, label.Pixel);
            // Tick and text are offset on the screen after projection, so they stay level and the
            // same size however the box is turned.
            painter.Line(at, {at.X + tick, at.Y});
            SizeI const size = painter.TextExtent(label.Text);
            painter.Text(label.Text, at.X + tick + gap, at.Y - size.Height / 2.0, 0);
            widest = std::max(widest, size.Width);
         }
      }
      AxisTitle const &title = axis.Title;
      if(!title.Visible || title.Text.Get().empty())
         return;
      painter.SetFont({title.TitleFont.Name, title.TitleFont.Size, ColorToRGB(title.TitleFont.Color), title.TitleFont.Bold,
         title.TitleFont.Italic});
      PointF const middle = place(x, y, d / 2);
      SizeI const size = painter.TextExtent(title.Text);
      // Beside the middle of the edge: with labels up to 30 wide the title starts 4 + 2 + 30 + 2 =
      // 38 pixels to the right of it, without labels 8.
      painter.Text(title.Text, middle.X + tick + gap + widest + gap, middle.Y - size.Height / 2.0, 0);
   }
}
