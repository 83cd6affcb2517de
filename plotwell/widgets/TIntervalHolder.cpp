/*
 * Converts between a signed span in milliseconds and its day, hour, minute, second and millisecond
 * fields. A new span is split into fields and then summed again, so FInterval holds what the
 * fields could take and not necessarily what was passed in. Changes to one field go the other way,
 * through compChanged, and end in the same split. The owner's set of shown units is asked at each
 * conversion, so a change of that set takes effect at the next one.
 */
#include "plotwell/widgets/TIntervalHolder.h"

#include <algorithm>
#include <cstdint>

namespace Plotwell
{
   namespace interval_holder
   {
      // Indexed by the value of TTimeUnit, so the rows must stay in the order of that enum. The
      // largest day count comes to about 4.6e18 milliseconds, half the signed 64-bit range, which
      // leaves room for the smaller fields.
      TTimeUnitInfo const infos[TimeUnitCount] = {
         {1, 999, -999, 3},
         {1000, 59, -59, 2},
         {60000, 59, -59, 2},
         {3600000, 23, -23, 2},
         {86400000, 53375995582, -11574074074, 0},
      };

      // |value| without the overflow of the smallest 64-bit number.
      std::uint64_t Magnitude(std::int64_t value) noexcept
      {
         // The subtraction is done unsigned, where the smallest 64-bit number gives 2^63 instead
         // of overflowing.
         return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
      }

      std::int64_t WithSign(std::int64_t magnitude, bool negative) noexcept { return negative ? -magnitude : magnitude; }
   }
   using namespace interval_holder;

   TTimeUnitInfo const &TimeUnitInfo(TTimeUnit unit) noexcept
   {
      return infos[static_cast<int>(unit)];
   }

   TIntervalHolder::TIntervalHolder(iIntervalUnits const *owner_): owner(owner_) {}

   TTimeUnitSet TIntervalHolder::Shown() const
   {
      return owner != nullptr ? owner->shownTimeUnits() : TTimeUnitSet::All();
   }

   void TIntervalHolder::getTimeUnitsFromInterval(std::int64_t value)
   {
      TTimeUnitSet const shown = Shown();
      std::uint64_t m = Magnitude(value);
      // Largest unit first, each taking what it can from the remainder: 90061001 gives 1 day, 1
      // hour, 1 minute, 1 second and 1 millisecond. With days hidden, the hours stop at 23 and the
      // lower fields fill up as well, to 23:59:59.999.
      for(TTimeUnit u: {TTimeUnit::tuDay, TTimeUnit::tuHour, TTimeUnit::tuMinute, TTimeUnit::tuSecond})
      {
         std::int64_t field = 0;
         // A hidden unit gets 0 and leaves its share to the smaller units.
         if(shown.Contains(u))
         {
            TTimeUnitInfo const &info = TimeUnitInfo(u);
            field = static_cast<std::int64_t>(
               std::min<std::uint64_t>(m / static_cast<std::uint64_t>(info.MilliSeconds), static_cast<std::uint64_t>(info.Largest)));
            m -= static_cast<std::uint64_t>(field * info.MilliSeconds);
         }
         TimeUnitValues[Index(u)] = field;
      }
      TimeUnitValues[Index(TTimeUnit::tuMillisecond)] =
         shown.Contains(TTimeUnit::tuMillisecond) ? static_cast<std::int64_t>(std::min<std::uint64_t>(m, 999)) : 0;
      if(value < 0)
         for(std::int64_t &field: TimeUnitValues)
            field = -field;
   }

   std::int64_t TIntervalHolder::getIntervalFromTimeUnits() const
   {
      // Every field is within its unit's bounds, so the sum stays below 2^63.
      TTimeUnitSet const shown = Shown();
      std::int64_t sum = 0;
      for(int u = 0; u < TimeUnitCount; ++u)
         if(shown.Contains(static_cast<TTimeUnit>(u)))
            sum += TimeUnitValues[u] * infos[u].MilliSeconds;
      return sum;
   }

   void TIntervalHolder::SetIntervalWithoutEvent(std::int64_t value)
   {
      getTimeUnitsFromInterval(value);
      // Summed from the fields again, so that a span that was cut is stored as cut.
      FInterval = getIntervalFromTimeUnits();
   }

   void TIntervalHolder::SetInterval(std::int64_t value)
   {
      SetIntervalWithoutEvent(value);
      if(OnChange)
         OnChange();
   }

   void TIntervalHolder::setComp(TTimeUnit unit, std::int64_t value)
   {
      TTimeUnitInfo const &info = TimeUnitInfo(unit);
      // A value too large is held at the limit and not carried: 75 seconds become 59.
      TimeUnitValues[Index(unit)] =
         static_cast<std::int64_t>(std::min<std::uint64_t>(Magnitude(value), static_cast<std::uint64_t>(info.Largest)));
      updateTimeUnitsSign(value);
      compChanged();
   }

   void TIntervalHolder::setComp(int index, std::int64_t value)
   {
      if(index >= 0 && index < TimeUnitCount)
         setComp(static_cast<TTimeUnit>(index), value);
   }

   void TIntervalHolder::addToComp(TTimeUnit unit, std::int64_t n)
   {
      // The step is made on the whole span, so it carries: one minute added to 59 minutes gives 1
      // hour and 0 minutes.
      std::int64_t const old = FInterval;
      // Held at the 64-bit ends: the range check then brings it back.
      std::int64_t step = 0, next = 0;
      bool const over = __builtin_mul_overflow(n, TimeUnitInfo(unit).MilliSeconds, &step)
         || __builtin_add_overflow(old, step, &next);
      if(over)
         next = n < 0 ? INT64_MIN : INT64_MAX;
      // A step across zero only turns the sign and keeps the magnitudes: 30 seconds less one
      // minute, or less one hour, both give -30 seconds. Landing exactly on zero takes the other
      // branch.
      if((next < 0 && old > 0) || (next > 0 && old < 0))
         updateTimeUnitsSign(next);
      else
         SetIntervalWithoutEvent(next);
      compChanged();
   }

   void TIntervalHolder::compChanged()
   {
      SetInterval(getIntervalFromTimeUnits());
      if(OnChange)
         OnChange();
   }

   void TIntervalHolder::setWrap(bool value)
   {
      FWrap = value;
      if(value)
         for(std::int64_t &field: TimeUnitValues)
            field = static_cast<std::int64_t>(Magnitude(field));
   }

   void TIntervalHolder::updateTimeUnitsSign(std::int64_t value)
   {
      // A value of 0 counts as positive here.
      for(std::int64_t &field: TimeUnitValues)
         field = WithSign(static_cast<std::int64_t>(Magnitude(field)), value < 0);
   }
}
