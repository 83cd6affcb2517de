/*
 * Turns values into pixels and back along one chart axis, fits the axis limits to the series, and
 * chooses the labels to draw. Limits come from the setters or from AdjustMaxMin, which replaces
 * the ends that are automatic. Every conversion starts from mapping(), which joins the current
 * limits, the pixel ends and the logarithmic setting, and is marked degenerate when they give no
 * usable scale. VisibleLabels builds on the same mapping and tries the points' own labels first,
 * then powers of ten, calendar steps or round numbers. The limits keep minimum <= maximum, and
 * label positions are thinned to MinLabelSpacing.
 */
#include "plotwell/graphs/chart/Axis.h"

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Projection3D.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/TDateTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell::Chart
{
   namespace
   {
      // Beyond this many axis lengths a value's pixel is held, so that far
      // values still give finite pixels.
      constexpr double max_overshoot = 1e6;

      // These units are fractions of a day, because date-time values count in days.
      constexpr double ms = 1.0 / 86400000.0;
      constexpr double second = 1.0 / 86400.0;
      constexpr double minute = 1.0 / 1440.0;
      constexpr double hour = 1.0 / 24.0;
      constexpr double day = 1.0;

      // Date-time label steps in days; months and years are nominal here
      // and fall on calendar months with ExactDateTime.
      struct TimeStep
      {
         // Compared with the raw step when a step is chosen, so the table has to stay in ascending
         // order of days.
         double days;
         int months;   // 0: a fixed step
      };
      constexpr TimeStep time_steps[] = {
         {ms, 0}, {2 * ms, 0}, {5 * ms, 0}, {10 * ms, 0}, {20 * ms, 0}, {50 * ms, 0}, {100 * ms, 0}, {200 * ms, 0},
         {500 * ms, 0}, {second, 0}, {2 * second, 0}, {5 * second, 0}, {10 * second, 0}, {15 * second, 0},
         {30 * second, 0}, {minute, 0}, {2 * minute, 0}, {5 * minute, 0}, {10 * minute, 0}, {15 * minute, 0},
         {30 * minute, 0}, {hour, 0}, {2 * hour, 0}, {3 * hour, 0}, {6 * hour, 0}, {12 * hour, 0}, {day, 0},
         {2 * day, 0}, {7 * day, 0}, {15 * day, 0}, {30 * day, 1}, {61 * day, 2}, {91 * day, 3}, {122 * day, 4},
         {183 * day, 6}, {365 * day, 12}};

      // The calendar the date-time labels can name: years 1 to 9999.
      constexpr double first_day = -693593;
      constexpr double last_day = 2958465;

      // The smallest of 1, 2, 5 x 10^k not below raw (raw > 0, finite).
      double nice_step(double raw)
      {
         // The power of ten at or below raw: 37 gives 10, and the factors below then lead to 50.
         double const power = std::pow(10.0, std::floor(std::log10(raw)));
         // For an extremely small raw the power can underflow to zero, and no multiple of it would
         // ever reach raw.
         if(!(power > 0) || !std::isfinite(power))
            return raw;
         // The small tolerance keeps a raw that rounding left just above 20 from jumping to 50.
         for(double const factor: {1.0, 2.0, 5.0, 10.0})
            if(factor * power >= raw * (1 - 1e-12))
               return factor * power;
         return 10 * power;
      }

      // How many label gaps fit along the axis (at most 10000).
      std::size_t label_limit(double length)
      {
         // The length is negative on a vertical axis, whose start pixel lies at the bottom, hence
         // the absolute value.
         double const count = std::floor(std::fabs(length) / Axis::MinLabelSpacing);
         return static_cast<std::size_t>(std::clamp(count, 0.0, 1e4));
      }

      // Shows no finer unit than the step needs: a step of 6 hours gives "hh:nn", one of 30 days
      // "mmm yyyy". A step of 0 gives the finest format.
      std::string default_time_format(double step)
      {
         if(step < second)
            return "hh:nn:ss.zzz";
         if(step < minute)
            return "hh:nn:ss";
         if(step < day)
            return "hh:nn";
         if(step < 28)
            return "yyyy-mm-dd";
         if(step < 365)
            return "mmm yyyy";
         return "yyyy";
      }
   }

   // Splits a number's text for drawing with a raised exponent: "1.5E+3" becomes "1.5" and "3",
   // and "2E-05" becomes "2" and "-05". Text without an exponent goes whole into Base.
   LabelParts SplitLabelExponent(std::string const &text)
   {
      LabelParts parts;
      std::size_t e = text.size();
      // Searches from the end, and an E counts only if a digit follows, directly or after one
      // sign, so that letters in other words don't split the text. e stays at text.size() when
      // nothing is found.
      for(std::size_t i = text.size(); i-- > 0;)
      {
         if(text[i] != 'E' && text[i] != 'e')
            continue;
         std::size_t j = i + 1;
         if(j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
         if(j < text.size() && text[j] >= '0' && text[j] <= '9')
         {
            e = i;
            break;
         }
      }
      if(e == text.size())
      {
         parts.Base = text;
         return parts;
      }
      std::size_t base_end = e;
      while(base_end > 0 && text[base_end - 1] == ' ')
         --base_end;
      parts.Base = text.substr(0, base_end);
      std::size_t digits = e + 1;
      // Only a plus is dropped; a minus belongs to the exponent's value.
      if(text[digits] == '+')
         ++digits;
      parts.Exponent = text.substr(digits);
      return parts;
   }

   // Returns at least one line, even for empty text. Without multi_line each break character
   // becomes a space, so "a\r\nb" gives "a", two spaces and "b" in one line.
   std::vector<std::string> SplitLabelLines(std::string const &text, bool multi_line)
   {
      std::vector<std::string> lines(1);
      for(std::size_t i = 0; i < text.size(); ++i)
      {
         char const c = text[i];
         if(c != '\r' && c != '\n')
            lines.back() += c;
         else if(!multi_line)
            lines.back() += ' ';
         else
         {
            // CR followed by LF is a single break; without the skip it would add an empty line.
            if(c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
               ++i;
            lines.emplace_back();
         }
      }
      return lines;
   }

   Axis::Axis(Chart &chart_, bool horizontal):
      ChartPart(&chart_),
      Horizontal(*this, horizontal),
      chart(chart_)
   {
   }

   // Throws rather than let the limits cross; equal limits are accepted. Changed() is called only
   // for a real change.
   void Axis::SetMinimum(double value)
   {
      if(value > maximum)
         throw EInvalidAxisLimits("axis minimum " + FormatFloat("", value) + " above its maximum " + FormatFloat("", maximum));
      if(value != minimum)
      {
         minimum = value;
         Changed();
      }
   }

   void Axis::SetMaximum(double value)
   {
      if(value < minimum)
         throw EInvalidAxisLimits("axis maximum " + FormatFloat("", value) + " below its minimum " + FormatFloat("", minimum));
      if(value != maximum)
      {
         maximum = value;
         Changed();
      }
   }

   // Sets both limits through the checking setters and leaves the automatic flags alone, so a
   // later AdjustMaxMin may replace them. A reversed pair returns false and changes nothing.
   bool Axis::SetLimits(double minimum_, double maximum_)
   {
      if(minimum_ > maximum_)
         return false;
      Chart::UpdateScope scope(chart);
      // The order keeps the limits from crossing in between. Going from 0..10 to 20..30, a minimum
      // of 20 set first would throw against the maximum of 10, so the maximum moves first.
      if(minimum_ > maximum)
      {
         SetMaximum(maximum_);
         SetMinimum(minimum_);
      }
      else
      {
         SetMinimum(minimum_);
         SetMaximum(maximum_);
      }
      return true;
   }

   // Fixes the axis to the two values in either order. Clearing all three automatic flags makes
   // AdjustMaxMin leave them alone.
   void Axis::SetMinMax(double a, double b)
   {
      Chart::UpdateScope scope(chart);
      Automatic = false;
      AutomaticMinimum = false;
      AutomaticMaximum = false;
      double const low = b < a ? b : a;
      double const high = b < a ? a : b;
      // Both fields are written directly, so no order of setters matters and Changed() is called
      // once.
      if(low != minimum || high != maximum)
      {
         minimum = low;
         maximum = high;
         Changed();
      }
   }

   // Calls visit(series, along_x) for each active series that uses this axis; along_x tells
   // whether the axis carries its X values or its Y values. A series is visited at most once, with
   // X taking precedence.
   template<class Visit>
   void Axis::for_each_active_series(Visit visit) const
   {
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
      {
         Series const &item = chart.SeriesAt(i);
         if(!item.Active)
            continue;
         bool const along_x = &item.HorizAxis() == this;
         if(along_x || &item.VertAxis() == this)
            visit(item, along_x);
      }
   }

   namespace
   {
      // Bars and towers along their axis: the extent of every point's place
      // (a missing value still has its cell) and half a cell more each way.
      bool cell_extent(Series const &item, double &low, double &high)
      {
         // Counts finite places only; with none the series adds nothing to the limits.
         std::size_t count = 0;
         double lo = std::numeric_limits<double>::infinity(), hi = -lo;
         for(double const x: item.XList())
         {
            if(!std::isfinite(x))
               continue;
            ++count;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
         }
         if(count == 0)
            return false;
         // Half a cell is half the average gap between points: places 0, 2 and 4 give 4 / 2 / 2 =
         // 1, so the extent is -1..5. Towers and single points use 0.5, so a lone bar at 3 spans
         // 2.5..3.5.
         double half = 0.5;
         if(item.Kind() != SeriesKind::Tower && count > 1 && hi > lo)
            half = (hi - lo) / static_cast<double>(count - 1) / 2;
         low = lo - half;
         high = hi + half;
         return std::isfinite(low) && std::isfinite(high);
      }
   }

   // Fits the automatic ends to the active series. Automatic frees both ends, the other two flags
   // one each. Without usable data the limits stay as they are.
   void Axis::AdjustMaxMin()
   {
      bool const take_low = Automatic || AutomaticMinimum;
      bool const take_high = Automatic || AutomaticMaximum;
      if(!take_low && !take_high)
         return;
      bool any = false;
      double low = std::numeric_limits<double>::infinity(), high = -low;
      // Widens the range collected so far; any records that at least one series gave one.
      auto take = [&](double lo, double hi) {
         any = true;
         low = std::min(low, lo);
         high = std::max(high, hi);
      };
      if(this == &chart.DepthAxis())
      {
         // The depth of tower cells, each a whole cell deep.
         for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
         {
            Series const &item = chart.SeriesAt(i);
            double lo = 0, hi = 0;
            if(item.Active && item.Kind() == SeriesKind::Tower && item.ZRange(lo, hi))
               take(lo - 0.5, hi + 0.5);
         }
      }
      else
         for_each_active_series([&](Series const &item, bool along_x) {
            double lo = 0, hi = 0;
            // Along X such a series needs room for its whole cells, not just for the centers of
            // its outer points.
            if(item.StandsOnZero() && along_x)
            {
               if(cell_extent(item, lo, hi))
                  take(lo, hi);
               return;
            }
            if(!(along_x ? item.XRange(lo, hi) : item.YRange(lo, hi)))
               return;
            // Along Y the range has to include the base line: values 3..8 give 0..8.
            if(item.StandsOnZero())
            {
               lo = std::min(lo, 0.0);
               hi = std::max(hi, 0.0);
            }
            take(lo, hi);
         });
      if(!any)
         return;
      // A fixed end gives way only when the data lies wholly beyond it, which keeps the limits in
      // order. With a fixed minimum of 10 and data 2..5, both ends become 5.
      double const next_low = take_low ? low : std::min(minimum, high);
      double const next_high = take_high ? high : std::max(maximum, low);
      if(next_low != minimum || next_high != maximum)
      {
         minimum = next_low;
         maximum = std::max(next_low, next_high);
         Changed();
      }
   }

   // One series with date-time values on this axis is enough, and inactive series count too.
   bool Axis::IsDateTime() const
   {
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
      {
         Series const &item = chart.SeriesAt(i);
         if(&item.HorizAxis() == this && item.XValues.DateTime)
            return true;
         if(&item.VertAxis() == this && item.YValues.DateTime)
            return true;
      }
      return false;
   }

   bool Axis::IsDepth() const noexcept
   {
      return this == &chart.DepthAxis();
   }

   // The pixel where the axis begins, as a percentage of the plot: StartPosition 25 in a plot with
   // Left 40 and width 200 gives 90. The depth axis counts from 0.
   int Axis::IStartPos() const
   {
      if(IsDepth())
         return 0;
      PlotRectangle const plot = chart.PlotRect();
      int const origin = Horizontal ? plot.Left : plot.Top;
      int const size = Horizontal ? plot.Width() : plot.Height();
      double const offset = std::nearbyint(StartPosition.Get() * size / 100.0);
      // Clamped before the cast, because converting a double outside the range of int is
      // undefined. A non-finite offset falls back to the plot's edge.
      return origin + static_cast<int>(std::isfinite(offset) ? std::clamp(offset, -1e8, 1e8) : 0);
   }

   int Axis::IEndPos() const
   {
      if(IsDepth())
         return static_cast<int>(std::lround(Projection3D(chart).Depth()));
      PlotRectangle const plot = chart.PlotRect();
      int const origin = Horizontal ? plot.Left : plot.Top;
      int const size = Horizontal ? plot.Width() : plot.Height();
      double const offset = std::nearbyint(EndPosition.Get() * size / 100.0);
      // Here a non-finite offset falls back to the full size, the far edge of the plot.
      return origin + static_cast<int>(std::isfinite(offset) ? std::clamp(offset, -1e8, 1e8) : size);
   }

   // The axis line's place across its own direction, so a horizontal axis takes its percentage
   // from the plot's height. The shift runs inward from the chosen side: 10 percent of a height of
   // 200 puts it 20 pixels above Bottom, or below Top with OtherSide.
   int Axis::PosAxis() const
   {
      PlotRectangle const plot = chart.PlotRect();
      int const size = Horizontal ? plot.Height() : plot.Width();
      double offset = std::nearbyint(PositionPercent.Get() * size / 100.0);
      if(!std::isfinite(offset))
         offset = 0;
      int const shift = static_cast<int>(std::clamp(offset, -1e8, 1e8));
      if(Horizontal)
         return OtherSide ? plot.Top + shift : plot.Bottom - shift;
      return OtherSide ? plot.Right - shift : plot.Left + shift;
   }

   // The smallest positive value the active series report within the limits, or 0 if there is
   // none. It serves as the lower end of a logarithmic axis whose minimum is not positive.
   double Axis::smallest_positive_shown() const
   {
      // The result is reused while the chart's change count stands still, so whatever can alter
      // it, limits included, has to move that count.
      std::uint64_t const now = chart.ChangeCount();
      if(floor_cache.valid && floor_cache.change_count == now)
         return floor_cache.floor;
      double best = 0;
      for_each_active_series([&](Series const &item, bool along_x) {
         double const v = item.SmallestPositive(along_x, minimum, maximum);
         if(v > 0 && (best == 0 || v < best))
            best = v;
      });
      floor_cache = {true, now, best};
      return best;
   }

   // Computes the scale that all conversions share. On a logarithmic axis low and high are powers
   // of ten, not values.
   Axis::Mapping Axis::mapping() const
   {
      Mapping map;
      int const start = IStartPos(), end = IEndPos();
      // A vertical axis draws its minimum at the bottom, the depth axis at
      // the front.
      bool const forward = Horizontal || IsDepth();
      // The pixels are set before any early return, since a degenerate mapping still has to give a
      // start pixel.
      map.start_pixel = forward ? start : end;
      map.end_pixel = forward ? end : start;
      double low = minimum, high = maximum;
      if(Logarithmic)
      {
         // Zero and negative values have no logarithm. Limits 0..1000 with no positive point below
         // 1000 become 1..1000, three decades.
         if(low <= 0)
         {
            double const floor = smallest_positive_shown();
            low = floor > 0 && floor < high ? floor : high / 1000;
         }
         if(!(low > 0) || !(high > 0))
            return map;
         low = std::log10(low);
         high = std::log10(high);
      }
      // Equal limits, or a span too large for a double, leave the mapping degenerate, so the
      // division in pixel_of never meets a zero or infinite span.
      if(!std::isfinite(low) || !std::isfinite(high) || !(high > low) || !std::isfinite(high - low))
         return map;
      map.degenerate = false;
      map.low = low;
      map.high = high;
      return map;
   }

   double Axis::ValueToPixel(double value) const
   {
      return pixel_of(mapping(), value);
   }

   // Takes the mapping once for the whole array, since building it may go through the series.
   void Axis::ValuesToPixels(double const *values, std::size_t count, double *pixels) const
   {
      Mapping const map = mapping();
      for(std::size_t i = 0; i < count; ++i)
         pixels[i] = pixel_of(map, values[i]);
   }

   // Interpolates between the two pixel ends: with limits 0..10 on pixels 100..300, 2.5 gives 150.
   // NaN, and a non-positive value on a logarithmic axis, land on the start pixel. Values outside
   // the limits give pixels outside the axis.
   double Axis::pixel_of(Mapping const &map, double value) const
   {
      if(map.degenerate || std::isnan(value))
         return map.start_pixel;
      double v = value;
      if(Logarithmic)
      {
         if(!(v > 0))
            return map.start_pixel;
         v = std::log10(v);
      }
      double fraction = (v - map.low) / (map.high - map.low);
      if(std::isnan(fraction))
         return map.start_pixel;
      fraction = std::clamp(fraction, -max_overshoot, max_overshoot);
      // The two limits return the end pixels exactly, free of rounding.
      if(fraction == 0)
         return map.start_pixel;
      if(fraction == 1)
         return map.end_pixel;
      return map.start_pixel + fraction * (map.end_pixel - map.start_pixel);
   }

   // The inverse of ValueToPixel. Pixels beyond the ends are extrapolated, not clamped; where no
   // inverse exists the result is minimum.
   double Axis::PixelToValue(double pixel) const
   {
      Mapping const map = mapping();
      if(map.degenerate || !std::isfinite(pixel) || map.end_pixel == map.start_pixel)
         return minimum;
      double v;
      // The end pixels give the mapping's own limits, without rounding from the interpolation.
      if(pixel == map.start_pixel)
         v = map.low;
      else if(pixel == map.end_pixel)
         v = map.high;
      else
         v = map.low + (pixel - map.start_pixel) / (map.end_pixel - map.start_pixel) * (map.high - map.low);
      return Logarithmic ? std::pow(10.0, v) : v;
   }

   // True for the depth axis, and for an axis that carries the X values of towers and nothing
   // else. An axis without active series gives false.
   bool Axis::CountsCells() const
   {
      if(IsDepth())
         return true;
      bool towers = false, others = false;
      for_each_active_series([&](Series const &item, bool along_x) {
         if(along_x && item.Kind() == SeriesKind::Tower)
            towers = true;
         else
            others = true;
      });
      return towers && !others;
   }

   // Takes the point back through the 3D projection before reading the coordinate that runs along
   // this axis. If that fails, the result is minimum.
   double Axis::ScreenToValue(double x, double y) const
   {
      Projection3D const view(chart);
      PointF front{x, y};
      if(!view.FromScreen({x, y}, 0, front))
         return minimum;
      return PixelToValue(Horizontal ? front.X : front.Y);
   }

   std::string Axis::LabelText(double value, double step) const
   {
      return label_text(value, step, IsDateTime());
   }

   // date_time is passed in so that VisibleLabels looks through the series once, not once per
   // label. A value outside the calendar is written as a plain number even on a date-time axis.
   std::string Axis::label_text(double value, double step, bool date_time) const
   {
      if(date_time && value >= first_day && value <= last_day)
      {
         std::string const format = DateTimeFormat.Get().empty() ? default_time_format(step) : DateTimeFormat.Get();
         return FormatDateTime(format, value);
      }
      return FormatFloat(ValueFormat.Get(), value);
   }

   // Collects the labels that the points themselves carry. False tells VisibleLabels to go on with
   // computed labels; true ends its work, even when no label lies within the limits.
   bool Axis::point_labels(Mapping const &map, std::vector<AxisLabel> &out) const
   {
      std::vector<AxisLabel> found;
      bool any = false;
      // Points carry their labels along the axis of their X values only.
      for_each_active_series([&](Series const &item, bool along_x) {
         if(!along_x || !item.HasLabels())
            return;
         any = true;
         item.ForEachLabel([&](std::size_t index, std::string const &text) {
            double const value = along_x ? item.XValue(index) : item.YValue(index);
            if(value >= minimum && value <= maximum)
               found.push_back({value, text, pixel_of(map, value)});
         });
      });
      // Only the Auto style falls back to computed labels when no series has its own.
      if(!any && LabelStyle.Get() == AxisLabelStyle::Auto)
         return false;
      // The thinning below compares each label with the last one kept, so they must be in pixel
      // order. The stable sort lets the series visited first win at equal pixels.
      std::stable_sort(found.begin(), found.end(), [](AxisLabel const &a, AxisLabel const &b) { return a.Pixel < b.Pixel; });
      for(AxisLabel &label: found)
         if(out.empty() || label.Pixel - out.back().Pixel >= MinLabelSpacing * (1 - 1e-9))
            out.push_back(std::move(label));
      return true;
   }

   // The labels to draw, at most limit + 1 when computed from steps. Each branch that finds no
   // round value within the limits labels the lower end instead, so a computed axis is never left
   // bare.
   std::vector<AxisLabel> Axis::VisibleLabels() const
   {
      std::vector<AxisLabel> out;
      Mapping const map = mapping();
      bool const date_time = IsDateTime();
      std::size_t const limit = label_limit(map.end_pixel - map.start_pixel);
      // Values near the precision of a double may land closer than their
      // step says: such a label is left out.
      auto add = [&](double value, double step) {
         double const pixel = pixel_of(map, value);
         if(!out.empty() && std::fabs(pixel - out.back().Pixel) < MinLabelSpacing * (1 - 1e-9))
            return;
         out.push_back({value, label_text(value, step, date_time), pixel});
      };
      // Without a scale, or with no room for a gap, only the minimum is labelled.
      if(map.degenerate || limit == 0)
      {
         add(minimum, 0);
         return out;
      }
      if(LabelStyle.Get() != AxisLabelStyle::Value && point_labels(map, out))
         return out;
      if(Logarithmic)
      {
         // The tolerance keeps a limit that is itself a power of ten when its logarithm is
         // slightly off.
         double const first = std::ceil(map.low - 1e-9);
         double const last = std::floor(map.high + 1e-9);
         double const decades = last - first;
         // Steps are whole decades: 1..1000000 with room for 4 gaps gives 6 / 4 = 1.5, rounded up
         // to 2, and the labels 1, 100, 10000 and 1000000.
         double const step = decades > 0 ? std::max(1.0, nice_step(decades / static_cast<double>(limit))) : 1;
         for(std::size_t i = 0; i <= limit && first + i * step <= last; ++i)
         {
            double const value = std::pow(10.0, first + i * step);
            add(value, value);
         }
         if(out.empty())
            add(std::pow(10.0, map.low), 0);
         return out;
      }
      double const low = map.low, high = map.high;
      // The smallest step that leaves the labels their spacing: 0..100 with room for 8 gaps gives
      // 12.5, which nice_step makes 20.
      double const raw = high / static_cast<double>(limit) - low / static_cast<double>(limit);
      if(date_time && low >= first_day && high <= last_day && raw <= 3650)
      {
         TimeStep chosen{0, 0};
         // Takes the first entry that is large enough: a raw step of 0.4 days gives 12 hours.
         for(TimeStep const &step: time_steps)
            if(step.days >= raw * (1 - 1e-9))
            {
               chosen = step;
               break;
            }
         // Beyond the table: whole years in steps of 1, 2, 5 x 10^k.
         if(chosen.days == 0)
            chosen = {nice_step(raw / 365) * 365, static_cast<int>(std::min(nice_step(raw / 365), 1e4)) * 12};
         if(chosen.months > 0 && ExactDateTime)
         {
            TDateParts const parts = DecodeDateTime(low);
            // Months are counted in one running number, which makes stepping across years plain
            // addition.
            std::int64_t month = parts.Year * 12 + (parts.Month - 1);
            TDateTime first = 0;
            // The month of low counts only if low is exactly its first moment; otherwise that
            // month's label would lie before the axis.
            if(!TryEncodeDate(static_cast<int>(parts.Year), parts.Month, 1, first) || first < low)
               ++month;
            // Rounds up to a multiple of the step so that labels keep to the same months when the
            // limits move. From 2024-02-15 with steps of 3 months, March is next and 1 April the
            // first label.
            month = (month + chosen.months - 1) / chosen.months * chosen.months;
            for(std::size_t i = 0; i <= limit; ++i, month += chosen.months)
            {
               TDateTime value = 0;
               // Stops past the upper limit or where the calendar can't encode the date.
               if(!TryEncodeDate(static_cast<int>(month / 12), static_cast<int>(month % 12) + 1, 1, value) || value > high)
                  break;
               add(value, chosen.days);
            }
            if(out.empty())
               add(low, chosen.days);
            return out;
         }
         double const step = chosen.days;
         // The first multiple of the step not below low. Each value is computed from first rather
         // than added up, so rounding errors don't pile up.
         double const first = std::ceil(low / step - 1e-9) * step;
         for(std::size_t i = 0; i <= limit; ++i)
         {
            double const value = first + static_cast<double>(i) * step;
            if(value > high + step * 1e-9)
               break;
            add(value, step);
         }
         if(out.empty())
            add(low, step);
         return out;
      }
      if(!(raw > 0) || !std::isfinite(raw))
      {
         add(low, 0);
         return out;
      }
      // Tower cells are whole numbers: their labels step by one at least.
      double const step = nice_step(CountsCells() ? std::max(raw, 1.0) : raw);
      double const first = std::ceil(low / step - 1e-9) * step;
      // Where the step is too small to change a double of this size, every pass would give the
      // same value, so one label has to do.
      if(!std::isfinite(first) || first + step == first)
      {
         add(low, step);
         return out;
      }
      for(std::size_t i = 0; i <= limit; ++i)
      {
         double value = first + static_cast<double>(i) * step;
         if(value > high + step * 1e-9)
            break;
         // A value that rounding leaves just off zero would otherwise be written as a tiny number.
         if(std::fabs(value) < step * 1e-9)
            value = 0;
         add(value, step);
      }
      if(out.empty())
         add(low, step);
      return out;
   }
}
