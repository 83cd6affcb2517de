/*
 * Turns a version text into numeric parts and an optional remainder, and orders versions by the
 * parts alone. Both constructors and both assignments go through parse, the wide ones after
 * conversion to UTF-8; a null text gives no parts.
 */
#include "core/VersionNumber.h"

#include "core/Ascii.h"
#include "core/StrUni.h"

#include <stdexcept>
#include <string>

namespace
{
   // Parts are 32 bits wide; longer digit runs saturate as a 32-bit strtoul does.
   std::uint32_t to_part(std::string const &digits)
   {
      std::uint64_t value = 0;
      for(char c : digits)
      {
         // Cannot overflow 64 bits, as value is at most UINT32_MAX before the step. "4294967296"
         // gives 4294967295.
         value = value * 10 + std::uint64_t(c - '0');
         if(value > UINT32_MAX)
            return UINT32_MAX;
      }
      return std::uint32_t(value);
   }

   Qel::StrAsc utf8_of(wchar_t const *text)
   {
      Qel::StrAsc rtn;
      if(text)
         Qel::StrUni(text).to_utf8(rtn);
      return rtn;
   }
}

VersionNumber::VersionNumber(char const *text)
{ parse(text); }

VersionNumber::VersionNumber(wchar_t const *text)
{ parse(utf8_of(text).c_str()); }

VersionNumber &VersionNumber::operator=(char const *text)
{
   parse(text);
   return *this;
}

VersionNumber &VersionNumber::operator=(wchar_t const *text)
{
   parse(utf8_of(text).c_str());
   return *this;
}

void VersionNumber::parse(char const *text)
{
   clear();
   // a remainder left by an earlier text would describe the wrong version
   remainder.clear();
   std::string pending;
   for(char const *p = text ? text : ""; *p; ++p)
   {
      char const c = *p;
      if(Qel::Ascii::is_digit(c))
         pending.push_back(c);
      else if(Qel::Ascii::is_space(c) || Qel::Ascii::is_punct(c))
      {
         if(!pending.empty())
         {
            push_back(to_part(pending));
            pending.clear();
         }
         else if(Qel::Ascii::is_punct(c))
            throw std::invalid_argument("invalid version string");
      }
      else if(!empty())
      {
         // Digits still pending are pushed after the loop, so "1.2b3" gives 1, 2 and "b3".
         remainder = p;
         break;
      }
   }
   if(!pending.empty())
      push_back(to_part(pending));
}

bool operator<(VersionNumber const &a, VersionNumber const &b)
{
   // Binding to the base type selects the vector's comparison; comparing a and b directly would
   // call this operator again. 1.2 comes before 1.2.0, and that before 1.10.
   std::vector<std::uint32_t> const &left = a;
   std::vector<std::uint32_t> const &right = b;
   return left < right;
}
