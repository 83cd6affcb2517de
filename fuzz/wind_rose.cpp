// Wind observations of any value (NaN, infinities, huge), any units and
// drawing sizes down to 1 x 1: every count stays in the rose's table, the
// scale stays on its steps, and the drawing and its recording end.
#include "plotwell/graphs/RecordedPicture.h"
#include "plotwell/graphs/WindRoseCounts.h"
#include "plotwell/graphs/WindRoseDrawing.h"

#include "ByteSource.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
   using namespace Plotwell;

   // Both speeds and directions draw on this list, so edge pairs such as 2.99 beside 3 or 359.9
   // beside 360, negative angles and values that are no number can turn up as either.
   constexpr double specials[] = {0, 1, -1, 0.9, 2.99, 3, 21, 29.9, 30, 359.9, 360, 370, -15, -30, -45, 1e300, -1e300,
      std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()};

   // Checks that every coordinate the drawing makes is a number.
   struct CheckingPainter: Chart::Painter
   {
      static void check(Chart::PointF p)
      {
         // A NaN compares false with everything, so a range test written as a comparison could let
         // it by; isfinite catches it and both infinities.
         if(!std::isfinite(p.X) || !std::isfinite(p.Y))
            std::abort();
      }
      void SetPen(Chart::TColor, int, Chart::PenStyle) override {}
      void SetNoPen() override {}
      void SetBrush(Chart::TColor) override {}
      void SetNoBrush() override {}
      void SetFont(Chart::FontSpec const &) override {}
      void SetAntialias(bool) override {}
      void Line(Chart::PointF a, Chart::PointF b) override
      {
         check(a);
         check(b);
      }
      // Open or closed makes no difference to the coordinates, so both shapes share one check.
      void Polyline(Chart::PointF const *points, std::size_t count) override { Polygon(points, count); }
      void Polygon(Chart::PointF const *points, std::size_t count) override
      {
         for(std::size_t i = 0; i < count; ++i)
            check(points[i]);
      }
      void Rectangle(Chart::RectI) override {}
      void RoundRectangle(Chart::RectI, int) override {}
      void Ellipse(Chart::RectI) override {}
      void Text(std::string const &, double x, double y, double) override { check({x, y}); }
      // Fixed letter sizes keep the layout the same on every machine: a three-byte text measures
      // 18 by 12.
      Chart::SizeI TextExtent(std::string const &text) override { return {static_cast<int>(6 * text.size()), 12}; }
      void FillGradient(Chart::RectI, Chart::GradientFill const &) override {}
      void SetClip(Chart::RectI) override {}
      void ResetClip() override {}
   };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzing::ByteSource input{data, size};
   TWindRoseCounts counts;
   counts.SetUnits(static_cast<TUnits>(input.byte() % 3));
   int added = 0;
   while(input.more() && added < 4096)
   {
      double const speed = input.real(specials);
      double const direction = input.real(specials);
      counts.AddWindVector(speed, direction);
      ++added;
      int const s = TWindRoseCounts::Sector(direction);
      // Sector 0 is allowed here, though the table's sectors, as the loop below reads them, start
      // at 1.
      if(s < 0 || s > WindRoseSectors || TWindRoseCounts::SpeedClass(counts.GetUnits(), speed) > WindRoseClasses)
         std::abort();
   }
   std::int64_t cells = counts.Calm();
   for(int k = 1; k <= WindRoseClasses; ++k)
      for(int s = 1; s <= WindRoseSectors; ++s)
      {
         if(counts.Cell(k, s) < 0)
            std::abort();
         cells += counts.Cell(k, s);
      }
   // Each observation must be counted whatever its value, but it need not land in a cell, so the
   // calm and the cells may add up to less than the count and never to more.
   if(counts.Count() != added || cells > counts.Count())
      std::abort();
   TWindRoseScale const scale = WindRoseScale(counts);
   if(scale.Maximum < 25 || scale.Maximum > 100 || scale.Maximum % 5 != 0 || scale.Rings < 2 || scale.Rings > 9)
      std::abort();

   TWindRoseLook look;
   // The sizes follow from the number of observations: none gives 1 x 1, and 299 gives 300 x 94,
   // as 299 * 7 % 200 is 93.
   look.Width = 1 + added % 300;
   look.Height = 1 + (added * 7) % 200;
   look.BlackAndWhite = (added & 1) != 0;
   CheckingPainter painter;
   DrawWindRose(painter, counts, look);
   TRecordedPicture picture(look.Width, look.Height, look.Width * 2, look.Height * 2, &painter);
   DrawWindRose(picture, counts, look);
   // Playing into a rectangle of at most 17 by 5 sends the recorded coordinates through the same
   // finite check.
   picture.Play(painter, {0, 0, 1 + added % 17, 1 + added % 5});
   std::vector<std::uint8_t> const gradient = WindRoseGradient(look.Width, look.Height, Chart::clGray);
   std::vector<std::uint8_t> reduced;
   AntiAliasPixels(gradient.data(), look.Width, look.Height, reduced);
   // Each side is halved rounding down, at three bytes a pixel: 5 x 3 leaves 2 x 1, six bytes, and
   // a side of 1 leaves nothing.
   if(reduced.size() != static_cast<std::size_t>(look.Width / 2) * static_cast<std::size_t>(look.Height / 2) * 3)
      std::abort();
   return 0;
}
