#ifndef PLOTWELL_WIDGETS_UPDOWN_H
#define PLOTWELL_WIDGETS_UPDOWN_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Plotwell
{
   enum class TUDAlignButton
   {
      Left,
      Right
   };

   enum class TUDOrientation
   {
      Horizontal,
      Vertical
   };

   enum class TUDBtnType
   {
      btNext,
      btPrev
   };

   // The arrow control the up-downs were written against keeps a position
   // in a range and moves it by its increment per click; at an end it stops,
   // or with wrapping carries on from the other end by what was left over.
   // The toolkit's arrows keep no such position, so this one stands in.
   struct TUpDownArrows
   {
      std::int32_t Min = 0;
      std::int32_t Max = 100;
      std::int32_t Position = 0;
      std::int32_t Increment = 1;
      bool Wrap = false;

      // The position one click moves to; none when it stays where it is.
      // A range given high to low counts as the same range.
      std::optional<std::int32_t> Clicked(bool up) const noexcept;
   };

   // Which button a position the 16-bit up-down reports stands for: a step
   // of the increment up or down, counted round the range so that a wrap is
   // seen when the minimum is 0. None when it is neither.
   std::optional<TUDBtnType> QelUpDownButton(TUDOrientation orientation, std::int16_t position, std::int16_t min,
                                             std::int16_t max, std::int32_t increment, std::int32_t reported) noexcept;

   // The step of the 64-bit up-down's vertical form: one up or down, never
   // past the bound; none at the bound.
   std::optional<std::int64_t> IntUpdownStep(std::int64_t position, std::int64_t min, std::int64_t max,
                                             bool up) noexcept;

   // The text an up-down writes into its edit: decimal, with thousands
   // separators when asked for.
   std::string UpDownText(std::int64_t position, bool thousands, char separator);

   // The position an edit's text gives the arrows before a click, as the
   // platform's control reads its edit: decimal with or without thousands
   // separators, within the range; none otherwise.
   std::optional<std::int32_t> UpDownTextPosition(std::string_view text, std::int32_t min, std::int32_t max,
                                                  char separator) noexcept;
}

#endif
