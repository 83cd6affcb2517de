/*
 * Checks and completes typed addresses without keeping anything between calls. The IPv4 check
 * counts digits and dots, and the completion calls it before, during and after appending groups.
 * The IPv6 check is a small state machine that leaves the size after the slash unbounded;
 * ipv6_net_size_part enforces that bound.
 */
#include "settings/panel/logic/AddressText.h"

#include "core/Ascii.h"

#include <stdexcept>

bool ipv4_text_valid(std::string_view text, bool complete)
{
   int dots = 0;
   int digits = 0;
   int group = 0;
   for(char const c: text)
   {
      if(Qel::Ascii::is_digit(c))
      {
         // The digit limit also keeps the group's number at 999 or less, so it cannot overflow.
         if(++digits > 3)
            return false;
         group = group * 10 + (c - '0');
      }
      else if(c == '.')
      {
         if(++dots > 3 || digits == 0 || group > 255)
            return false;
         digits = 0;
         group = 0;
      }
      else
         return false;
   }
   // The last group has no dot after it to trigger the range check, so it is checked here.
   if(digits > 0 && group > 255)
      return false;
   // "1.2.3." has its three dots but no digit in the fourth group, so it passes only as partial.
   if(complete)
      return dots == 3 && digits > 0;
   return true;
}

std::string complete_ipv4_text(std::string_view text)
{
   std::string rtn(text);
   if(!ipv4_text_valid(rtn, false))
      return rtn;
   // Four groups at most, so four steps: a rule that never calls the text
   // complete ends here instead of growing it without end.
   for(int step = 0; step < 4 && !ipv4_text_valid(rtn, true); ++step)
   {
      if(rtn.empty())
         rtn = "0.0.0.0";
      else
      {
         if(rtn.back() != '.')
            rtn += '.';
         rtn += '0';
      }
   }
   return ipv4_text_valid(rtn, true) ? rtn : std::string(text);
}

bool ipv6_text_valid(std::string_view text, bool complete)
{
   enum state_type
   {
      state_start,
      state_group,
      state_after_colon,
      state_prefix
   } state = state_start;
   int digits = 0;
   int groups = 0;
   int double_colons = 0;
   std::size_t i = 0;
   while(i < text.size())
   {
      char const c = text[i];
      bool const blank = Qel::Ascii::is_space(c);
      switch(state)
      {
      case state_start:
         if(Qel::Ascii::is_hex_digit(c) || c == ':')
         {
            state = state_group;
            // Continues without advancing, so that the next state handles this same character.
            continue;
         }
         if(!blank)
            return false;
         break;
      case state_group:
         if(Qel::Ascii::is_hex_digit(c))
         {
            // No digits yet means that a new group starts. A blank does not reset the count, so
            // "12 34" is one group of four digits.
            if(digits == 0 && ++groups > 8)
               return false;
            if(++digits > 4)
               return false;
         }
         else if(c == ':')
            state = state_after_colon;
         else if(c == '/')
            state = state_prefix;
         else if(!blank)
            return false;
         break;
      case state_after_colon:
         if(Qel::Ascii::is_hex_digit(c))
         {
            digits = 0;
            state = state_group;
            continue;
         }
         if(c == ':')
         {
            // The state stays after the colon, so in "1:::2" the third colon counts as a second
            // "::" and is refused.
            if(++double_colons > 1)
               return false;
         }
         else if(c == '/')
            state = state_prefix;
         else if(!blank)
            return false;
         break;
      case state_prefix:
         if(!Qel::Ascii::is_digit(c) && !blank)
            return false;
         break;
      }
      ++i;
   }
   // Set only after the loop, so the limit of eight still applied to the groups really typed;
   // "1::2" has two and counts as eight.
   if(double_colons > 0)
      groups = 8;
   return !complete || groups == 8;
}

std::string complete_ipv6_text(std::string_view text)
{
   if(text.empty())
      return "::0";
   return std::string(text);
}

std::string_view ipv6_address_part(std::string_view text)
{
   return text.substr(0, text.find('/'));
}

std::optional<std::uint32_t> ipv6_net_size_part(std::string_view text)
{
   std::size_t const slash = text.find('/');
   if(slash == std::string_view::npos)
      return std::nullopt;
   std::uint32_t size = 0;
   bool any = false;
   for(char const c: text.substr(slash + 1))
   {
      if(Qel::Ascii::is_space(c))
         continue;
      if(!Qel::Ascii::is_digit(c))
         throw std::invalid_argument("invalid network size specified");
      size = size * 10 + static_cast<std::uint32_t>(c - '0');
      any = true;
      // Tested after each digit, so the number never gets past 1289 and cannot overflow.
      if(size > 128)
         throw std::invalid_argument("invalid network size specified");
   }
   return any ? size : 64;
}
