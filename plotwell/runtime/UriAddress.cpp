/*
 * Splits an address text into host, port and type with a state machine that reads one character at
 * a time. The state says which part the scan is in; psDone or the end of the text stops it. Port
 * digits gather in PortText and become a number only after the scan, since a second colon can
 * still show that they belong to an IPv6 address.
 */
#include "plotwell/runtime/UriAddress.h"

#include "plotwell/runtime/AsciiText.h"

namespace Plotwell
{
   namespace
   {
      bool is_hex_digit(char c) noexcept
      {
         char const upper = AsciiUpper(c);
         return IsAsciiDigit(c) || (upper >= 'A' && upper <= 'F');
      }
   }

   TUriAddress ParseUriAddressText(std::string_view address)
   {
      TUriAddress result;
      TAddressParseState state = psStart;
      std::size_t i = 0;
      while(i < address.size() && state != psDone)
      {
         char const c = address[i];
         bool consumed = true;
         switch(state)
         {
         case psStart:
            if(c == '[')
               state = psQuotedAddress;
            else
            {
               state = psUnquoted;
               // The character is read again in psUnquoted, so a first letter reaches Host and a
               // leading colon is seen as one.
               consumed = false;
            }
            break;
         case psQuotedAddress:
            if(c == ']')
               state = psQuotedBeforePort;
            else
               result.Host += c;
            break;
         case psQuotedBeforePort:
            state = c == ':' ? psQuotedPort : psDone;
            break;
         case psQuotedPort:
         case psUnquotedPort:
            if(IsAsciiDigit(c))
               result.PortText += c;
            else if(state == psUnquotedPort && c == ':')
            {
               // A second colon means the first did not start a port. For "fe80::1", Host is
               // "fe80" and PortText is empty, so Host becomes "fe80::" and the scan then adds the
               // 1.
               result.Host += ":" + result.PortText + ":";
               result.PortText.clear();
               state = psUnquotedIPV6;
            }
            else
               state = psDone;
            break;
         case psUnquoted:
            if(c == ':')
               state = psUnquotedPort;
            else if(c == ' ')
               state = psDone;
            else
               result.Host += c;
            break;
         case psUnquotedIPV6:
            if(is_hex_digit(c) || c == ':')
            {
               result.AddressType = atIPV6;
               result.Host += c;
            }
            else
               state = psDone;
            break;
         case psDone:
            break;
         }
         if(consumed)
            ++i;
      }
      // No digits, as in "host:", leave Port 0 and PortInRange true; "host:70000" leaves Port 0
      // too but clears PortInRange.
      if(!result.PortText.empty())
      {
         std::int64_t value = 0;
         // More than six digits can be no port, however many there are.
         if(result.PortText.size() <= 6 && TryStrToInt64(result.PortText, value) && value <= 65535)
            result.Port = static_cast<std::int32_t>(value);
         else
            result.PortInRange = false;
      }
      return result;
   }

   std::string ParseUriAddress(std::int32_t &port, std::string_view address)
   {
      TUriAddress parsed = ParseUriAddressText(address);
      port = parsed.Port;
      return std::move(parsed.Host);
   }
}
