// Parses arbitrary text as a date (both parsers and the compact day-of-year
// form) and formats the result; only "Unknown date format" may be thrown, and
// a stamp formatted in the XML pattern must read back unchanged.
#include "core/LgrDate.h"
#include "core/MsgExcept.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   void round_trip(Qel::LgrDate const &stamp)
   {
      // the year of the text is clamped at 1900 and the pattern has no 24:00
      if(stamp.year() < 1900 || stamp.year() > 9999)
         return;
      Qel::StrAsc text;
      stamp.format(text, Qel::StrAsc("%Y-%m-%dT%H:%M:%S%x"));
      if(Qel::LgrDate::from_str(text.c_str()) != stamp)
         std::abort();
      Qel::StrAsc other;
      stamp.format(other, Qel::StrAsc("%#H %1%9 %#c %j %U %W %z %Z %%"));
   }

   void parse(Qel::LgrDate (*parser)(char const *), char const *text)
   {
      try
      {
         round_trip(parser(text));
      }
      catch(Qel::MsgExcept const &e)
      {
         if(std::strcmp(e.what(), "Unknown date format") != 0)
            std::abort();
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   std::string const text(reinterpret_cast<char const *>(data), size);
   parse(&Qel::LgrDate::from_str, text.c_str());
   parse(&Qel::LgrDate::from_http_str, text.c_str());
   Qel::LgrDate::from_ydt_text(text.data(), std::uint32_t(text.size()));
   return 0;
}
