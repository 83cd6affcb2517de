/*
 * Translates between numeric language ids, language tags, English display names and POSIX locale
 * names such as "de_DE.UTF-8". Two constant tables supply the data: the tag table, which also
 * serves the tag and locale name searches directly, and a longer list of system locales that only
 * adds names. Both are merged once, on first use, into a pair of hash maps that answer the lookups
 * by id and by display name. Wherever entries compete the earlier one wins, so the order of the
 * tables is part of the behaviour.
 */
#include "plotwell/runtime/LanguageTags.h"

#include "plotwell/runtime/AsciiText.h"

#include <array>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace Plotwell
{
   namespace
   {
      // Each row holds a primary language number, a sublanguage number (0 for the neutral
      // language), a lower-case tag and an English name. Searches stop at the first match, so a
      // language's neutral row must stay ahead of its other rows with the same tag, as {7, 0,
      // "de"} does before {7, 1, "de"}. Some ids appear twice under different tags: {26, 0} is
      // found as "hr" by number, while "sr" still leads to the same id. The array's size must
      // follow the number of rows: too many do not compile, too few leave value-initialised rows
      // at the end for the searches to run into.
      constexpr std::array<TXMLLang, 148> rows{{
         {54, 0, "af", "Afrikaans"},
         {1, 0, "ar", "Arabic"},
         {1, 1, "ar-sa", "Arabic (Saudi Arabia)"},
         {1, 2, "ar-iq", "Arabic (Iraq)"},
         {1, 3, "ar-eg", "Arabic (Egypt)"},
         {1, 4, "ar-ly", "Arabic (Libya)"},
         {1, 5, "ar-dz", "Arabic (Algeria)"},
         {1, 6, "ar-ma", "Arabic (Morocco)"},
         {1, 7, "ar-tn", "Arabic (Tunisia)"},
         {1, 8, "ar-om", "Arabic (Oman)"},
         {1, 9, "ar-ye", "Arabic (Yemen)"},
         {1, 10, "ar-sy", "Arabic (Syria)"},
         {1, 11, "ar-jo", "Arabic (Jordan)"},
         {1, 12, "ar-lb", "Arabic (Lebanon)"},
         {1, 13, "ar-kw", "Arabic (Kuwait)"},
         {1, 14, "ar-ae", "Arabic (U.A.E.)"},
         {1, 15, "ar-bh", "Arabic (Bahrain)"},
         {1, 16, "ar-qa", "Arabic (Qatar)"},
         {77, 0, "as", "Assamese"},
         {44, 1, "az-latin", "Azeri (Latin)"},
         {44, 2, "az-cyrillic", "Azeri (Cyrillic)"},
         {35, 0, "be", "Belarusian"},
         {2, 0, "bg", "Bulgarian"},
         {69, 0, "bn", "Bengali"},
         {3, 0, "ca", "Catalan"},
         {5, 0, "cs", "Czech"},
         {6, 0, "da", "Danish"},
         {7, 0, "de", "German"},
         {7, 1, "de", "German (Germany)"},
         {7, 2, "de-ch", "German (Switzerland)"},
         {7, 5, "de-li", "German (Liechtenstein)"},
         {7, 4, "de-lu", "German (Luxembourg)"},
         {101, 0, "div", "Divehi"},
         {8, 0, "el", "Greek"},
         {9, 0, "en", "English"},
         {9, 3, "en-au", "English (Australia)"},
         {9, 1, "en-us", "English (United States)"},
         {9, 10, "en-bz", "English (Belize)"},
         {9, 4, "en-ca", "English (Canada)"},
         {9, 2, "en-gb", "English (United Kingdom)"},
         {9, 6, "en-ie", "English (Ireland)"},
         {9, 8, "en-jm", "English (Jamaica)"},
         {9, 5, "en-nz", "English (New Zealand)"},
         {9, 13, "en-ph", "English (Philippines)"},
         {9, 11, "en-tt", "English (Trinidad and Tobago)"},
         {9, 7, "en-za", "English (South Africa)"},
         {9, 12, "en-zw", "English (Zimbabwe)"},
         {37, 0, "et", "Estonian"},
         {45, 0, "eu", "Basque"},
         {10, 0, "es", "Spanish"},
         {10, 3, "es", "Spanish (Spain)"},
         {10, 11, "es-ar", "Spanish (Argentina)"},
         {10, 16, "es-bo", "Spanish (Bolivia)"},
         {10, 13, "es-cl", "Spanish (Chile)"},
         {10, 9, "es-co", "Spanish (Colombia)"},
         {10, 5, "es-cr", "Spanish (Costa Rica)"},
         {10, 7, "es-do", "Spanish (Dominican Republic)"},
         {10, 12, "es-ec", "Spanish (Ecuador)"},
         {10, 4, "es-gt", "Spanish (Guatemala)"},
         {10, 18, "es-hn", "Spanish (Honduras)"},
         {10, 2, "es-mx", "Spanish (Mexico)"},
         {10, 19, "es-ni", "Spanish (Nicaragua)"},
         {10, 6, "es-pa", "Spanish (Panama)"},
         {10, 10, "es-pe", "Spanish (Peru)"},
         {10, 20, "es-pr", "Spanish (Puerto Rico)"},
         {10, 15, "es-py", "Spanish (Paraguay)"},
         {10, 14, "es-uy", "Spanish (Uruguay)"},
         {10, 17, "es-sv", "Spanish (El Salvador)"},
         {10, 8, "es-ve", "Spanish (Venezuela)"},
         {12, 0, "fr", "French"},
         {12, 1, "fr", "French (France)"},
         {12, 2, "fr-be", "French (Belgium)"},
         {12, 3, "fr-ca", "French (Canada)"},
         {12, 4, "fr-ch", "French (Switzerland)"},
         {12, 5, "fr-lu", "French (Luxembourg)"},
         {12, 6, "fr-mc", "French (Monaco)"},
         {11, 0, "fi", "Finnish"},
         {56, 0, "fo", "Faroese"},
         {71, 0, "gu", "Gujarati"},
         {13, 0, "he", "Hebrew"},
         {57, 0, "hi", "Hindi"},
         {26, 0, "hr", "Croatian"},
         {26, 0, "sr", "Croatian"},
         {14, 0, "hu", "Hungarian"},
         {43, 0, "hy", "Armenian"},
         {33, 0, "id", "Indonesian"},
         {15, 0, "is", "Icelandic"},
         {16, 0, "it", "Italian"},
         {16, 1, "it", "Italian (Italy)"},
         {16, 2, "it-ch", "Italian (Switzerland)"},
         {17, 0, "ja", "Japanese"},
         {55, 0, "ka", "Georgian"},
         {63, 0, "kk", "Kazakh"},
         {75, 0, "kn", "Kannada"},
         {18, 0, "ko", "Korean"},
         {18, 1, "ko-kr", "Korean (Korea)"},
         {96, 0, "ks", "Kashmiri"},
         {96, 2, "ks-in", "Kashmiri (India)"},
         {64, 0, "ky", "Kyrgyz"},
         {39, 0, "lt", "Lithuanian"},
         {39, 1, "lt", "Lithuanian (Lithuania)"},
         {38, 0, "lv", "Latvian"},
         {47, 0, "mk", "Macedonian"},
         {80, 0, "mn", "Mongolian"},
         {78, 0, "mr", "Marathi"},
         {62, 0, "ms", "Malay"},
         {62, 1, "ms-my", "Malay (Malaysia)"},
         {62, 1, "ms-bn", "Malay (Malaysia)"},
         {97, 0, "ne", "Nepali"},
         {97, 2, "ne-in", "Nepali (India)"},
         {19, 0, "nl", "Dutch"},
         {19, 1, "nl", "Dutch (Netherlands)"},
         {19, 2, "nl-be", "Dutch (Belgium)"},
         {20, 0, "no", "Norwegian"},
         {72, 0, "or", "Oriya"},
         {21, 0, "pl", "Polish"},
         {22, 0, "pt", "Portuguese"},
         {22, 2, "pt", "Portuguese (Portugal)"},
         {22, 1, "pt-br", "Portuguese (Brazil)"},
         {24, 0, "ro", "Romanian"},
         {25, 0, "ru", "Russian"},
         {79, 0, "sa", "Sanskrit"},
         {89, 0, "sd", "Sindhi"},
         {27, 0, "sk", "Slovak"},
         {36, 0, "sl", "Slovenian"},
         {28, 0, "sq", "Albanian"},
         {29, 0, "sv", "Swedish"},
         {29, 1, "sv", "Swedish (Sweden)"},
         {29, 2, "sv-fi", "Swedish (Finland)"},
         {29, 0, "sy", "Swedish"},
         {29, 2, "sy-fi", "Swedish (Finland)"},
         {65, 0, "sw", "Swahili"},
         {73, 0, "ta", "Tamil"},
         {74, 0, "te", "Telugu"},
         {30, 0, "th", "Thai"},
         {31, 0, "tr", "Turkish"},
         {68, 0, "tt", "Tatar"},
         {34, 0, "uk", "Ukrainian"},
         {32, 0, "ur", "Urdu"},
         {32, 1, "ur-pk", "Urdu (Pakistan)"},
         {32, 2, "ur-in", "Urdu (India)"},
         {67, 0, "uz", "Uzbek"},
         {42, 0, "vi", "Vietnamese"},
         {4, 1, "zh-tw", "Chinese (Taiwan)"},
         {4, 2, "zh-cn", "Chinese (PRC)"},
         {4, 3, "zh-hk", "Chinese (Hong Kong S.A.R.)"},
         {4, 4, "zh-sg", "Chinese (Singapore)"},
         {4, 5, "zh-mo", "Chinese (Macao S.A.R.)"},
      }};

      // One entry of the system list. It has no tag, so a locale known only from here can be found
      // by id or display name but not by a locale name.
      struct SystemLocale
      {
         // The combined id, with the primary language in the low 10 bits and the sublanguage above
         // them: 0x0809 is sublanguage 2 of language 9, the same id that the tag row {9, 2}
         // yields.
         std::int32_t id;
         char const *name;
      };

      // The system's locale ids with their English names; an id of the tag
      // table keeps the name of its first row there.
      constexpr SystemLocale systemLocales[] = {
         {0x0401, "Arabic (Saudi Arabia)"},
         {0x0402, "Bulgarian (Bulgaria)"},
         {0x0403, "Catalan (Spain)"},
         {0x0404, "Chinese (Taiwan)"},
         {0x0405, "Czech (Czech Republic)"},
         {0x0406, "Danish (Denmark)"},
         {0x0407, "German (Germany)"},
         {0x0408, "Greek (Greece)"},
         {0x0409, "English (United States)"},
         {0x040A, "Spanish (Spain, Traditional Sort)"},
         {0x040B, "Finnish (Finland)"},
         {0x040C, "French (France)"},
         {0x040D, "Hebrew (Israel)"},
         {0x040E, "Hungarian (Hungary)"},
         {0x040F, "Icelandic (Iceland)"},
         {0x0410, "Italian (Italy)"},
         {0x0411, "Japanese (Japan)"},
         {0x0412, "Korean (Korea)"},
         {0x0413, "Dutch (Netherlands)"},
         {0x0414, "Norwegian, Bokmal (Norway)"},
         {0x0415, "Polish (Poland)"},
         {0x0416, "Portuguese (Brazil)"},
         {0x0417, "Romansh (Switzerland)"},
         {0x0418, "Romanian (Romania)"},
         {0x0419, "Russian (Russia)"},
         {0x041A, "Croatian (Croatia)"},
         {0x041B, "Slovak (Slovakia)"},
         {0x041C, "Albanian (Albania)"},
         {0x041D, "Swedish (Sweden)"},
         {0x041E, "Thai (Thailand)"},
         {0x041F, "Turkish (Turkey)"},
         {0x0420, "Urdu (Pakistan)"},
         {0x0421, "Indonesian (Indonesia)"},
         {0x0422, "Ukrainian (Ukraine)"},
         {0x0423, "Belarusian (Belarus)"},
         {0x0424, "Slovenian (Slovenia)"},
         {0x0425, "Estonian (Estonia)"},
         {0x0426, "Latvian (Latvia)"},
         {0x0427, "Lithuanian (Lithuania)"},
         {0x0428, "Tajik (Cyrillic, Tajikistan)"},
         {0x0429, "Persian (Iran)"},
         {0x042A, "Vietnamese (Vietnam)"},
         {0x042B, "Armenian (Armenia)"},
         {0x042C, "Azeri (Latin, Azerbaijan)"},
         {0x042D, "Basque (Basque)"},
         {0x042E, "Upper Sorbian (Germany)"},
         {0x042F, "Macedonian (North Macedonia)"},
         {0x0432, "Setswana (South Africa)"},
         {0x0434, "isiXhosa (South Africa)"},
         {0x0435, "isiZulu (South Africa)"},
         {0x0436, "Afrikaans (South Africa)"},
         {0x0437, "Georgian (Georgia)"},
         {0x0438, "Faroese (Faroe Islands)"},
         {0x0439, "Hindi (India)"},
         {0x043A, "Maltese (Malta)"},
         {0x043B, "Sami, Northern (Norway)"},
         {0x043E, "Malay (Malaysia)"},
         {0x043F, "Kazakh (Kazakhstan)"},
         {0x0440, "Kyrgyz (Kyrgyzstan)"},
         {0x0441, "Kiswahili (Kenya)"},
         {0x0442, "Turkmen (Turkmenistan)"},
         {0x0443, "Uzbek (Latin, Uzbekistan)"},
         {0x0444, "Tatar (Russia)"},
         {0x0445, "Bengali (India)"},
         {0x0446, "Punjabi (India)"},
         {0x0447, "Gujarati (India)"},
         {0x0448, "Odia (India)"},
         {0x0449, "Tamil (India)"},
         {0x044A, "Telugu (India)"},
         {0x044B, "Kannada (India)"},
         {0x044C, "Malayalam (India)"},
         {0x044D, "Assamese (India)"},
         {0x044E, "Marathi (India)"},
         {0x044F, "Sanskrit (India)"},
         {0x0450, "Mongolian (Cyrillic, Mongolia)"},
         {0x0451, "Tibetan (PRC)"},
         {0x0452, "Welsh (United Kingdom)"},
         {0x0453, "Khmer (Cambodia)"},
         {0x0454, "Lao (Lao P.D.R.)"},
         {0x0456, "Galician (Galician)"},
         {0x0457, "Konkani (India)"},
         {0x045A, "Syriac (Syria)"},
         {0x045B, "Sinhala (Sri Lanka)"},
         {0x045D, "Inuktitut (Syllabics, Canada)"},
         {0x045E, "Amharic (Ethiopia)"},
         {0x0461, "Nepali (Nepal)"},
         {0x0462, "Frisian (Netherlands)"},
         {0x0463, "Pashto (Afghanistan)"},
         {0x0464, "Filipino (Philippines)"},
         {0x0465, "Divehi (Maldives)"},
         {0x0468, "Hausa (Latin, Nigeria)"},
         {0x046A, "Yoruba (Nigeria)"},
         {0x046B, "Quechua (Bolivia)"},
         {0x046C, "Sesotho sa Leboa (South Africa)"},
         {0x046D, "Bashkir (Russia)"},
         {0x046E, "Luxembourgish (Luxembourg)"},
         {0x046F, "Greenlandic (Greenland)"},
         {0x0470, "Igbo (Nigeria)"},
         {0x0478, "Yi (PRC)"},
         {0x047A, "Mapudungun (Chile)"},
         {0x047C, "Mohawk (Mohawk)"},
         {0x047E, "Breton (France)"},
         {0x0480, "Uyghur (PRC)"},
         {0x0481, "Maori (New Zealand)"},
         {0x0482, "Occitan (France)"},
         {0x0483, "Corsican (France)"},
         {0x0484, "Alsatian (France)"},
         {0x0485, "Yakut (Russia)"},
         {0x0486, "K'iche (Guatemala)"},
         {0x0487, "Kinyarwanda (Rwanda)"},
         {0x0488, "Wolof (Senegal)"},
         {0x048C, "Dari (Afghanistan)"},
         {0x0801, "Arabic (Iraq)"},
         {0x0804, "Chinese (PRC)"},
         {0x0807, "German (Switzerland)"},
         {0x0809, "English (United Kingdom)"},
         {0x080A, "Spanish (Mexico)"},
         {0x080C, "French (Belgium)"},
         {0x0810, "Italian (Switzerland)"},
         {0x0813, "Dutch (Belgium)"},
         {0x0814, "Norwegian, Nynorsk (Norway)"},
         {0x0816, "Portuguese (Portugal)"},
         {0x081A, "Serbian (Latin, Serbia)"},
         {0x081D, "Swedish (Finland)"},
         {0x082C, "Azeri (Cyrillic, Azerbaijan)"},
         {0x082E, "Lower Sorbian (Germany)"},
         {0x083B, "Sami, Northern (Sweden)"},
         {0x083C, "Irish (Ireland)"},
         {0x083E, "Malay (Brunei Darussalam)"},
         {0x0843, "Uzbek (Cyrillic, Uzbekistan)"},
         {0x0845, "Bengali (Bangladesh)"},
         {0x0850, "Mongolian (Traditional Mongolian, PRC)"},
         {0x085D, "Inuktitut (Latin, Canada)"},
         {0x085F, "Tamazight (Latin, Algeria)"},
         {0x086B, "Quechua (Ecuador)"},
         {0x0C01, "Arabic (Egypt)"},
         {0x0C04, "Chinese (Hong Kong S.A.R.)"},
         {0x0C07, "German (Austria)"},
         {0x0C09, "English (Australia)"},
         {0x0C0A, "Spanish (Spain, International Sort)"},
         {0x0C0C, "French (Canada)"},
         {0x0C1A, "Serbian (Cyrillic, Serbia)"},
         {0x0C3B, "Sami, Northern (Finland)"},
         {0x0C6B, "Quechua (Peru)"},
         {0x1001, "Arabic (Libya)"},
         {0x1004, "Chinese (Singapore)"},
         {0x1007, "German (Luxembourg)"},
         {0x1009, "English (Canada)"},
         {0x100A, "Spanish (Guatemala)"},
         {0x100C, "French (Switzerland)"},
         {0x101A, "Croatian (Latin, Bosnia and Herzegovina)"},
         {0x103B, "Sami, Lule (Norway)"},
         {0x1401, "Arabic (Algeria)"},
         {0x1404, "Chinese (Macao S.A.R.)"},
         {0x1407, "German (Liechtenstein)"},
         {0x1409, "English (New Zealand)"},
         {0x140A, "Spanish (Costa Rica)"},
         {0x140C, "French (Luxembourg)"},
         {0x141A, "Bosnian (Latin, Bosnia and Herzegovina)"},
         {0x143B, "Sami, Lule (Sweden)"},
         {0x1801, "Arabic (Morocco)"},
         {0x1809, "English (Ireland)"},
         {0x180A, "Spanish (Panama)"},
         {0x180C, "French (Monaco)"},
         {0x181A, "Serbian (Latin, Bosnia and Herzegovina)"},
         {0x183B, "Sami, Southern (Norway)"},
         {0x1C01, "Arabic (Tunisia)"},
         {0x1C09, "English (South Africa)"},
         {0x1C0A, "Spanish (Dominican Republic)"},
         {0x1C1A, "Serbian (Cyrillic, Bosnia and Herzegovina)"},
         {0x1C3B, "Sami, Southern (Sweden)"},
         {0x2001, "Arabic (Oman)"},
         {0x2009, "English (Jamaica)"},
         {0x200A, "Spanish (Venezuela)"},
         {0x201A, "Bosnian (Cyrillic, Bosnia and Herzegovina)"},
         {0x203B, "Sami, Skolt (Finland)"},
         {0x2401, "Arabic (Yemen)"},
         {0x2409, "English (Caribbean)"},
         {0x240A, "Spanish (Colombia)"},
         {0x243B, "Sami, Inari (Finland)"},
         {0x2801, "Arabic (Syria)"},
         {0x2809, "English (Belize)"},
         {0x280A, "Spanish (Peru)"},
         {0x2C01, "Arabic (Jordan)"},
         {0x2C09, "English (Trinidad and Tobago)"},
         {0x2C0A, "Spanish (Argentina)"},
         {0x3001, "Arabic (Lebanon)"},
         {0x3009, "English (Zimbabwe)"},
         {0x300A, "Spanish (Ecuador)"},
         {0x3401, "Arabic (Kuwait)"},
         {0x3409, "English (Philippines)"},
         {0x340A, "Spanish (Chile)"},
         {0x3801, "Arabic (U.A.E.)"},
         {0x380A, "Spanish (Uruguay)"},
         {0x3C01, "Arabic (Bahrain)"},
         {0x3C0A, "Spanish (Paraguay)"},
         {0x4001, "Arabic (Qatar)"},
         {0x4009, "English (India)"},
         {0x400A, "Spanish (Bolivia)"},
         {0x4409, "English (Malaysia)"},
         {0x440A, "Spanish (El Salvador)"},
         {0x4809, "English (Singapore)"},
         {0x480A, "Spanish (Honduras)"},
         {0x4C0A, "Spanish (Nicaragua)"},
         {0x500A, "Spanish (Puerto Rico)"},
         {0x540A, "Spanish (United States)"},
      };

      // The merged lookup maps. Both are filled in the constructor and then only read, through the
      // const reference that locales() hands out.
      struct Locales
      {
         // Display name by id, one for each id: the first one met.
         std::unordered_map<std::int32_t, std::string> names;
         // The reverse of names. It receives a name only when names has accepted it, so a display
         // name that lost to an earlier row cannot be looked up either.
         std::unordered_map<std::string, std::int32_t> ids;

         // The tag table has to be read before the system list, because emplace never replaces an
         // entry. Id 0x0C0A therefore stays "Spanish (Spain)" from row {10, 3}, and the later
         // "Spanish (Spain, International Sort)" enters neither map.
         Locales()
         {
            for(TXMLLang const &row: rows)
            {
               // Shifts the sublanguage above the 10 bits of the primary language: {7, 2} becomes
               // 2 * 1024 + 7 = 0x0807, the form the system list uses, so both tables share one
               // key.
               std::int32_t const id = MAKELANGID(row.Major, row.Minor);
               // The second member of emplace's result tells whether the id was new. Repeated ids,
               // such as the two {62, 1} rows, are skipped here and keep their first name.
               if(names.emplace(id, row.name).second)
                  ids.emplace(row.name, id);
            }
            // Adds the ids that no tag row covers, such as 0x0C07, "German (Austria)".
            for(SystemLocale const &locale: systemLocales)
               if(names.emplace(locale.id, locale.name).second)
                  ids.emplace(locale.name, locale.id);
         }
      };

      // Gives access to the one shared instance. Callers may compare an iterator from one call
      // with end() from another, because each call returns the same object.
      Locales const &locales()
      {
         // Built on the first call rather than at program start, so code running during static
         // initialisation elsewhere can use it too. The language guarantees a single construction
         // even when several threads arrive together.
         static Locales const list;
         return list;
      }
   }

   // The view refers to the static table itself, so it stays valid for the whole run and needs no
   // release. It shows the rows as they stand, with their repeated ids and tags.
   std::span<TXMLLang const> LanguageTagTable() noexcept
   {
      return rows;
   }

   // Needs an exact match of both numbers and does not fall back to the neutral row: (7, 2) gives
   // "de-ch", but (7, 3) gives an empty string because no row has that pair. For a pair listed
   // twice the first tag is returned, so (29, 0) is "sv" and not "sy".
   std::string LanguageTag(std::int32_t major, std::int32_t minor)
   {
      for(TXMLLang const &row: rows)
         if(row.Major == major && row.Minor == minor)
            return row.Ext;
      return {};
   }

   // Returns an empty string for an unlisted id. A neutral id has a name of its own where the tag
   // table has such a row: 0x0007 is "German" and 0x0407 "German (Germany)".
   std::string TLocaleList::DisplayName(std::int32_t id)
   {
      auto const found = locales().names.find(id);
      return found != locales().names.end() ? found->second : std::string();
   }

   // The name must match a kept display name exactly, upper and lower case included: "German
   // (Austria)" gives 0x0C07, "german (austria)" gives 0. No entry of either table has the id 0,
   // so 0 clearly means not found.
   std::int32_t TLocaleList::IdOfName(std::string_view name)
   {
      // The map is keyed by std::string and has no lookup by string_view, hence the temporary
      // copy.
      auto const found = locales().ids.find(std::string(name));
      return found != locales().ids.end() ? found->second : 0;
   }

   // True for ids from either table. Not every language has a neutral id here: 0x0009 is listed,
   // 0x0004 is not, since Chinese has only rows with a sublanguage.
   bool TLocaleList::Listed(std::int32_t id)
   {
      return locales().names.count(id) != 0;
   }

   // Searches the tag table from the most to the least specific match and returns 0 when nothing
   // fits, as for "C" or "POSIX". The system list is not consulted, so "de_AT" ends at 0x0407 from
   // row {7, 1} although that list has an id for Austria.
   std::int32_t TLocaleList::IdOfLocaleName(std::string_view locale)
   {
      // Drops the encoding and the modifier: "de_DE.UTF-8" and "de_DE@euro" both leave "de_DE".
      // With neither present, end is npos and substr keeps the whole text.
      std::size_t const end = locale.find_first_of(".@");
      // The tags in the table are lower case and are compared exactly, so the name has to be
      // lowered before the searches.
      std::string const name = LowerCase(locale.substr(0, end));
      std::size_t const sep = name.find('_');
      std::string const language = name.substr(0, sep);
      // Catches an empty text and names that begin with the separator or the encoding, such as
      // "_US" or ".UTF-8".
      if(language.empty())
         return 0;
      if(sep != std::string::npos)
      {
         // Tags join language and territory with a hyphen, locale names with an underscore:
         // "zh_TW" becomes "zh-tw" and finds row {4, 1}, id 0x0404.
         std::string const tag = language + "-" + name.substr(sep + 1);
         for(TXMLLang const &row: rows)
            if(tag == row.Ext)
               return MAKELANGID(row.Major, row.Minor);
      }
      // A territory without a row of its own takes the language's main
      // one ("de" for Germany); a language alone, the neutral row.
      if(sep != std::string::npos)
         for(TXMLLang const &row: rows)
            if(language == row.Ext && row.Minor != 0)
               return MAKELANGID(row.Major, row.Minor);
      // Also the last resort for a territory when the language has no row with its bare tag and a
      // sublanguage: "en_IN" passes both searches above and ends at the neutral 0x0009. A bare
      // "zh" matches nothing, as each Chinese tag names a territory, and gives 0.
      for(TXMLLang const &row: rows)
         if(language == row.Ext)
            return MAKELANGID(row.Major, row.Minor);
      return 0;
   }

   // Reads the environment anew on each call, so a changed variable takes effect the next time.
   // The result is never 0 on account of an unknown locale; LANG_ENGLISH_US stands in.
   std::int32_t TLocaleList::SystemDefaultLangID()
   {
      // LC_ALL comes first because it overrides LANG under POSIX.
      for(char const *variable: {"LC_ALL", "LANG"})
      {
         char const *value = std::getenv(variable);
         // An unset variable yields a null pointer, which must not reach the string_view
         // parameter. A variable that is set but not recognised does not end the search: with
         // LC_ALL "C" and LANG "fr_CA.UTF-8" the first gives 0 and the second 0x0C0C.
         if(value != nullptr)
            if(std::int32_t const id = IdOfLocaleName(value); id != 0)
               return id;
      }
      return LANG_ENGLISH_US;
   }
}
