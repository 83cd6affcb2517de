#include "plotwell/runtime/serverclient/TServerVersion.h"

#include <limits>

namespace Plotwell
{
   namespace
   {
      std::uint32_t ReadPart(std::string_view part)
      {
         if(part.empty())
            return 0;
         std::uint64_t value = 0;
         for(char c: part)
         {
            if(c < '0' || c > '9')
               return 0;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            // Checked after each digit, so the 64-bit value cannot overflow. The return skips the
            // characters left: "99999999999x" gives the largest value, not 0.
            if(value > std::numeric_limits<std::uint32_t>::max())
               return std::numeric_limits<std::uint32_t>::max();
         }
         return static_cast<std::uint32_t>(value);
      }
   }

   TServerVersion TServerVersion::FromText(std::string_view text)
   {
      std::uint32_t parts[4] = {};
      for(std::uint32_t &part: parts)
      {
         std::size_t const dot = text.find('.');
         if(dot == std::string_view::npos)
         {
            // The rest stays in place for the parts still to come.
            part = ReadPart(text);
            continue;
         }
         // With "1.2.3.4.5" the fourth pass takes 4 and the 5 is dropped.
         part = ReadPart(text.substr(0, dot));
         text.remove_prefix(dot + 1);
      }
      return TServerVersion{parts[0], parts[1], parts[2], parts[3]};
   }

   std::string TServerVersion::ToText() const
   {
      return std::to_string(MajorVersion) + "." + std::to_string(MinorVersion) + "." + std::to_string(Release) + "." +
         std::to_string(Build);
   }
}
