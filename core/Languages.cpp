/*
 * Maps Windows language ids to codes, locale names and display names, turns codes back into ids,
 * and makes the matching std::locale objects. One ordered table answers the lookups by id and by
 * code; two smaller tables bridge to the C library's names. A request for a locale goes from the
 * id through its row to a system name, and the finished locale is kept in a cache behind a lock.
 * The tables are constant and need no lock. to_multi takes the user's locale from the same cache
 * to turn wide text into bytes.
 */
#include "core/Languages.h"

#include "core/Ascii.h"
#include "core/StrUni.h"
#include "core/Win32CriticalSection.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

namespace
{
   // One language, or a language in one country. Its id is sub * 1024 + primary, so {7, 2} is
   // 2055; primary 0 marks the end of the table, and the loops over it rely on that last row.
   struct language_row
   {
      std::uint32_t primary;
      std::uint32_t sub;
      // Not unique: "de" stands in the rows for 7 and 1031, and a lookup by code gives the first,
      // 7.
      char const *code;
      char const *locale_name;
      char const *language; // English name of the language
      char const *country;  // English name of the country; "" for a neutral row
   };

   // Lookups take the first match, and the rows of one primary language are
   // searched only while they follow each other: keep the order.
   language_row const languages[] = {
      {54, 0, "af", "", "Afrikaans", ""},
      {1, 0, "ar", "", "Arabic", ""},
      {1, 1, "ar-SA", "", "Arabic", "Saudi Arabia"},
      {1, 2, "ar-IQ", "", "Arabic", "Iraq"},
      {1, 3, "ar-EG", "", "Arabic", "Egypt"},
      {1, 4, "ar-LY", "", "Arabic", "Libya"},
      {1, 5, "ar-DZ", "", "Arabic", "Algeria"},
      {1, 6, "ar-MA", "", "Arabic", "Morocco"},
      {1, 7, "ar-TN", "", "Arabic", "Tunisia"},
      {1, 8, "ar-OM", "", "Arabic", "Oman"},
      {1, 9, "ar-YE", "", "Arabic", "Yemen"},
      {1, 10, "ar-SY", "", "Arabic", "Syria"},
      {1, 11, "ar-JO", "", "Arabic", "Jordan"},
      {1, 12, "ar-LB", "", "Arabic", "Lebanon"},
      {1, 13, "ar-KW", "", "Arabic", "Kuwait"},
      {1, 14, "ar-AE", "", "Arabic", "U.A.E."},
      {1, 15, "ar-BH", "", "Arabic", "Bahrain"},
      {1, 16, "ar-QA", "", "Arabic", "Qatar"},
      {77, 0, "as", "", "Assamese", ""},
      {44, 1, "az-latin", "", "Azeri", "Azerbaijan"},
      {44, 2, "az-cyrillic", "", "Azeri", "Azerbaijan"},
      {35, 0, "be", "", "Belarusian", ""},
      {2, 0, "bg", "", "Bulgarian", ""},
      {69, 0, "bn", "", "Bengali", ""},
      {3, 0, "ca", "", "Catalan", ""},
      {5, 0, "cs", "czech", "Czech", ""},
      {6, 0, "da", "danish", "Danish", ""},
      {7, 0, "de", "german", "German", ""},
      {7, 1, "de", "german", "German", "Germany"},
      {7, 2, "de-CH", "german-swiss", "German", "Switzerland"},
      {7, 5, "de-LI", "german", "German", "Liechtenstein"},
      {7, 4, "de-LU", "german", "German", "Luxembourg"},
      {101, 0, "div", "", "Divehi", ""},
      {8, 0, "el", "", "Greek", ""},
      {9, 0, "en", "english", "English", ""},
      {9, 3, "en-AU", "english-aus", "English", "Australia"},
      {9, 1, "en-US", "english-us", "English", "United States"},
      {9, 10, "en-BZ", "english", "English", "Belize"},
      {9, 4, "en-CA", "english-can", "English", "Canada"},
      {9, 2, "en-GB", "english-uk", "English", "United Kingdom"},
      {9, 6, "en-IE", "english-uk", "English", "Ireland"},
      {9, 8, "en-JM", "english-uk", "English", "Jamaica"},
      {9, 5, "en-NZ", "english-nz", "English", "New Zealand"},
      {9, 13, "en-PH", "english", "English", "Republic of the Philippines"},
      {9, 11, "en-TT", "english", "English", "Trinidad and Tobago"},
      {9, 7, "en-ZA", "english", "English", "South Africa"},
      {9, 12, "en-ZW", "english", "English", "Zimbabwe"},
      {37, 0, "et", "", "Estonian", ""},
      {45, 0, "eu", "", "Basque", ""},
      {10, 0, "es", "spanish", "Spanish", ""},
      {10, 3, "es", "spanish", "Spanish", "Spain"},
      {10, 11, "es-AR", "spanish", "Spanish", "Argentina"},
      {10, 16, "es-BO", "spanish", "Spanish", "Bolivia"},
      {10, 13, "es-CL", "spanish", "Spanish", "Chile"},
      {10, 9, "es-CO", "spanish", "Spanish", "Colombia"},
      {10, 5, "es-CR", "spanish", "Spanish", "Costa Rica"},
      {10, 7, "es-DO", "spanish", "Spanish", "Dominican Republic"},
      {10, 12, "es-EC", "spanish", "Spanish", "Ecuador"},
      {10, 4, "es-GT", "spanish", "Spanish", "Guatemala"},
      {10, 18, "es-HN", "spanish", "Spanish", "Honduras"},
      {10, 2, "es-MX", "spanish-mexican", "Spanish", "Mexico"},
      {10, 19, "es-NI", "spanish", "Spanish", "Nicaragua"},
      {10, 6, "es-PA", "spanish", "Spanish", "Panama"},
      {10, 10, "es-PE", "spanish", "Spanish", "Peru"},
      {10, 20, "es-PR", "spanish", "Spanish", "Puerto Rico"},
      {10, 15, "es-PY", "spanish", "Spanish", "Paraguay"},
      {10, 14, "es-UY", "spanish", "Spanish", "Uruguay"},
      {10, 17, "es-SV", "spanish", "Spanish", "El Salvador"},
      {10, 8, "es-VE", "spanish", "Spanish", "Venezuela"},
      {12, 0, "fr", "french", "French", ""},
      {12, 1, "fr", "french", "French", "France"},
      {12, 2, "fr-BE", "french-belgian", "French", "Belgium"},
      {12, 3, "fr-CA", "french-canadian", "French", "Canada"},
      {12, 4, "fr-CH", "french", "French", "Switzerland"},
      {12, 5, "fr-LU", "french", "French", "Luxembourg"},
      {12, 6, "fr-MC", "french", "French", "Principality of Monaco"},
      {11, 0, "fi", "", "Finnish", ""},
      {56, 0, "fo", "", "Faroese", ""},
      {71, 0, "gu", "", "Gujarati", ""},
      {13, 0, "he", "", "Hebrew", ""},
      {57, 0, "hi", "", "Hindi", ""},
      {26, 0, "hr", "", "Croatian", ""},
      {14, 0, "hu", "hungarian", "Hungarian", ""},
      {43, 0, "hy", "", "Armenian", ""},
      {33, 0, "id", "", "Indonesian", ""},
      {15, 0, "is", "", "Icelandic", ""},
      {16, 0, "it", "italian", "Italian", ""},
      {16, 1, "it", "italian", "Italian", "Italy"},
      {16, 2, "it-CH", "italian-swiss", "Italian", "Switzerland"},
      {17, 0, "ja", "japanese", "Japanese", ""},
      {55, 0, "ka", "", "Georgian", ""},
      {63, 0, "kk", "", "Kazakh", ""},
      {75, 0, "kn", "", "Kannada", ""},
      {18, 0, "ko", "", "Korean", ""},
      {18, 1, "ko-KR", "", "Korean", "Korea"},
      {96, 0, "ks", "", "Kashmiri", ""},
      {96, 2, "ks-IN", "", "Kashmiri", "India"},
      {64, 0, "ky", "", "Kyrgyz", ""},
      {39, 0, "lt", "", "Lithuanian", ""},
      {39, 1, "lt", "", "Lithuanian", "Lithuania"},
      {38, 0, "lv", "", "Latvian", ""},
      {47, 0, "mk", "", "Macedonian", ""},
      {80, 0, "mn", "", "Mongolian", ""},
      {78, 0, "mr", "", "Marathi", ""},
      {62, 0, "ms", "", "Malay", ""},
      {62, 1, "ms-MY", "", "Malay", "Malaysia"},
      {62, 2, "ms-BN", "", "Malay", "Brunei Darussalam"},
      {97, 0, "ne", "", "Nepali", ""},
      {97, 2, "ne-IN", "", "Nepali", "India"},
      {19, 0, "nl", "dutch", "Dutch", ""},
      {19, 1, "nl", "dutch", "Dutch", "Netherlands"},
      {19, 2, "nl-BE", "dutch-belgian", "Dutch", "Belgium"},
      {20, 0, "no", "norwegian", "Norwegian", ""},
      {72, 0, "or", "", "Oriya", ""},
      {21, 0, "pl", "", "Polish", ""},
      {22, 0, "pt", "portuguese", "Portuguese", ""},
      {22, 2, "pt", "portuguese", "Portuguese", "Portugal"},
      {22, 1, "pt-BR", "portuguese_brazil", "Portuguese", "Brazil"},
      {24, 0, "ro", "", "Romanian", ""},
      {25, 0, "ru", "russian", "Russian", ""},
      {79, 0, "sa", "", "Sanskrit", ""},
      {89, 0, "sd", "", "Sindhi", ""},
      {27, 0, "sk", "slovak", "Slovak", ""},
      {36, 0, "sl", "", "Slovenian", ""},
      {28, 0, "sq", "", "Albanian", ""},
      {26, 0, "sr", "", "Serbian", ""},
      {29, 0, "sv", "swedish", "Swedish", ""},
      {29, 1, "sv", "swedish", "Swedish", "Sweden"},
      {29, 2, "sv-FI", "swedish-finland", "Swedish", "Finland"},
      {65, 0, "sw", "", "Swahili", ""},
      {73, 0, "ta", "", "Tamil", ""},
      {74, 0, "te", "", "Telugu", ""},
      {30, 0, "th", "", "Thai", ""},
      {31, 0, "tr", "turkish", "Turkish", ""},
      {68, 0, "tt", "", "Tatar", ""},
      {34, 0, "uk", "", "Ukrainian", ""},
      {32, 0, "ur", "", "Urdu", ""},
      {32, 1, "ur-PK", "", "Urdu", "Islamic Republic of Pakistan"},
      {32, 2, "ur-IN", "", "Urdu", "India"},
      {67, 0, "uz", "", "Uzbek", ""},
      {42, 0, "vi", "", "Vietnamese", ""},
      {4, 1, "zh-TW", "chinese-traditional", "Chinese", "Taiwan"},
      {4, 2, "zh-CN", "chinese-simplified", "Chinese", "People's Republic of China"},
      {4, 3, "zh-HK", "chinese", "Chinese", "Hong Kong S.A.R."},
      {4, 4, "zh-SG", "chinese", "Chinese", "Singapore"},
      {4, 5, "zh-MC", "chinese", "Chinese", "Macao S.A.R."},
      {0, 0, nullptr, nullptr, nullptr, nullptr}};

