#ifndef PLOTWELL_GRAPHS_COLORSTACK_H
#define PLOTWELL_GRAPHS_COLORSTACK_H

#include "plotwell/interfaces/GraphTypes.h"

#include <array>
#include <cstddef>

namespace Plotwell
{
   // The colours new selections take, in the order they come.
   extern std::array<TColor, 18> const SelectionColors;

   // The process-wide stack of colours for new selections: 273 at start,
   // pushed from i = 272 down to 0 as entry i mod 18, so pops give entries
   // 0, 1, ..., 17, 0, ... A removed selection pushes its colour back, so
   // the next new one reuses the colour freed last. GUI thread only.
   TColor PopSelectionColor();
   void PushSelectionColor(TColor color);

   // The stack as at start. An empty stack refills itself so.
   void RefillSelectionColors();
   std::size_t SelectionColorCount() noexcept;
}

#endif
