#ifndef PLOTWELL_RUNTIME_LANGUAGETAGS_H
#define PLOTWELL_RUNTIME_LANGUAGETAGS_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Plotwell
{
   // Language ids: the primary language in bits 0-9, the sub-language in
   // bits 10-15.
   constexpr std::int32_t PRIMARYLANGID(std::int32_t id) noexcept { return id & 0x3FF; }
   constexpr std::int32_t SUBLANGID(std::int32_t id) noexcept { return (id >> 10) & 0x3F; }
   constexpr std::int32_t MAKELANGID(std::int32_t major, std::int32_t minor) noexcept { return (minor << 10) | major; }

   constexpr std::int32_t LANG_ENGLISH_US = 1033;

   // One row of the language-tag table. Lookups take the first row whose
   // Major and Minor both match, so the order of the rows is part of the
   // table: (26, 0) is "hr" although "sr" has the same ids.
   struct TXMLLang
   {
      std::int32_t Major;
      std::int32_t Minor;
      char const *Ext;
      char const *name;   // the English display name of the row's id
   };

   // The 148 rows, in their fixed order.
   std::span<TXMLLang const> LanguageTagTable() noexcept;

   // The tag of the first row for (major, minor); empty without one.
   std::string LanguageTag(std::int32_t major, std::int32_t minor);

   // The locales this program knows: one per id of the tag table (the first
   // row of an id names it) and one per locale id of the system, with its
   // English display name, as "English (United States)" for 1033 and
   // "Japanese (Japan)" for 1041. There are no three-letter abbreviations
   // here, so an id without a tag row has no tag at all.
   class TLocaleList
   {
   public:
      // Empty for an id that is not listed.
      static std::string DisplayName(std::int32_t id);
      // 0 for a name that is not listed; names compare exactly.
      static std::int32_t IdOfName(std::string_view name);
      static bool Listed(std::int32_t id);

      // The id a locale name such as "de_CH.UTF-8" names: the row of its
      // language and territory ("de-ch"), else the language's main row
      // (the first of its bare tag with a sub-language: "de_AT" gives
      // 1031), else its neutral row; 0 when it names no listed language
      // ("C", "").
      static std::int32_t IdOfLocaleName(std::string_view locale);

      // The system's default language: LC_ALL, then LANG, then 1033.
      static std::int32_t SystemDefaultLangID();
   };
}

#endif
