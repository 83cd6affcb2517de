/*
 * Does the arithmetic of up-down controls: where a click leads, which button a reported position
 * stands for, and how a position is written to and read from text. The functions change no state;
 * those that return an optional use an empty one for no move, no match or no valid reading.
 */
#include "plotwell/widgets/UpDown.h"

#include "plotwell/runtime/AsciiText.h"

#include <algorithm>

namespace Plotwell
{
   std::optional<std::int32_t> TUpDownArrows::Clicked(bool up) const noexcept
   {
      // Worked out in 64 bits, so that adding the step to a position near the 32-bit limit cannot
      // overflow.
      std::int64_t const low = std::min(Min, Max);
      std::int64_t const high = std::max(Min, Max);
      std::int64_t const from = std::clamp<std::int64_t>(Position, low, high);
      // An increment of zero or less counts as 1.
      std::int64_t const step = std::max<std::int64_t>(Increment, 1);
      std::int64_t to = up ? from + step : from - step;
      if(to > high || to < low)
      {
         if(Wrap)
         {
            std::int64_t const size = high - low + 1;
            // The second remainder brings negative offsets back into the range. With 0 to 100 and
            // a step of 5, 98 goes up to 103 and so to 2, and 1 goes down to -4 and so to 97.
            to = low + ((to - low) % size + size) % size;
         }
         else
            to = up ? high : low;
      }
      // Compared with the stored position, not the clamped one: a position of 150 in a range up to
      // 100 still moves, to 100.
      if(to == Position)
         return std::nullopt;
      return static_cast<std::int32_t>(to);
   }

   std::optional<TUDBtnType> QelUpDownButton(TUDOrientation orientation, std::int16_t position, std::int16_t min,
                                             std::int16_t max, std::int32_t increment, std::int32_t reported) noexcept
   {
      if(orientation == TUDOrientation::Horizontal)
      {
         if(reported > position)
            return TUDBtnType::btNext;
         if(reported < position)
            return TUDBtnType::btPrev;
         return std::nullopt;
      }
      // A maximum of -1 leaves nothing to count round; no step is seen then.
      std::int64_t const n = std::int64_t(max) + 1;
      if(n == 0)
         return std::nullopt;
      // Remainders as the control computes them: with the sign of the dividend.
      if(reported == (std::int64_t(position) + increment) % n + min)
         return TUDBtnType::btNext;
      // Adding n first lets a step below zero come round: from 0 with a maximum of 100 and an
      // increment of 1, 100 % 101 gives 100. Where both formulas match, the test above has already
      // answered btNext.
      if(reported == (n + position - increment) % n + min)
         return TUDBtnType::btPrev;
      return std::nullopt;
   }

   std::optional<std::int64_t> IntUpdownStep(std::int64_t position, std::int64_t min, std::int64_t max,
                                             bool up) noexcept
   {
      if(up)
         return position < max ? std::optional<std::int64_t>(position + 1) : std::nullopt;
      return position > min ? std::optional<std::int64_t>(position - 1) : std::nullopt;
   }

   std::string UpDownText(std::int64_t position, bool thousands, char separator)
   {
      std::string digits = IntToStr(position);
      if(!thousands)
         return digits;
      // Skips the sign, so that -123456 becomes "-123,456" and not "-,123,456".
      std::size_t const first = digits[0] == '-' ? 1 : 0;
      std::string out;
      for(std::size_t i = 0; i < digits.size(); ++i)
      {
         if(i > first && (digits.size() - i) % 3 == 0)
            out += separator;
         out += digits[i];
      }
      return out;
   }

   std::optional<std::int32_t> UpDownTextPosition(std::string_view text, std::int32_t min, std::int32_t max,
                                                  char separator) noexcept
   {
      std::string plain;
      // Separators are dropped wherever they stand, so "1,2,3" reads as 123.
      for(char c: Trim(text))
         if(c != separator)
            plain += c;
      std::int32_t value = 0;
      if(!TryStrToInt(plain, value))
         return std::nullopt;
      // The bounds may come in either order.
      if(value < std::min(min, max) || value > std::max(min, max))
         return std::nullopt;
      return value;
   }
}
