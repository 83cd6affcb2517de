#ifndef TUNEWRIGHT_SESSION_SCREENPLACE_H
#define TUNEWRIGHT_SESSION_SCREENPLACE_H

#include <cstdint>
#include <optional>
#include <vector>

namespace Tunewright
{
   // A rectangle of the desktop, in pixels.
   struct ScreenRect
   {
      std::int32_t x = 0;
      std::int32_t y = 0;
      std::int32_t width = 0;
      std::int32_t height = 0;

      bool operator==(ScreenRect const &) const = default;
   };

   // What of a window's top must lie on a screen for the user to take hold
   // of it: its title bar's height, and this much of its width (all of a
   // narrower window).
   inline constexpr std::int32_t grip_height = 32;
   inline constexpr std::int32_t grip_width = 64;

   // Where a window last seen at stored opens now, given the work areas of
   // the screens there are: at its place when its top lies on one of them,
   // no larger than that one's area; none when no screen shows it any more.
   std::optional<ScreenRect> keep_on_screen(ScreenRect const &stored, std::vector<ScreenRect> const &areas);
}

#endif
