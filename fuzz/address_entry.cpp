// Checks arbitrary text with the address fields' rules: neither rule fails,
// a complete text is also partially valid, a partially valid IPv4 text
// completes to a complete one, and an IPv6 network size is read or refused
// with std::invalid_argument.
#include "settings/panel/logic/AddressText.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string_view const text(reinterpret_cast<char const *>(data), size);
   bool const v4_partial = ipv4_text_valid(text, false);
   if(ipv4_text_valid(text, true) && !v4_partial)
      std::abort();
   std::string const completed = complete_ipv4_text(text);
   if(v4_partial && !ipv4_text_valid(completed, true))
      std::abort();
   if(!v4_partial && completed != text)
      std::abort();
   bool const v6_partial = ipv6_text_valid(text, false);
   if(ipv6_text_valid(text, true) && !v6_partial)
      std::abort();
   if(ipv6_address_part(text).find('/') != std::string_view::npos)
      std::abort();
   try
   {
      auto const size_part = ipv6_net_size_part(text);
      if(size_part && *size_part > 128)
         std::abort();
   }
   catch(std::invalid_argument &)
   { }
   return 0;
}
