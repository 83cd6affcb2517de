// Reads arbitrary parameters (the input split at zero bytes) as Plotwell's
// command line: it never throws, help and an error never come together, and
// the files are the parameters that are no options, in their order.
#include "plotwell/app/PlotwellCommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 1 << 16)
      return 0;
   std::vector<std::string> parameters(1);
   for(std::size_t i = 0; i < size; ++i)
   {
      if(data[i] == 0)
         parameters.emplace_back();
      else
         parameters.back() += static_cast<char>(data[i]);
   }
   Plotwell::TPlotwellCommandLine const read = Plotwell::ReadPlotwellCommandLine(parameters);
   if(read.Help && !read.Error.empty())
      std::abort();
   if(!read.Error.empty() && read.Error.rfind("plotwell: ", 0) != 0)
      std::abort();
   // each file is the next parameter that is one, an option only after "--"
   std::size_t at = 0;
   bool ended = false;
   for(std::string const &file: read.Files)
   {
      while(at < parameters.size() && parameters[at] != file)
      {
         ended = ended || parameters[at] == "--";
         ++at;
      }
      if(at == parameters.size())
         std::abort();
      if(!ended && !file.empty() && file.front() == '-')
         std::abort();
      ++at;
   }
   return 0;
}
