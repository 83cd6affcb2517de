#ifndef PLOTWELL_RUNTIME_URIADDRESS_H
#define PLOTWELL_RUNTIME_URIADDRESS_H

#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   enum TAddressType
   {
      atIPV6,
      atIPV4,
      atCannonical   // a host name
   };

   enum TAddressParseState
   {
      psStart,
      psQuotedAddress,
      psQuotedBeforePort,
      psQuotedPort,
      psUnquoted,
      psUnquotedPort,
      psUnquotedIPV6,
      psDone
   };

   struct TUriAddress
   {
      std::string Host;
      std::string PortText;    // the digits written, if any
      std::int32_t Port = 0;   // 0 when none is written or it is no port number
      bool PortInRange = true; // false for digits beyond 65535
      // atIPV4 unless the text is an IPv6 address without brackets; a
      // bracketed one stays atIPV4, its brackets tell.
      TAddressType AddressType = atIPV4;
   };

   // "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address; the
   // scan stops at the first character that fits no form (a blank ends a
   // host), so trailing text is ignored.
   TUriAddress ParseUriAddressText(std::string_view address);

   // The host; port is set from the text (0 when it names none).
   std::string ParseUriAddress(std::int32_t &port, std::string_view address);
}

#endif
