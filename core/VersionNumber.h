#ifndef CORE_VERSIONNUMBER_H
#define CORE_VERSIONNUMBER_H

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

// A dotted version text as a sequence of unsigned parts (index 0 the major
// one) that order lexicographically, with the text that followed the numbers
// kept as the remainder ("1.2 beta" gives 1, 2 and "beta").
class VersionNumber: public std::vector<std::uint32_t>
{
public:
   // Throw std::invalid_argument "invalid version string" for punctuation
   // with no digits before it; the parts read until then are kept.
   VersionNumber(char const *text = "");
   VersionNumber(wchar_t const *text);
   VersionNumber &operator=(char const *text);
   VersionNumber &operator=(wchar_t const *text);

   Qel::StrAsc const &get_remainder() const { return remainder; }

private:
   void parse(char const *text);

   Qel::StrAsc remainder;
};

bool operator<(VersionNumber const &a, VersionNumber const &b);
inline bool operator<=(VersionNumber const &a, VersionNumber const &b) { return !(b < a); }
inline bool operator>=(VersionNumber const &a, VersionNumber const &b) { return !(a < b); }
inline bool operator>(VersionNumber const &a, VersionNumber const &b) { return b < a; }

#endif
