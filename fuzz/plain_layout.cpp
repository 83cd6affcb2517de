// Reads arbitrary bytes as the layout program's plain output: every placed
// node lies inside the graph's size or at the output's own non-negative
// coordinates, and every number is finite.
#include "zarvelgraph/app/logic/LayoutExchange.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::istringstream in(std::string(reinterpret_cast<char const *>(data), size));
   auto const layout = GraphLayout::read_plain(in, 96, 96, [](int n) { return n - 1; });
   if(layout.width < 0 || layout.height < 0)
      std::abort();
   for(auto const &node: layout.nodes)
   {
      if(!std::isfinite(node.x) || !std::isfinite(node.y) || node.x < 0 || node.y < 0)
         std::abort();
   }
   if(!layout.has_graph && !layout.unreadable_line)
      std::abort();
   return 0;
}
