#ifndef ZARVELGRAPH_CANVAS_LOGIC_LINKENDS_H
#define ZARVELGRAPH_CANVAS_LOGIC_LINKENDS_H

#include <cstdint>

// The Zarvel addresses a link joins.
struct LinkEnds
{
   std::uint16_t address_a = 0;
   std::uint16_t address_b = 0;

   // The address at the far end from the given one; 0 when it is neither.
   std::uint16_t other_end(std::uint16_t address) const
   {
      if(address == address_a)
         return address_b;
      if(address == address_b)
         return address_a;
      return 0;
   }
};

#endif
