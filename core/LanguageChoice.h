#ifndef CORE_LANGUAGECHOICE_H
#define CORE_LANGUAGECHOICE_H

#include "core/StrAsc.h"

#include <cstdint>

namespace Qel
{
   // The separator the string files' paths are built with.
   char get_path_separator();

   // The language the user chose: the current user's "Language" value under
   // the maker's key when it is there and not 0, else the system's default.
   std::uint32_t get_user_language_id();

   // The system's default language from LC_ALL, then LANG ("de_CH.UTF-8"
   // gives the id of "de-CH"; a region the table lacks gives the id of the
   // language alone). C, POSIX, unset or unknown give 1033.
   std::uint32_t get_system_language_id();

   // The directory that holds the products' string files (the local
   // machine's "Languages" value under the maker's key); empty when absent.
   StrAsc get_installed_languages();

   // Whether a candidate language serves the wanted one better than the one
   // taken so far (0 for none yet). Primary languages are the low 10 bits.
   bool is_better_language(std::uint32_t wanted, std::uint32_t candidate, std::uint32_t current);

   // The primary language of a language id: its low 10 bits.
   inline std::uint32_t primary_language(std::uint32_t id)
   { return id & 0x3ff; }
}

#endif
