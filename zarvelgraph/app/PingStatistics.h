#ifndef ZARVELGRAPH_APP_PINGSTATISTICS_H
#define ZARVELGRAPH_APP_PINGSTATISTICS_H

#include <wx/string.h>

#include <cstdint>

namespace ZarvelGraph
{
   // What a run of pings to one node came to.
   struct PingCounts
   {
      std::uint16_t address = 0;
      std::uint32_t received = 0;
      std::uint32_t lost = 0;
      // milliseconds, of the replies received
      std::uint32_t minimum = 0;
      std::uint32_t maximum = 0;
      std::uint32_t average = 0;
   };

   // The lines that end a run in the ping dialog's grid, in the node's
   // texts (kept with them, in MyNode.cpp).
   wxString ping_statistics(PingCounts const &counts);
}

#endif