   // The C library's names for the locale names of the table.
   struct system_name_row
   {
      char const *locale_name;
      char const *system_name;
   };

   // Each locale name used in the language table needs an entry here. Names are compared exactly,
   // and several may lead to one system name, as "english" and "english-us" do.
   system_name_row const system_names[] = {
      {"czech", "cs_CZ.UTF-8"},
      {"danish", "da_DK.UTF-8"},
      {"german", "de_DE.UTF-8"},
      {"german-swiss", "de_CH.UTF-8"},
      {"english", "en_US.UTF-8"},
      {"english-aus", "en_AU.UTF-8"},
      {"english-us", "en_US.UTF-8"},
      {"english-can", "en_CA.UTF-8"},
      {"english-uk", "en_GB.UTF-8"},
      {"english-nz", "en_NZ.UTF-8"},
      {"spanish", "es_ES.UTF-8"},
      {"spanish-mexican", "es_MX.UTF-8"},
      {"french", "fr_FR.UTF-8"},
      {"french-belgian", "fr_BE.UTF-8"},
      {"french-canadian", "fr_CA.UTF-8"},
      {"hungarian", "hu_HU.UTF-8"},
      {"italian", "it_IT.UTF-8"},
      {"italian-swiss", "it_CH.UTF-8"},
      {"japanese", "ja_JP.UTF-8"},
      {"dutch", "nl_NL.UTF-8"},
      {"dutch-belgian", "nl_BE.UTF-8"},
      {"norwegian", "nb_NO.UTF-8"},
      {"portuguese", "pt_PT.UTF-8"},
      {"portuguese_brazil", "pt_BR.UTF-8"},
      {"russian", "ru_RU.UTF-8"},
      {"slovak", "sk_SK.UTF-8"},
      {"swedish", "sv_SE.UTF-8"},
      {"swedish-finland", "sv_FI.UTF-8"},
      {"turkish", "tr_TR.UTF-8"},
      {"chinese-traditional", "zh_TW.UTF-8"},
      {"chinese-simplified", "zh_CN.UTF-8"},
      {"chinese", "zh_CN.UTF-8"}};

