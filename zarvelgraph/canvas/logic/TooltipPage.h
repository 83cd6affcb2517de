#ifndef ZARVELGRAPH_CANVAS_LOGIC_TOOLTIPPAGE_H
#define ZARVELGRAPH_CANVAS_LOGIC_TOOLTIPPAGE_H

#include "core/StrAsc.h"
#include "zarvelgraph/canvas/logic/Viewport.h"

namespace Shapes
{
   struct Rgb
   {
      unsigned char red = 0;
      unsigned char green = 0;
      unsigned char blue = 0;
   };

   // The page and the place of a shape's hover tool tip.
   class TooltipPage
   {
   public:
      // "#RRGGBB".
      static Qel::StrAsc html_colour(Rgb colour);
      // The shape's HTML text in the tool-tip colours.
      static Qel::StrAsc make(Rgb background, Rgb text_colour, Qel::StrAsc const &text);
      // Top-left corner for a window of that size shown at the pointer: when
      // it would reach out of the parent's rectangle it goes left and up by
      // its size, each only while that keeps it inside the parent's edge.
      static ScreenPoint place(ScreenPoint pointer, int width, int height, ScreenRect const &parent);
   };
}

#endif
