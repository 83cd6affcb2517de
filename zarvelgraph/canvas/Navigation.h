#ifndef ZARVELGRAPH_CANVAS_NAVIGATION_H
#define ZARVELGRAPH_CANVAS_NAVIGATION_H

#include "zarvelgraph/canvas/logic/OverviewMap.h"
#include "zarvelgraph/canvas/logic/Viewport.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

class MyBitmapButton;

namespace Shapes
{
   class CanvasBase;

   // The overview in the canvas's bottom-right corner: every shape as a dot,
   // the visible part framed; a click or a drag scrolls the canvas there.
   class Navigation: public wxScrolledWindow
   {
   public:
      static constexpr int id_toggle = 6000;

      explicit Navigation(CanvasBase *canvas);

      void expand(bool expanded);
      bool is_expanded() const { return expanded; }
      // Scales the picture to the canvas bounds as they are now.
      void rescale();
      void set_background_image(wxImage const &picture);
      // What a paint shows.
      void draw(wxDC &dc);
      OverviewMap const &get_map() const { return map; }
      wxBitmap const &get_scaled_picture() const { return scaled_picture; }

   private:
      void on_paint(wxPaintEvent &event);
      void on_mouse(wxMouseEvent &event);
      void on_toggle(wxCommandEvent &event);
      void act(wxPoint const &point);

      CanvasBase *canvas;
      MyBitmapButton *toggle_button;
      wxBitmap expand_picture;
      wxBitmap collapse_picture;
      wxBitmap scaled_picture;
      wxImage picture;
      WorldRect last_bounds;
      OverviewMap map;
      bool expanded = false;
      // Drag motions of every overview; each third one scrolls.
      static unsigned drag_motions;
   };
}

#endif