   // Rows that name a country but whose code does not, for the C library's
   // names of those countries.
   struct posix_alias_row
   {
      char const *code;
      // Built as sub * 1024 + primary: 0x0C0A is 3 * 1024 + 10, the row for Spain.
      std::uint32_t id;
   };

   // The language table gives these countries the bare language code, so a search for "de-DE"
   // fails there and would otherwise end at the neutral 7 instead of 1031.
   posix_alias_row const posix_aliases[] = {
      {"de-DE", 0x0407}, {"es-ES", 0x0C0A}, {"fr-FR", 0x040C}, {"it-IT", 0x0410},
      {"nl-NL", 0x0413}, {"pt-PT", 0x0816}, {"sv-SE", 0x041D}, {"lt-LT", 0x0427}};

   // Compares a table code with len characters of code, which need not end in a zero. "EN_us"
   // equals "en-US", since letter case is ignored and an underscore in code counts as a hyphen.
   bool same_code(char const *row_code, char const *code, std::size_t len)
   {
      // Equal length comes first: it keeps the loop inside row_code and stops "e" from matching
      // "en".
      if(std::strlen(row_code) != len)
         return false;
      for(std::size_t i = 0; i < len; ++i)
      {
         char const c = code[i] == '_' ? '-' : code[i];
         if(Qel::Ascii::to_upper(c) != Qel::Ascii::to_upper(row_code[i]))
            return false;
      }
      return true;
   }

