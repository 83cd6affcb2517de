// Builds a chart of a size, margins and one axis from the input, gives the
// axis a range (any doubles: NaN, infinities, denormals), a logarithmic
// flag and a series of values, and runs its labels and pixel maths: none
// may fail, every pixel must be finite, and the labels must keep their
// bound of one per 8 pixels.
#include "fuzz/ByteSource.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/Exceptions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
   double const special_values[] = {0.0, -0.0, 1.0, -1.0, 100.0, 1e-300, 5e-324, -5e-324, 2.2250738585072014e-308,
      1e308, -1e308, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), 41400.5, 1e15};

   double next_value(fuzzing::ByteSource &input)
   {
      return input.real(special_values);
   }

   bool same(double a, double b)
   {
      return a == b || (std::isnan(a) && std::isnan(b));
   }

   void check_finite(double pixel)
   {
      if(!std::isfinite(pixel))
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   using namespace Plotwell::Chart;
   fuzzing::ByteSource input{data, size};
   Chart chart;
   int const width = (input.byte() << 4 | input.byte()) % 5000;
   int const height = (input.byte() << 4 | input.byte()) % 5000;
   chart.SetSize(width, height);
   for(int i = 0; i < 4; ++i)
      chart.SetMargin(i, static_cast<double>(static_cast<std::int8_t>(input.byte())));
   std::uint8_t const flags = input.byte();
   Axis &axis = flags & 1 ? chart.AddCustomAxis((flags & 2) != 0) : (flags & 2 ? chart.BottomAxis() : chart.LeftAxis());
   axis.Logarithmic = (flags & 4) != 0;
   axis.OtherSide = (flags & 8) != 0;
   axis.ExactDateTime = (flags & 16) != 0;
   axis.StartPosition = static_cast<double>(static_cast<std::int8_t>(input.byte()));
   axis.EndPosition = static_cast<double>(input.byte());
   axis.PositionPercent = next_value(input);
   Series &series = chart.AddSeries(flags & 32 ? SeriesKind::Bar : SeriesKind::FastLine);
   series.XValues.DateTime = (flags & 64) != 0;
   series.YValues.DateTime = (flags & 64) != 0;
   if(axis.Horizontal)
      series.SetCustomHorizAxis(&axis);
   else
      series.SetCustomVertAxis(&axis);

   double const a = next_value(input), b = next_value(input);
   axis.SetMinMax(a, b);
   double const low = axis.Minimum(), high = axis.Maximum();
   // A refused limit changes nothing.
   try
   {
      axis.SetMinimum(next_value(input));
   }
   catch(EInvalidAxisLimits const &)
   {
      if(!same(axis.Minimum(), low) || !same(axis.Maximum(), high))
         std::abort();
   }
   int points = 0;
   while(input.more() && points++ < 256)
   {
      double const x = next_value(input), y = next_value(input);
      std::uint8_t const kind = input.byte();
      if(kind & 1)
         series.AddNullXY(x, y);
      else
         series.AddXY(x, y, kind & 2 ? "bin " + std::to_string(points) : std::string());
   }
   if(flags & 128)
      chart.AdjustAxes();

   double const length = std::fabs(static_cast<double>(axis.IEndPos()) - axis.IStartPos());
   std::vector<AxisLabel> const labels = axis.VisibleLabels();
   // Only the points' own labels may leave an axis with none (all out of range).
   if((labels.empty() && !series.HasLabels()) || labels.size() > static_cast<std::size_t>(length / Axis::MinLabelSpacing) + 1)
      std::abort();
   for(AxisLabel const &label: labels)
   {
      check_finite(label.Pixel);
      SplitLabelExponent(label.Text);
   }
   for(std::size_t i = 0; i < series.Count(); ++i)
   {
      double const pixel = axis.ValueToPixel(axis.Horizontal ? series.XValue(i) : series.YValue(i));
      check_finite(pixel);
      axis.PixelToValue(pixel);
   }
   for(double pixel: {static_cast<double>(axis.IStartPos()), static_cast<double>(axis.IEndPos()), -1e9, 1e9})
      check_finite(axis.ValueToPixel(axis.PixelToValue(pixel)));
   check_finite(axis.PosAxis());
   return 0;
}
