// The simulated launcher's readers of outside input: the messages programs
// send it (described as the program prints them), its command line
// (NUL-separated) and the commands of its input (one per line).
#include "tools/launchersim/Launcher.h"
#include "tools/launchersim/Options.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 2 || size > 1 << 16)
      return 0;
   tdwlsim::Message message;
   message.session = data[0];
   message.type = 1500u + data[1] % 24u;
   message.body.assign(data + 2, data + size);
   launchersim::describe(message);

   std::string const text(reinterpret_cast<char const *>(data + 2), size - 2);
   std::vector<std::string> arguments(1);
   for(char c: text)
   {
      if(c == 0)
         arguments.emplace_back();
      else
         arguments.back() += c;
   }
   try
   {
      launchersim::parse_options(arguments);
   }
   catch(std::invalid_argument &)
   { }
   std::size_t start = 0;
   while(start <= text.size())
   {
      auto end = text.find('\n', start);
      if(end == std::string::npos)
         end = text.size();
      try
      {
         launchersim::parse_command(text.substr(start, end - start));
      }
      catch(std::invalid_argument &)
      { }
      start = end + 1;
   }
   return 0;
}