   // Finds the exact sublanguage if it is listed, else the first row of the primary language, else
   // null. 3079 splits into primary 7 and sub 3, which has no row, so the result is the neutral
   // German row; 4 has no neutral row and gives the one for Taiwan.
   language_row const *row_for(std::uint32_t id)
   {
      std::uint32_t const primary = id % 1024;
      std::uint32_t const sub = id / 1024;
      language_row const *row = languages;
      while(row->primary != 0 && row->primary != primary)
         ++row;
      // The end row was reached: primary is unknown, or it is 0, which no language row has.
      if(row->primary == 0)
         return nullptr;
      for(language_row const *r = row; r->primary == primary; ++r)
      {
         if(r->sub == sub)
            return r;
      }
      return row;
   }

   // Unlike row_for, accepts no substitute: 3079 gives null. language_display_name needs this so
   // that it does not name a country the id does not stand for.
   language_row const *exact_row_for(std::uint32_t id)
   {
      for(language_row const *r = languages; r->primary != 0; ++r)
      {
         if(r->sub * 1024 + r->primary == id)
            return r;
      }
      return nullptr;
   }

   // Turns a locale variable into an id in three steps, from exact to loose: the table, the
   // aliases, the language alone. "de_CH.UTF-8" gives 2055, "de_DE.UTF-8" gives 1031 by its alias,
   // and "de_AT" gives the neutral 7.
   std::uint32_t id_from_posix_name(char const *name)
   {
      // "de_CH.UTF-8@euro": the part before the codeset and the modifier.
      std::string const full(name);
      std::string const tag = full.substr(0, full.find_first_of(".@"));
      // These name the plain C locale rather than a language; 0 lets the caller choose the
      // default.
      if(tag.empty() || tag == "C" || tag == "POSIX")
         return 0;
      std::uint32_t id = Qel::language_id_from_code(Qel::StrAsc(tag.c_str()));
      for(auto const &alias : posix_aliases)
      {
         if(id == 0 && same_code(alias.code, tag.data(), tag.size()))
            id = alias.id;
      }
      if(id == 0)
         id = Qel::language_id_from_code(Qel::StrAsc(tag.substr(0, tag.find('_')).c_str()));
      return id;
   }

   // The lock covers both the search and the insertion, so that two threads cannot make the same
   // locale twice.
   struct locale_cache
   {
      Qel::Win32::Win32CriticalSection lock;
      std::map<std::uint32_t, std::locale> locales QEL_GUARDED_BY(lock);
   };

   // Built on first use, so that callers during static initialisation find it.
   locale_cache &the_cache()
   {
      static locale_cache cache;
      return cache;
   }
}

namespace Qel
{
   // Scans from the top and returns the first match, so "fr" gives 12, not the 1036 of the row for
   // France.
   std::uint32_t language_id_from_code(StrAsc const &code)
   {
      for(language_row const *r = languages; r->primary != 0; ++r)
      {
         if(same_code(r->code, code.c_str(), code.length()))
            return r->sub * 1024 + r->primary;
      }
      return 0;
   }

