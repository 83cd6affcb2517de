#ifndef PLOTWELL_WIDGETS_WX_SCREENCURSOR_H
#define PLOTWELL_WIDGETS_WX_SCREENCURSOR_H

#include <cstdint>

namespace Plotwell
{
   enum class TScreenCursor : std::uint8_t
   {
      crDefault,
      crHourGlass
   };

   // The cursor of every window of the program at once, over whatever a
   // window sets for itself: a window that loads for a while shows the
   // hourglass, and whoever sees the loading end puts the default back. It
   // is not counted: the last call stands. GUI thread only.
   void SetScreenCursor(TScreenCursor cursor);
   TScreenCursor GetScreenCursor() noexcept;
}

#endif
