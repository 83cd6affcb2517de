/*
 * Draws a wind rose through a Painter: background, framed plot, legend at the right, stacked
 * speed-class segments for each direction sector, percentage rings and compass letters.
 * DrawWindRose lets WindRoseLayout measure the texts and fix the main positions, then turns each
 * count into a length and that length into four rotated corners. The painter's font carries over
 * from step to step, so what is measured and drawn in the text font comes before the switch to the
 * compass font. Two further functions work on raw RGB bytes without a painter, one shading a
 * background and one halving a picture.
 */
#include "plotwell/graphs/WindRoseDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Plotwell
{
   using namespace Chart;

   namespace
   {
      constexpr std::array<char const *, WindRoseClasses> MetricLegend = {
         "0-2 m/s", "2-4 m/s", "4-6 m/s", "6-8 m/s", "8-10 m/s", "10-12 m/s"};
      constexpr std::array<char const *, WindRoseClasses> StandardLegend = {
         "0-5 mph", "5-10 mph", "10-15 mph", "15-20 mph", "20-25 mph", "25-30 mph"};
      constexpr std::array<char const *, WindRoseClasses> KnotsLegend = {
         "1-3 knots", "4-6 knots", "7-10 knots", "11-16 knots", "17-21 knots", "21+ knots"};
      constexpr std::array<TColor, WindRoseClasses> ClassColors = {clNavy, clBlue, clTeal, clLime, clYellow, clRed};
      // Thirty degrees in radians (pi / 6), so twelve sectors close the circle.
      constexpr double SectorAngle = 0.523598775598;

      // Halves to even, as the platform rounds.
      int Round(double value) noexcept
      {
         return static_cast<int>(std::nearbyint(value));
      }

      RectI Box(int left, int top, int right, int bottom) noexcept
      {
         return {left, top, right, bottom};
      }
   }

   std::string WindRoseLegend(TUnits units, int speed_class)
   {
      if(speed_class < 1 || speed_class > WindRoseClasses)
         return {};
      auto const &table = units == unKnots ? KnotsLegend : units == unStandard ? StandardLegend : MetricLegend;
      return table[static_cast<std::size_t>(speed_class - 1)];
   }

   TColor WindRoseClassColor(int speed_class, bool black_and_white)
   {
      // Tested before the range check, so a class outside 1 to 6 still gets a shade. Neighbouring
      // classes differ: 1 to 6 give black, white, silver, black, white, silver.
      if(black_and_white)
      {
         switch(speed_class % 3)
         {
         case 1:
            return clBlack;
         case 2:
            return clWhite;
         default:
            return clSilver;
         }
      }
      if(speed_class < 1 || speed_class > WindRoseClasses)
         return clBlack;
      return ClassColors[static_cast<std::size_t>(speed_class - 1)];
   }

   FontSpec WindRoseTextFont(TWindRoseLook const &look)
   {
      FontSpec font;
      font.Size = look.Supersampled ? 9 * look.Scale : 9;
      font.Color = look.TextColor;
      return font;
   }

   FontSpec WindRoseCompassFont(TWindRoseLook const &look)
   {
      FontSpec font;
      font.Size = look.Supersampled ? 11 * look.Scale : 11;
      font.Color = look.HighlightColor;
      font.Bold = true;
      return font;
   }

   TWindRoseLayout WindRoseLayout(Painter &painter, TWindRoseCounts const &counts, TWindRoseLook const &look)
   {
      TWindRoseLayout layout;
      int const scale = look.Supersampled ? look.Scale : 1;
      layout.W = look.Width * scale;
      layout.H = look.Height * scale;
      painter.SetFont(WindRoseTextFont(look));
      // The fifth label alone sizes the legend. If it is 60 wide and 14 high, the legend is
      // Round(90) + 35 = 125 wide and a row is 14 * 3 / 2 = 21 high.
      std::string const fifth = WindRoseLegend(counts.GetUnits(), 5);
      SizeI const fifth_size = painter.TextExtent(fifth);
      layout.LegendWidth = Round(1.5 * fifth_size.Width) + 35;
      layout.LineHeight = fifth_size.Height * 3 / 2;
      layout.CentreX = (layout.W - layout.LegendWidth) / 2;
      layout.CentreY = layout.H / 2;
      layout.Radius = static_cast<int>(std::trunc(0.8 * (layout.W < layout.H ? layout.CentreX : layout.CentreY)));
      layout.Scale = WindRoseScale(counts);
      layout.TextHeight = painter.TextExtent("5").Height;
      layout.CalmText = WindRoseCalmText(counts);
      layout.CalmHalfWidth = painter.TextExtent(layout.CalmText).Width / 2;
      // Half the calm text plus 5 pixels, so the innermost ring clears the text on both sides.
      layout.InnerRadius = layout.CalmHalfWidth + 5;
      return layout;
   }

   double WindRoseSegmentLength(TWindRoseLayout const &layout, TWindRoseCounts const &counts, std::int32_t count)
   {
      if(counts.Count() <= 0)
         return 0;
      int const rings = layout.Scale.Rings;
      // The distance from the innermost ring to the outermost, which lies rings - 1 steps out.
      // With Radius 200, 5 rings and a Maximum of 20 it is 160, so 10 of 100 counts, or 10 %, come
      // out 80 long.
      double const span = layout.Radius - static_cast<double>(layout.Radius) / rings;
      return static_cast<double>(count) / counts.Count() * 100 / layout.Scale.Maximum * span;
   }

   std::array<PointF, 4> WindRoseSegment(TWindRoseLayout const &layout, int sector, int speed_class, double d, double length)
   {
      // Half the segment's width, which grows with the class: at Radius 210 it is 6 for class 1
      // and 21 for class 6.
      double const h = layout.Radius * (speed_class + 1) / 70.0;
      // Clockwise from straight up, through the middle of the sector: 15 degrees for sector 1, 345
      // for sector 12.
      double const angle = (sector - 0.5) * SectorAngle;
      double const c = std::cos(angle), s = std::sin(angle);
      // An upright segment around the origin, negative y being up on the screen. The corners
      // follow the outline in order, so the polygon does not cross itself.
      std::array<PointF, 4> const local = {{{-h, -d}, {-h, -(d + length)}, {h, -(d + length)}, {h, -d}}};
      std::array<PointF, 4> corners;
      for(std::size_t i = 0; i < corners.size(); ++i)
      {
         double const x = local[i].X, y = local[i].Y;
         corners[i].X = Round(x * c - y * s) + layout.CentreX;
         corners[i].Y = Round(x * s + y * c) + layout.CentreY;
      }
      return corners;
   }

   void DrawWindRose(Painter &painter, TWindRoseCounts const &counts, TWindRoseLook const &look,
      std::function<void(Painter &, int, int)> const &gradient)
   {
      painter.SetAntialias(false);
      int const scale = look.Supersampled ? look.Scale : 1;
      int const width = look.Width * scale, height = look.Height * scale;
      // The default gradient is an empty std::function, and calling one throws, so it is tested
      // along with the look's flag.
      if(look.ShowGradient && gradient)
         gradient(painter, width, height);
      else
      {
         painter.SetNoPen();
         painter.SetBrush(clWhite);
         painter.Rectangle(Box(0, 0, width, height));
      }

      TWindRoseLayout const layout = WindRoseLayout(painter, counts, look);
      int const W = layout.W, H = layout.H, LW = layout.LegendWidth, LH = layout.LineHeight;
      painter.SetNoBrush();
      painter.SetPen(clBlack, 2, PenStyle::Solid);
      painter.Rectangle(Box(W - LW, 0, W, H));
      painter.Rectangle(Box(0, 0, W - LW, H));

      for(int i = 1; i <= WindRoseClasses; ++i)
      {
         int const top = (LH + 2) * i;
         painter.SetBrush(WindRoseClassColor(i, look.BlackAndWhite));
         painter.Rectangle(Box(W - LW + 3, top, W - LW + 22, top + LH));
         painter.Text(WindRoseLegend(counts.GetUnits(), i), W - LW + 25, top + 5, 0);
      }

      int const cx = layout.CentreX, cy = layout.CentreY;
      painter.Text(layout.CalmText, cx - layout.CalmHalfWidth, cy - layout.TextHeight / 2, 0);

      if(counts.Count() > 0)
         for(int s = 1; s <= WindRoseSectors; ++s)
         {
            // A sector's segments stack outward from the inner ring. d stays unrounded, so the
            // rounding of the corners does not add up from class to class.
            double d = layout.InnerRadius;
            for(int k = 1; k <= WindRoseClasses; ++k)
            {
               std::int32_t const c = counts.Cell(k, s);
               if(c <= 0)
                  continue;
               double const length = WindRoseSegmentLength(layout, counts, c);
               std::array<PointF, 4> const corners = WindRoseSegment(layout, s, k, d, length);
               painter.SetBrush(WindRoseClassColor(k, look.BlackAndWhite));
               painter.SetPen(clBlack, 2, PenStyle::Solid);
               painter.Polygon(corners.data(), corners.size());
               d += length;
            }
         }

      // The rings are drawn over the segments, and a filled ring would hide them.
      painter.SetNoBrush();
      int const rings = layout.Scale.Rings;
      for(int j = 0; j < rings; ++j)
      {
         // With Radius 200, 5 rings and an inner radius of 30, the radii are 30, 70, 110, 150 and
         // 190.
         int const r = Round(static_cast<double>(layout.Radius) / rings * j) + layout.InnerRadius;
         bool const solid = j == 0 || j == rings - 1;
         painter.SetPen(clBlack, solid ? 2 : 1, solid ? PenStyle::Solid : PenStyle::Dot);
         painter.Ellipse(Box(cx - r, cy - r, cx + r, cy + r));
         if(j > 0)
         {
            std::string const label = std::to_string(j * layout.Scale.Step) + "%";
            int const w = painter.TextExtent(label).Width + 1;
            painter.Text(label, cx - w / 2, cy + r - layout.TextHeight, 0);
         }
      }

      painter.SetFont(WindRoseCompassFont(look));
      painter.Text("N", cx, 0, 0);
      painter.Text("S", cx, H - painter.TextExtent("S").Height, 0);
      int const e = painter.TextExtent("E").Width;
      // W starts one letter width from the left edge, and E ends one before the legend.
      painter.Text("W", e, cy, 0);
      painter.Text("E", W - LW - 2 * e, cy, 0);
   }

   std::vector<std::uint8_t> WindRoseGradient(int width, int height, TColor color)
   {
      width = std::max(width, 0);
      height = std::max(height, 0);
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
      std::array<int, 3> const channel = {RedOf(color), GreenOf(color), BlueOf(color)};
      // Distances are summed along both axes. At 120 x 120 the corner is 200 away, so a channel of
      // 55 gives 255 at (20, 20), 155 at (70, 70) and 215 at (0, 0).
      int const corner = std::abs(20 - width) + std::abs(20 - height);
      std::size_t at = 0;
      for(int y = 0; y < height; ++y)
         for(int x = 0; x < width; ++x)
         {
            int const d = std::abs(20 - x) + std::abs(20 - y);
            for(int c: channel)
            {
               // A 20 x 20 drawing has no far corner to shade toward.
               int const value = corner == 0 ? c : Round(255 - static_cast<double>(255 - c) / corner * d);
               // In a small drawing a pixel can lie farther out than the corner: at 25 x 25 the
               // corner distance is 10, but (0, 0) is 40 away, so the value can leave the byte
               // range.
               pixels[at++] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            }
         }
      return pixels;
   }

   void AntiAliasPixels(std::uint8_t const *source, int width, int height, std::vector<std::uint8_t> &target)
   {
      int const w = std::max(width, 0) / 2, h = std::max(height, 0) / 2;
      // The target is overwritten before the source is read, so source must not point into it.
      target.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
      // Taken from the full width, so the rows of an odd-width source still line up; its last
      // column is left out.
      std::size_t const stride = static_cast<std::size_t>(width) * 3;
      for(int y = 0; y < h; ++y)
      {
         std::uint8_t const *top = source + static_cast<std::size_t>(2 * y) * stride;
         std::uint8_t const *bottom = top + stride;
         std::uint8_t *out = target.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
         for(int x = 0; x < w; ++x)
            for(int c = 0; c < 3; ++c)
            {
               std::size_t const left = static_cast<std::size_t>(2 * x) * 3 + static_cast<std::size_t>(c);
               // The bytes are added as int, so a sum of up to 1020 fits: 10, 11, 11 and 11 make
               // 43, and 43 >> 2 is 10.
               out[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)] =
                  static_cast<std::uint8_t>((top[left] + top[left + 3] + bottom[left] + bottom[left + 3]) >> 2);
            }
      }
   }
}