   // Not a strict inverse of language_id_from_code: 1031 gives "de", which leads back to 7.
   StrAsc language_code_for(std::uint32_t id)
   {
      language_row const *row = row_for(id);
      return StrAsc(row ? row->code : "");
   }

   StrAsc locale_name_for(std::uint32_t id)
   {
      language_row const *row = row_for(id);
      return StrAsc(row ? row->locale_name : "");
   }

   // Goes from id to row to locale name to system name. 1031 gives "german" and then
   // "de_DE.UTF-8"; 7177, English in South Africa, shares "english" and so gives "en_US.UTF-8".
   StrAsc system_locale_name_for(std::uint32_t id)
   {
      language_row const *row = row_for(id);
      if(row == nullptr || row->locale_name[0] == 0)
         return StrAsc();
      for(auto const &n : system_names)
      {
         if(std::strcmp(n.locale_name, row->locale_name) == 0)
            return StrAsc(n.system_name);
      }
      // Reached only by a locale name that system_names lacks, which is then passed on as it
      // stands.
      return StrAsc(row->locale_name);
   }

   StrAsc language_display_name(std::uint32_t id)
   {
      // The upper bits have to go before the exact comparison, which uses the whole id: 0x10407
      // becomes 0x0407 and still finds Germany.
      id &= 0xFFFFu;
      language_row const *row = row_for(id);
      if(row == nullptr)
         return StrAsc();
      StrAsc rtn(row->language);
      // row may be a substitute, so only an exact row may supply the country: 1031 gives "German
      // (Germany)", 3079 just "German".
      language_row const *exact = exact_row_for(id);
      if(exact != nullptr && exact->country[0] != 0)
      {
         rtn.append(" (");
         rtn.append(exact->country);
         rtn.append(")");
      }
      return rtn;
   }

   // Only an unset or empty LC_ALL lets LANG speak; an LC_ALL that names no known language leads
   // straight to 1033.
   std::uint32_t user_default_language_id()
   {
      char const *name = std::getenv("LC_ALL");
      if(name == nullptr || name[0] == 0)
         name = std::getenv("LANG");
      std::uint32_t const id = name ? id_from_posix_name(name) : 0;
      return id != 0 ? id : 1033;
   }

   std::locale make_locale(char const *system_name)
   {
      try
      {
         return std::locale(system_name ? system_name : "");
      }
      catch(std::runtime_error const &)
      {
         // std::locale throws when the C library does not know the name or has no data for it.
         return std::locale::classic();
      }
   }

   // Looks up or makes the locale and hands out a copy, which shares the facets of the cached one.
   // An entry is not replaced once made, so a later change of the environment has no effect on an
   // id already requested.
   void get_locale(std::locale &out, std::uint32_t id)
   {
      locale_cache &cache = the_cache();
      // Held while the locale is made too. system_locale_name_for does not take this lock, so the
      // call below cannot wait on itself.
      platform::LockGuard guard(cache.lock);
      auto it = cache.locales.find(id);
      if(it == cache.locales.end())
      {
         std::locale made = std::locale::classic();
         if(id == user_default_locale_id)
            made = make_locale("");
         else if(id != classic_locale_id)
            made = make_locale(system_locale_name_for(id).c_str());
         it = cache.locales.emplace(id, made).first;
      }
      out = it->second;
   }

   // A member of StrUni, kept with the locale code it stands on.
   void StrUni::to_multi(StrAsc &result) const
   {
      using facet_type = std::codecvt<wchar_t, char, std::mbstate_t>;
      result.clear();
      // facet refers into this locale, which keeps it alive until the loop ends.
      std::locale user_locale;
      get_locale(user_locale, user_default_locale_id);
      auto const &facet = std::use_facet<facet_type>(user_locale);
      for(wchar_t const unit: *this)
      {
         // A fresh state for each unit, so that one that fails leaves no trace in the conversion
         // of the next.
         std::mbstate_t state{};
         wchar_t const *from_next = nullptr;
         // MB_LEN_MAX is the most bytes that one character can take in any supported locale.
         char buf[MB_LEN_MAX];
         char *to_next = nullptr;
         auto const rcd = facet.out(state, &unit, &unit + 1, from_next, buf, buf + sizeof(buf), to_next);
         // A unit the locale cannot express is left out, so the result may hold fewer characters
         // than the source.
         if(rcd == facet_type::ok)
            result.append(buf, static_cast<std::uint32_t>(to_next - buf));
      }
   }
}
