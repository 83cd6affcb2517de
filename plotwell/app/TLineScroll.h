#ifndef PLOTWELL_APP_TLINESCROLL_H
#define PLOTWELL_APP_TLINESCROLL_H

#include <algorithm>
#include <cstdint>

namespace Plotwell
{
   // The vertical scroll bar of the text and hex views: its position is the
   // number of the first line shown, from Min (1) to Max, the position at
   // which a page shows the last line as its last: the view never scrolls
   // past the last line into blank rows. A position set outside is moved to
   // the nearer end, and so is the position when the lines or the page
   // change past it. LargeChange is a page's step.
   class TLineScroll
   {
   public:
      static constexpr std::uint64_t Min = 1;

      // The last line there is (0: none).
      std::uint64_t Last() const noexcept { return FLast; }
      // The lines a page shows whole, at least 1.
      std::uint64_t Page() const noexcept { return FPage; }
      std::uint64_t Max() const noexcept { return FLast > FPage ? FLast - FPage + 1 : Min; }
      std::uint64_t Position() const noexcept { return FPosition; }
      std::uint32_t LargeChange() const noexcept { return FLargeChange; }

      void SetLast(std::uint64_t value) noexcept
      {
         FLast = value;
         FPosition = std::min(FPosition, Max());
      }
      void SetPage(std::uint64_t value) noexcept
      {
         FPage = std::max<std::uint64_t>(value, 1);
         FPosition = std::min(FPosition, Max());
      }
      // True when the position changed.
      bool SetPosition(std::uint64_t value) noexcept
      {
         std::uint64_t const clamped = std::clamp(value, Min, Max());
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
         return SetPosition(Max() - FPosition > on ? FPosition + on : Max());
      }
      void SetLargeChange(std::uint32_t value) noexcept { FLargeChange = std::max<std::uint32_t>(value, 1); }

   private:
      std::uint64_t FLast = 0;
      std::uint64_t FPage = 1;
      std::uint64_t FPosition = 1;
      std::uint32_t FLargeChange = 30;
   };
}

#endif
