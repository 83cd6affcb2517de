/*
 * Decides whether a stored window rectangle can still be reached on one of the given screen areas.
 * The first area that shows enough of its top strip wins, and the size is cut to that area while
 * the position stays.
 */
#include "core/ScreenPlace.h"

#include <algorithm>

namespace Qel
{
   std::optional<DesktopRect> keep_on_screen(DesktopRect const &stored, std::vector<DesktopRect> const &areas)
   {
      if(stored.width <= 0 || stored.height <= 0)
         return std::nullopt;
      // in 64 bits: stored values come from a file and may be anything
      std::int64_t const left = stored.x;
      std::int64_t const right = left + stored.width;
      std::int64_t const top = stored.y;
      // A window narrower than the grip must lie within the area's full width.
      std::int64_t const grip = std::min<std::int64_t>(stored.width, grip_width);
      for(auto const &area: areas)
      {
         std::int64_t const area_left = area.x;
         std::int64_t const area_right = area_left + area.width;
         std::int64_t const area_top = area.y;
         std::int64_t const area_bottom = area_top + area.height;
         // Negative when the two lie apart horizontally.
         std::int64_t const overlap = std::min(right, area_right) - std::max(left, area_left);
         // The bottom may hang below the area, but the top may not start above it.
         if(overlap < grip || top < area_top || top + grip_height > area_bottom)
            continue;
         DesktopRect rtn = stored;
         rtn.width = std::min(stored.width, area.width);
         rtn.height = std::min(stored.height, area.height);
         return rtn;
      }
      return std::nullopt;
   }
}
