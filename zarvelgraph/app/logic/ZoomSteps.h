#ifndef ZARVELGRAPH_APP_LOGIC_ZOOMSTEPS_H
#define ZARVELGRAPH_APP_LOGIC_ZOOMSTEPS_H

#include "core/StrAsc.h"

#include <optional>

namespace ZarvelGraph
{
   // The frame's fixed zoom steps, from 25% to 6400%.
   struct ZoomStep
   {
      double scale;
      char const *label;
   };

   // Ends with a step of scale -1 and an empty label.
   extern ZoomStep const zoom_steps[];

   // The first step above the scale; none at or past the top.
   std::optional<double> zoom_in_from(double scale);
   // The last step below the scale; none at or past the bottom.
   std::optional<double> zoom_out_from(double scale);

   // The zoom box's text as a scale: the text is cut at its last "%" and the
   // rest must read whole as a finite number ("150%", "150", "1.5e2" give
   // 1.5). None for anything else.
   std::optional<double> zoom_from_text(Qel::StrAsc const &text);

   // The scale in percent without decimals: 1.234 gives "123%".
   Qel::StrAsc zoom_text(double scale);
}

#endif
