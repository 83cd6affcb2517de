#ifndef ZARVELGRAPH_CANVAS_BUILTINPICTURES_H
#define ZARVELGRAPH_CANVAS_BUILTINPICTURES_H

#include <wx/bitmap.h>

namespace Shapes
{
   // The canvas's own pictures, drawn when first asked for.
   class BuiltinPictures
   {
   public:
      static constexpr int pad_size = 24;
      static constexpr int toggle_size = 16;

      // A blue square with a white arrow towards the side (a direction flag).
      static wxBitmap pan_arrow(int side);
      static wxBitmap pan_centre();
      // The pan pad's toggle while the pad is shown, and while it is hidden.
      static wxBitmap pad_shown();
      static wxBitmap pad_hidden();
      // The overview's toggle: expand it, collapse it.
      static wxBitmap overview_expand();
      static wxBitmap overview_collapse();
      // Selection handles and line markers: balls on a masked background.
      static wxBitmap grey_ball();
      static wxBitmap blue_ball();
   };
}

#endif
