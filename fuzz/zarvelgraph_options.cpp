// Reads arbitrary text as ZarvelGraph's command line: it never throws, and a
// line that fails gives its reason and nothing else.
#include "zarvelgraph/app/logic/StartOptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string const text(reinterpret_cast<char const *>(data), size);
   auto const options = ZarvelGraph::StartOptions::parse(text.c_str());
   if(options.error.length() != 0 && (options.login_given || options.help || options.write_strings))
      std::abort();
   if(options.write_strings && options.login_given)
      std::abort();
   return 0;
}
