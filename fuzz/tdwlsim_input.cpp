// The simulated server's readers of outside input: the frames its clients
// send, in the splits the first byte chooses, with each request body read as
// the logon and routers handlers read them; and its command line,
// NUL-separated.
#include "tools/tdwlsim/Options.h"
#include "tools/tdwlsim/Wire.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0 || size > 1 << 20)
      return 0;
   std::size_t const chunk = 1 + data[0] % 16;
   tdwlsim::FrameParser parser;
   std::vector<tdwlsim::FrameParser::Frame> frames;
   for(std::size_t i = 1; i < size && !parser.failed(); i += chunk)
      parser.feed(data + i, i + chunk < size ? chunk : size - i, frames);
   for(auto const &frame: frames)
   {
      if(frame.frame.size() != frame.message.body.size() + 12)
         std::abort();
      tdwlsim::ByteReader body(frame.message.body);
      body.u4();
      body.wstr();
      body.raw(4);
      body.wstr();
   }
   // the routers family's requests
   for(auto const &frame: frames)
   {
      tdwlsim::ByteReader body(frame.message.body);
      body.u4();
      body.u2();
      body.u1();
      body.wstr();
      body.text();
   }

   std::vector<std::string> arguments(1);
   for(std::size_t i = 1; i < size && i < 512; ++i)
   {
      if(data[i] == 0)
         arguments.emplace_back();
      else
         arguments.back() += static_cast<char>(data[i]);
   }
   try
   {
      // the scenario reader has its own target; files named here stay unread
      tdwlsim::parse_options(arguments, [](std::string const &) { return tdwlsim::Scenario(); });
   }
   catch(std::invalid_argument &)
   { }
   return 0;
}
