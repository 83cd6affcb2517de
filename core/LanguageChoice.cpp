/*
 * Works out the user's language from the registry value, then the locale variables, then 1033, and
 * ranks candidate languages against a wanted one.
 */
#include "core/LanguageChoice.h"

#include "core/Languages.h"
#include "core/RegistryManager.h"

#include <cstdlib>
#include <string>

namespace Qel
{
   namespace
   {
      std::uint32_t const english_us = 1033;

      std::uint32_t language_id_from_locale(std::string name)
      {
         name = name.substr(0, name.find_first_of(".@"));
         if(name.empty() || name == "C" || name == "POSIX")
            return 0;
         for(char &c: name)
         {
            if(c == '_')
               c = '-';
         }
         std::uint32_t rtn = language_id_from_code(StrAsc(name.c_str()));
         // A region without a row falls back to its language: "de_AT" finds no "de-AT" and gives
         // 7, the id of "de".
         if(rtn == 0 && name.find('-') != std::string::npos)
            rtn = language_id_from_code(StrAsc(name.substr(0, name.find('-')).c_str()));
         return rtn;
      }
   }

   char get_path_separator()
   { return '/'; }

   std::uint32_t get_system_language_id()
   {
      char const *const names[] = { std::getenv("LC_ALL"), std::getenv("LANG") };
      for(char const *name: names)
      {
         if(name != nullptr && *name != 0)
         {
            std::uint32_t const id = language_id_from_locale(name);
            // The first variable with text decides even when its language is unknown, so LC_ALL=C
            // gives 1033 whatever LANG says.
            return id == 0 ? english_us : id;
         }
      }
      return english_us;
   }

   std::uint32_t get_user_language_id()
   {
      std::uint32_t rtn = 0;
      if(Win32::read_registry_dword(rtn, "Language", Win32::HKEY_CURRENT_USER) && rtn != 0)
         return rtn;
      return get_system_language_id();
   }

   StrAsc get_installed_languages()
   {
      StrAsc rtn;
      Win32::read_registry_string(rtn, "Languages", Win32::HKEY_LOCAL_MACHINE);
      return rtn;
   }

   bool is_better_language(std::uint32_t wanted, std::uint32_t candidate, std::uint32_t current)
   {
      if(candidate == current)
         return false;
      // Wanting 2055, a current 1033 gives way to 7 here because 7 shares the primary language;
      // below, 2055 itself then replaces 7, and nothing replaces 2055.
      if(primary_language(candidate) == primary_language(wanted) &&
         primary_language(current) != primary_language(candidate))
         return true;
      return candidate == wanted || (current == 0 && primary_language(candidate) == primary_language(wanted));
   }
}
