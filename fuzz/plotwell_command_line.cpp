// Reads arbitrary parameters (the input split at zero bytes) as Plotwell's
// command line: it never throws, help and an error never come together, and
// the files are the parameters that are no options, in their order.
#include "plotwell/app/PlotwellCommandLine.h"

#include <algorithm>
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
   // the files are the parameters that are no options, in order: all of
   // them, or those before the parameter that ended the reading
   std::vector<std::string> expected;
   bool ended = false;
   for(std::string const &parameter: parameters)
   {
      if(!ended && parameter == "--")
         ended = true;
      else if(ended || parameter.empty() || parameter.front() != '-')
         expected.push_back(parameter);
   }
   bool const whole = !read.Help && read.Error.empty();
   if(whole ? read.Files != expected
            : read.Files.size() > expected.size() || !std::equal(read.Files.begin(), read.Files.end(), expected.begin()))
      std::abort();
   return 0;
}
