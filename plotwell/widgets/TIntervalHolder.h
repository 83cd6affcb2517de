#ifndef PLOTWELL_WIDGETS_TINTERVALHOLDER_H
#define PLOTWELL_WIDGETS_TINTERVALHOLDER_H

#include "plotwell/runtime/TObject.h"

#include <array>
#include <cstdint>
#include <functional>

namespace Plotwell
{
   enum class TTimeUnit
   {
      tuMillisecond,
      tuSecond,
      tuMinute,
      tuHour,
      tuDay
   };
   constexpr int TimeUnitCount = 5;

   // A set of time units, one bit per unit's value.
   class TTimeUnitSet
   {
   public:
      constexpr TTimeUnitSet() noexcept = default;
      static constexpr TTimeUnitSet All() noexcept { return TTimeUnitSet(0x1F); }
      // The units from low to high, both included.
      static constexpr TTimeUnitSet Range(TTimeUnit low, TTimeUnit high) noexcept
      {
         unsigned bits = 0;
         for(int u = static_cast<int>(low); u <= static_cast<int>(high); ++u)
            bits |= 1u << u;
         return TTimeUnitSet(bits);
      }
      constexpr bool Contains(TTimeUnit unit) const noexcept { return (bits >> static_cast<int>(unit) & 1u) != 0; }
      friend constexpr bool operator==(TTimeUnitSet, TTimeUnitSet) = default;

   private:
      explicit constexpr TTimeUnitSet(unsigned b) noexcept: bits(b) {}
      unsigned bits = 0;
   };

   struct TTimeUnitInfo
   {
      std::int64_t MilliSeconds;   // per unit
      std::int64_t Largest;        // field value
      std::int64_t Smallest;
      int Digits;                  // shown with leading zeros; 0 for none
   };
   TTimeUnitInfo const &TimeUnitInfo(TTimeUnit unit) noexcept;

   // Whose shown units govern how a holder splits its span.
   class iIntervalUnits
   {
   public:
      virtual TTimeUnitSet shownTimeUnits() const = 0;

   protected:
      ~iIntervalUnits() = default;
   };

   // A signed span of milliseconds split into day, hour, minute, second and
   // millisecond fields. The span is always the sum of the fields of the
   // shown units, every field carrying the span's sign: a span the shown
   // fields cannot hold is cut to what they can.
   class TIntervalHolder: public TObject
   {
   public:
      // Without an owner every unit is shown.
      explicit TIntervalHolder(iIntervalUnits const *owner = nullptr);

      std::int64_t Interval() const noexcept { return FInterval; }
      void SetInterval(std::int64_t value);
      void SetIntervalWithoutEvent(std::int64_t value);

      std::int64_t getComp(TTimeUnit unit) const noexcept { return TimeUnitValues[Index(unit)]; }
      std::int64_t getTimeUnitValue(TTimeUnit unit) const noexcept { return getComp(unit); }
      // The field's magnitude is |value| up to the unit's largest; every
      // field takes the sign of value.
      void setComp(TTimeUnit unit, std::int64_t value);
      // The same by index: milliseconds 0 to days 4; other indices do nothing.
      void setComp(int index, std::int64_t value);
      void addToComp(TTimeUnit unit, std::int64_t n);
      void compChanged();

      std::int64_t Milliseconds() const noexcept { return getComp(TTimeUnit::tuMillisecond); }
      std::int64_t Seconds() const noexcept { return getComp(TTimeUnit::tuSecond); }
      std::int64_t Minutes() const noexcept { return getComp(TTimeUnit::tuMinute); }
      std::int64_t Hours() const noexcept { return getComp(TTimeUnit::tuHour); }
      std::int64_t Days() const noexcept { return getComp(TTimeUnit::tuDay); }

      bool Wrap() const noexcept { return FWrap; }
      void setWrap(bool value);
      void updateTimeUnitsSign(std::int64_t value);

      std::function<void()> OnChange;

   private:
      static int Index(TTimeUnit unit) noexcept { return static_cast<int>(unit); }
      TTimeUnitSet Shown() const;
      void getTimeUnitsFromInterval(std::int64_t value);
      std::int64_t getIntervalFromTimeUnits() const;

      std::int64_t FInterval = 0;
      std::array<std::int64_t, TimeUnitCount> TimeUnitValues{};
      bool FWrap = true;
      iIntervalUnits const *owner;
   };
}

#endif
