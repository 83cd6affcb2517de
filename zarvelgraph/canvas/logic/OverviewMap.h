#ifndef ZARVELGRAPH_CANVAS_LOGIC_OVERVIEWMAP_H
#define ZARVELGRAPH_CANVAS_LOGIC_OVERVIEWMAP_H

#include "zarvelgraph/canvas/logic/Viewport.h"

namespace Shapes
{
   // The overview panel's mapping of the canvas bounds onto its working
   // square. Bounds without width or height give no mapping: the panel then
   // shows nothing of the canvas and its clicks do nothing.
   class OverviewMap
   {
   public:
      static constexpr int working_size = 149;
      static constexpr int panel_size = working_size + 1;
      static constexpr int marker_size = 4;
      static constexpr int min_view_size = 4;

      // Factors from the bounds' extent, offsets from their corner.
      void set_bounds(WorldRect const &bounds);
      bool valid() const { return usable; }

      double get_factor_x() const { return factor_x; }
      double get_factor_y() const { return factor_y; }
      double get_offset_x() const { return offset_x; }
      double get_offset_y() const { return offset_y; }

      // Top-left corner of the 4 x 4 mark of a shape at that world point.
      ScreenPoint marker_at(WorldPoint position) const;
      // The part of the world the canvas shows, on the panel.
      ScreenRect view_rect(Viewport const &view) const;
      // Where the background picture's corner goes on the panel, and its size.
      ScreenPoint picture_offset() const;
      int scaled_length_x(int pixels) const { return truncate(pixels * factor_x); }
      int scaled_length_y(int pixels) const { return truncate(pixels * factor_y); }
      // The world point a click at that panel pixel scrolls the canvas to.
      WorldPoint target_of(int x, int y) const;

   private:
      bool usable = false;
      double factor_x = 0;
      double factor_y = 0;
      double offset_x = 0;
      double offset_y = 0;
   };
}

#endif
