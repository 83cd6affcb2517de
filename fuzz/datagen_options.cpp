// Reads arbitrary command lines of the data generator: a request or a reason, never a failure.
#include "tools/datagen/Options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::vector<std::string> args(1);
   for(std::size_t i = 0; i < size && args.size() < 64; ++i)
   {
      if(data[i] == 0)
         args.emplace_back();
      else
         args.back() += static_cast<char>(data[i]);
   }
   Datagen::Request request;
   std::string error;
   bool const ok = Datagen::parse_arguments(args, request, error);
   if(ok == !error.empty() && !ok)
      std::abort();
   if(ok && (request.path.empty() || request.toa5.fields > 10000))
      std::abort();
   return 0;
}
