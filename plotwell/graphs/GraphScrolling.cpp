#include "plotwell/graphs/GraphScrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint32_t StepsPerBar = 32000;
      constexpr std::int32_t BarTail = 30;
      constexpr std::uint32_t PagedFrom = 1000;
      constexpr std::int32_t StepsPerPage = 10;
   }

   std::int32_t NearestStep(double x) noexcept
   {
      double const rounded = std::nearbyint(x);
      if(std::isnan(rounded))
         return 0;
      if(rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
         return std::numeric_limits<std::int32_t>::min();
      if(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
         return std::numeric_limits<std::int32_t>::max();
      return static_cast<std::int32_t>(rounded);
   }

   std::int32_t RecordScrollDivisor(std::uint32_t lines) noexcept
   {
      return static_cast<std::int32_t>(std::max<std::uint32_t>(lines / StepsPerBar, 1));
   }

   void SetRecordScrollRange(TScrollBar &bar, std::uint32_t lines, std::int32_t divisor) noexcept
   {
      divisor = std::max(divisor, 1);
      std::int64_t const maximum = divisor == 1 ? static_cast<std::int64_t>(lines)
                                                : static_cast<std::int64_t>(lines / static_cast<std::uint32_t>(divisor)) - BarTail;
      bar.Min = 1;
      bar.Max = static_cast<std::int32_t>(std::clamp<std::int64_t>(maximum, 1, std::numeric_limits<std::int32_t>::max()));
      if(lines > PagedFrom)
         bar.LargeChange = StepsPerPage * divisor;
      SetScrollPosition(bar, bar.Position);
   }

   std::int32_t TimeScrollStep(double value, double minimum, double multiplier) noexcept
   {
      if(!(multiplier > 0))
         return 0;
      return NearestStep((value - minimum) / multiplier);
   }

   void SetTimeScrollRange(TScrollBar &bar, double minimum, double maximum, double multiplier) noexcept
   {
      bar.Min = 0;
      bar.Max = std::max(TimeScrollStep(maximum, minimum, multiplier), 0);
      SetScrollPosition(bar, bar.Position);
   }

   void SetScrollPosition(TScrollBar &bar, std::int32_t position) noexcept
   {
      bar.Position = std::clamp(position, bar.Min, std::max(bar.Min, bar.Max));
   }
}
