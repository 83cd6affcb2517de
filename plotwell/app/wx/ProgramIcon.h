#ifndef PLOTWELL_APP_WX_PROGRAMICON_H
#define PLOTWELL_APP_WX_PROGRAMICON_H

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

namespace Plotwell
{
   // The program's icon as its frame shows it: 48 and 256 pixels.
   wxIconBundle PlotwellIcons();

   // The icon at one of the sizes drawn, 48 or 256 pixels (any other size
   // gives the 256-pixel one).
   wxBitmap PlotwellIcon(int size);
}

#endif
