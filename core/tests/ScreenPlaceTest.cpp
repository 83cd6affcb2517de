// Where a window opens again: at its last place while a screen still shows
// its top, else nowhere in particular.
#include "core/ScreenPlace.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using Qel::keep_on_screen;
using Qel::DesktopRect;

TEST(ScreenPlace, AWindowKeepsItsPlaceWhileAScreenShowsItsTop)
{
   // two screens side by side, the right one lower and smaller
   std::vector<DesktopRect> const screens{{0, 0, 1600, 1200}, {1600, 300, 1024, 768}};
   constexpr auto none = std::nullopt;
   // Adding this to itself does not fit in 32 bits, so a right or bottom edge computed from such a
   // rectangle must not wrap round onto a screen.
   constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
   // The second screen spans 1600 to 2624 across. At 2560 a window still shows 64 columns and
   // keeps its place; at 2561 it shows 63 and does not. A window narrower than 64 passes if it is
   // wholly on: 1570 + 30 is 1600. Downwards 32 rows must fit: 1168 + 32 is 1200, and 1169 is one
   // too low. A window larger than its screen is cut to the screen's size.
   struct Case
   {
      char const *what;
      DesktopRect stored;
      std::optional<DesktopRect> placed;
   } const cases[] = {
      {"inside the first", {400, 200, 700, 640}, DesktopRect{400, 200, 700, 640}},
      {"on the second", {1700, 400, 600, 500}, DesktopRect{1700, 400, 600, 500}},
      {"hanging off the right edge by all but its grip", {2624 - 64, 400, 600, 500}, DesktopRect{2560, 400, 600, 500}},
      {"one pixel too far right", {2624 - 63, 400, 600, 500}, none},
      {"its left part off the first screen", {-500, 100, 700, 400}, DesktopRect{-500, 100, 700, 400}},
      {"a narrow window wholly on, at the corner", {1570, 1168, 30, 100}, DesktopRect{1570, 1168, 30, 100}},
      {"its title bar below the bottom", {300, 1169, 700, 400}, none},
      {"above the top", {300, -1, 700, 400}, none},
      {"in the gap above the lower screen", {1700, 100, 600, 500}, none},
      {"on a screen no longer there", {3000, 200, 600, 500}, none},
      {"larger than its screen", {1600, 300, 2000, 1500}, DesktopRect{1600, 300, 1024, 768}},
      {"of no size", {400, 200, 0, 640}, none},
      {"of a size read as negative", {400, 200, 700, -640}, none},
      {"at the far end of the numbers", {big, big, big, big}, none},
      {"far to the left", {std::numeric_limits<std::int32_t>::min(), 200, big, 400}, none},
   };
   for(auto const &c: cases)
      EXPECT_EQ(keep_on_screen(c.stored, screens), c.placed) << c.what;
   // With no screens nothing can show the window, so even an ordinary place is dropped.
   EXPECT_EQ(keep_on_screen({400, 200, 700, 640}, {}), none) << "no screen at all";
}
