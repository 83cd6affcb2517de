#ifndef ZARVELGRAPH_APP_LOGIC_SIDEDOCKS_H
#define ZARVELGRAPH_APP_LOGIC_SIDEDOCKS_H

#include <vector>

namespace ZarvelGraph
{
   // A pane column beside the graph: the width it was given (by the user or
   // the stored layout) and the least it may have.
   struct SideDock
   {
      int wanted = 0;
      int minimum = 0;
   };

   // The share of the frame's width the graph keeps while side panes are
   // narrowed for it.
   inline constexpr double graph_share = 1.0 / 3.0;

   // The widths of the side docks in a frame `width` pixels wide, of which
   // `overhead` go to sashes and borders: each its wanted width while the
   // graph keeps graph_share of the frame; in a narrower frame the docks give
   // up what the graph lacks, each in proportion to its width above its
   // minimum, none below it.
   std::vector<int> fit_side_docks(int width, int overhead, std::vector<SideDock> const &docks);
}

#endif
