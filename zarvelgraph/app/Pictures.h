#ifndef ZARVELGRAPH_APP_PICTURES_H
#define ZARVELGRAPH_APP_PICTURES_H

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

#include <cstddef>

namespace ZarvelGraph
{
   // The program's own pictures, compiled in (drawn by art/make_art.py).
   class Pictures
   {
   public:
      // A bitmap resource by name, letter case ignored: the node-list icons
      // ("tobley", "marrick", "dunmere", "nesfield", "quillet", "pellam",
      // "hathern", "vessick", "server", "unknown"; 16 x 16) and "APP_ICON"
      // (32 x 32). An invalid bitmap for any other name.
      static wxBitmap bitmap(char const *name);

      // The frame's icon in the sizes the desktop entry's icon comes in
      // (32 and 48), white as the transparent colour.
      static wxIconBundle app_icons();

      // The about box's background, a PNG of 525 x 360 pixels.
      static unsigned char const *about_background_png();
      static std::size_t about_background_png_size();
   };
}

#endif
