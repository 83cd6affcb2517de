/*
 * Keeps the listed codes sorted, so that each lookup is a binary search; keys and pasted text are
 * both judged by accepts.
 */
#include "settings/panel/logic/CharFilter.h"

#include <algorithm>

namespace
{
   // Backspace, Delete, End, Home, Left and Right in the toolkit's key codes.
   constexpr std::int32_t editing_keys[] = {8, 127, 312, 313, 314, 316};
}

void CharFilter::add_chars(std::int32_t first, std::int32_t last)
{
   // The counter is wider than the codes: with last at the 32-bit maximum, a 32-bit counter would
   // overflow before the loop could end.
   for(std::int64_t code = first; code <= last; ++code)
      chars.push_back(static_cast<std::int32_t>(code));
   // Duplicates stay in the list and do not change a lookup.
   std::sort(chars.begin(), chars.end());
}

bool CharFilter::accepts(std::int32_t code) const
{
   if(chars.empty())
      return true;
   bool const listed = std::binary_search(chars.begin(), chars.end(), code);
   return exclude ? !listed : listed;
}

bool CharFilter::passes_key(std::int32_t key_code, bool control_or_alt) const
{
   if(std::find(std::begin(editing_keys), std::end(editing_keys), key_code) != std::end(editing_keys))
      return true;
   return control_or_alt || accepts(key_code);
}

std::u32string CharFilter::accepted_of(std::u32string const &text) const
{
   std::u32string rtn;
   for(char32_t const c: text)
      if(accepts(static_cast<std::int32_t>(c)))
         rtn += c;
   return rtn;
}
