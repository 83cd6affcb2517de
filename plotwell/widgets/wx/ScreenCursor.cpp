/*
 * Sets the cursor for the whole program and remembers the last request for the getter;
 * wxNullCursor lets the windows' own cursors show again.
 */
#include "plotwell/widgets/wx/ScreenCursor.h"

#include <wx/cursor.h>
#include <wx/utils.h>

namespace Plotwell
{
   namespace
   {
      TScreenCursor current = TScreenCursor::crDefault;
   }

   void SetScreenCursor(TScreenCursor cursor)
   {
      current = cursor;
      wxSetCursor(cursor == TScreenCursor::crHourGlass ? *wxHOURGLASS_CURSOR : wxNullCursor);
   }

   TScreenCursor GetScreenCursor() noexcept { return current; }
}
