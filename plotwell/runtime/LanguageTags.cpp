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

      struct Locales
      {
         std::unordered_map<std::int32_t, std::string> names;
         std::unordered_map<std::string, std::int32_t> ids;

         Locales()
         {
            for(TXMLLang const &row: rows)
            {
               std::int32_t const id = MAKELANGID(row.Major, row.Minor);
               if(names.emplace(id, row.name).second)
                  ids.emplace(row.name, id);
            }
         }
      };

      Locales const &locales()
      {
         static Locales const list;
         return list;
      }
   }

   std::span<TXMLLang const> LanguageTagTable() noexcept
   {
      return rows;
   }

   std::string LanguageTag(std::int32_t major, std::int32_t minor)
   {
      for(TXMLLang const &row: rows)
         if(row.Major == major && row.Minor == minor)
            return row.Ext;
      return {};
   }

   std::string TLocaleList::DisplayName(std::int32_t id)
   {
      auto const found = locales().names.find(id);
      return found != locales().names.end() ? found->second : std::string();
   }

   std::int32_t TLocaleList::IdOfName(std::string_view name)
   {
      auto const found = locales().ids.find(std::string(name));
      return found != locales().ids.end() ? found->second : 0;
   }

   bool TLocaleList::Listed(std::int32_t id)
   {
      return locales().names.count(id) != 0;
   }

   std::int32_t TLocaleList::IdOfLocaleName(std::string_view locale)
   {
      std::size_t const end = locale.find_first_of(".@");
      std::string const name = LowerCase(locale.substr(0, end));
      std::size_t const sep = name.find('_');
      std::string const language = name.substr(0, sep);
      if(language.empty())
         return 0;
      if(sep != std::string::npos)
      {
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
      for(TXMLLang const &row: rows)
         if(language == row.Ext)
            return MAKELANGID(row.Major, row.Minor);
      return 0;
   }

   std::int32_t TLocaleList::SystemDefaultLangID()
   {
      for(char const *variable: {"LC_ALL", "LANG"})
      {
         char const *value = std::getenv(variable);
         if(value != nullptr)
            if(std::int32_t const id = IdOfLocaleName(value); id != 0)
               return id;
      }
      return LANG_ENGLISH_US;
   }
}
