#ifndef PLOTWELL_APP_TLINESCROLL_H
#define PLOTWELL_APP_TLINESCROLL_H

#include <algorithm>
#include <cstdint>

namespace Plotwell
{
   // The vertical scroll bar of the text and hex views: its position is the
   // number of the first line shown, from Min (1) to Max; a position set
   // outside is moved to the nearer end, and so is the position when the
   // range shrinks past it. LargeChange is a page's step.
   class TLineScroll
   {
   public:
      static constexpr std::uint64_t Min = 1;

      std::uint64_t Max() const noexcept { return FMax; }
      std::uint64_t Position() const noexcept { return FPosition; }
      std::uint32_t LargeChange() const noexcept { return FLargeChange; }

      // At least Min.
      void SetMax(std::uint64_t value) noexcept
      {
         FMax = std::max(value, Min);
         FPosition = std::min(FPosition, FMax);
      }
      // True when the position changed.
      bool SetPosition(std::uint64_t value) noexcept
      {
         std::uint64_t const clamped = std::clamp(value, Min, FMax);
         bool const changed = clamped != FPosition;
         FPosition = clamped;
         return changed;
      }
      // By a signed number of lines, clamped at both ends.
      bool MoveBy(std::int64_t lines) noexcept
      {
         if(lines < 0)
         {
            auto const back = static_cast<std::uint64_t>(-(lines + 1)) + 1;
            return SetPosition(FPosition > back ? FPosition - back : Min);
         }
         auto const on = static_cast<std::uint64_t>(lines);
         return SetPosition(FMax - FPosition > on ? FPosition + on : FMax);
      }
      void SetLargeChange(std::uint32_t value) noexcept { FLargeChange = std::max<std::uint32_t>(value, 1); }

   private:
      std::uint64_t FMax = 1;
      std::uint64_t FPosition = 1;
      std::uint32_t FLargeChange = 30;
   };
}

#endif
