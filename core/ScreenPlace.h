#ifndef CORE_SCREENPLACE_H
#define CORE_SCREENPLACE_H

#include <cstdint>
#include <optional>
#include <vector>

namespace Qel
{
   // A rectangle of the desktop, in pixels.
   struct DesktopRect
   {
      std::int32_t x = 0;
      std::int32_t y = 0;
      std::int32_t width = 0;
      std::int32_t height = 0;

      bool operator==(DesktopRect const &) const = default;
   };

   // What of a window's top must lie on a screen for the user to take hold
   // of it: its title bar's height, and this much of its width (all of a
   // narrower window).
   inline constexpr std::int32_t grip_height = 32;
   inline constexpr std::int32_t grip_width = 64;

   // Where a window last seen at stored opens now, given the work areas of
   // the screens there are: at its place when its top lies on one of them,
   // no larger than that one's area; none when no screen shows it any more.
   std::optional<DesktopRect> keep_on_screen(DesktopRect const &stored, std::vector<DesktopRect> const &areas);
}

#endif
