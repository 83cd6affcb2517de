#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TSERVERVERSION_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TSERVERVERSION_H

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   // A server's release, four parts.
   struct TServerVersion
   {
      std::uint32_t MajorVersion = 0;
      std::uint32_t MinorVersion = 0;
      std::uint32_t Release = 0;
      std::uint32_t Build = 0;

      // Four bits a part, so a part above 15 runs into the next one up: a
      // packed number only, never what comparisons use.
      std::uint32_t value() const noexcept
      {
         return MajorVersion << 12 | MinorVersion << 8 | Release << 4 | Build;
      }

      // Parts separated by "."; once no "." is left the rest is read again
      // for every part still to come ("1.3" is 1.3.3.3). A part that is no
      // decimal number reads as 0, one beyond 32 bits as the largest.
      static TServerVersion FromText(std::string_view text);
      std::string ToText() const;

      // Part by part, the major first: the packed value misorders parts above 15.
      friend auto operator<=>(TServerVersion const &a, TServerVersion const &b) noexcept
      {
         if(auto const c = a.MajorVersion <=> b.MajorVersion; c != 0)
            return c;
         if(auto const c = a.MinorVersion <=> b.MinorVersion; c != 0)
            return c;
         if(auto const c = a.Release <=> b.Release; c != 0)
            return c;
         return a.Build <=> b.Build;
      }
      friend bool operator==(TServerVersion const &a, TServerVersion const &b) noexcept = default;
   };
}

#endif
