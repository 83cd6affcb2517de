#ifndef CORE_POSITIONALFORMAT_H
#define CORE_POSITIONALFORMAT_H

#include "core/StrAsc.h"

#include <cstdint>
#include <initializer_list>
#include <set>

namespace Qel
{
   // Fills the placeholders %1%, %2%, ... of a text with the arguments in one
   // pass, so that an argument holding a placeholder is left as it is. A
   // placeholder without an argument and "%%" stay as written.
   StrAsc format_positional(StrAsc const &text, std::initializer_list<char const *> args);

   // The numbers of the placeholders a text uses.
   std::set<std::uint32_t> placeholders_of(StrAsc const &text);
}

#endif
