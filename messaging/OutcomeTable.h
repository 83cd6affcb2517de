#ifndef MESSAGING_OUTCOMETABLE_H
#define MESSAGING_OUTCOMETABLE_H

#include <cstddef>
#include <cstdint>

namespace Ivra
{
   // How a client turns a code it is given (a server's outcome, a base's
   // failure) into its own: table[i] is the outcome of code first + i;
   // otherwise that of every code outside the table.
   template <std::size_t Count>
   constexpr std::uint32_t outcome_by_code(
      std::uint32_t code, std::uint32_t first, std::uint32_t const (&table)[Count], std::uint32_t otherwise)
   { return code >= first && code - first < Count ? table[code - first] : otherwise; }
}

#endif
