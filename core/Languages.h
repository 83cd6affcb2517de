#ifndef CORE_LANGUAGES_H
#define CORE_LANGUAGES_H

#include "core/StrAsc.h"

#include <cstdint>
#include <locale>

namespace Qel
{
   // Language ids are Windows language ids: the primary language in the low
   // ten bits, the sublanguage above them.

   // Id of the first language whose code ("en-US", "de") equals the given one,
   // letter case ignored and "_" taken as "-"; 0 when no language has it.
   std::uint32_t language_id_from_code(StrAsc const &code);

   // Code and locale name ("english-us") of the id. An unlisted sublanguage
   // falls back to the first row of its primary language; an unknown primary
   // language gives empty texts, as does a language without a locale name.
   StrAsc language_code_for(std::uint32_t id);
   StrAsc locale_name_for(std::uint32_t id);

   // The C library's name ("en_US.UTF-8") for the locale of the id; empty
   // when the language has no locale name of its own.
   StrAsc system_locale_name_for(std::uint32_t id);

   // English name of the language, with the English country name in
   // parentheses when the id names a country: "English (United States)" for
   // 1033. Only the low 16 bits of the id count; empty for an unknown language.
   StrAsc language_display_name(std::uint32_t id);

   // The user's default language id, from LC_ALL or, when that is unset,
   // LANG; 1033 when neither names a known language.
   std::uint32_t user_default_language_id();

   std::uint32_t const classic_locale_id = 0;
   std::uint32_t const user_default_locale_id = 0xFFFFFFFF;

   // The locale of the id, made once and cached; safe to call from any
   // thread. Id 0 is the classic locale, 0xFFFFFFFF the user's default.
   // A locale that the C library cannot make (not installed here, or a LANG
   // naming a missing locale) falls back to the classic locale, and that
   // fallback is cached like any other.
   void get_locale(std::locale &out, std::uint32_t id);

   // The locale of a C library name, the user's settings for an empty name;
   // the classic locale when the library cannot make it.
   std::locale make_locale(char const *system_name);
}

#endif
