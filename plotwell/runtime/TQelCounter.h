#ifndef PLOTWELL_RUNTIME_TQELCOUNTER_H
#define PLOTWELL_RUNTIME_TQELCOUNTER_H

#include <cstdint>

namespace Plotwell
{
   enum TCounterType
   {
      ctMsIntoDay = 0,    // milliseconds into the UTC day of the wall clock
      ctMsSystemUp = 1    // the 32-bit millisecond tick count
   };

   // Milliseconds since a stamp, on one of two clocks (platform/Clock.h, so
   // a test's hand-set clock drives it). Differences are taken across the
   // wrap of the tick count and across one midnight of the day count.
   class TQelCounter
   {
   public:
      // Counts milliseconds into the day, from now.
      TQelCounter();
      explicit TQelCounter(TCounterType type);

      TCounterType CounterType() const noexcept { return FCounterType; }
      // Also restarts the counter.
      void SetCounterType(TCounterType type) noexcept;

      // The elapsed milliseconds; the counter restarts now.
      std::uint32_t reset() noexcept;
      std::uint32_t elapsed() const noexcept;
      void setStart(std::uint32_t newStart) noexcept { start = newStart; }
      std::uint32_t Start() const noexcept { return start; }

      // The clock's reading now, and the milliseconds from one reading to another.
      static std::uint32_t Stamp(TCounterType type) noexcept;
      static std::uint32_t Elapsed(TCounterType type, std::uint32_t from, std::uint32_t to) noexcept;

   private:
      std::uint32_t start;
      TCounterType FCounterType;
   };
}

#endif
