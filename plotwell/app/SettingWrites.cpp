#include "plotwell/app/SettingWrites.h"

#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/Trace.h"

#include <string>

namespace Plotwell
{
   namespace
   {
      // What the ini file trims.
      bool IsBlank(char c) noexcept
      {
         return static_cast<unsigned char>(c) <= ' ';
      }

      // The ini file trims keys, so " a" would be stored, and read back, as
      // "a"; a key starting with "[" or ";" reads as a section or a comment
      // to many readers.
      bool KeyKeepsItsText(std::string_view Ident) noexcept
      {
         return !Ident.empty() && !IsBlank(Ident.front()) && !IsBlank(Ident.back())
            && Ident.front() != '[' && Ident.front() != ';';
      }
   }

   bool WriteSettingString(TMemIniFile &Ini, std::string_view Section, std::string_view Ident, std::string_view Value)
   {
      if(KeyKeepsItsText(Ident) && Ini.WriteString(Section, Ident, Value))
         return true;
      trace("Plotwell settings: [" + std::string(Section) + "] " + std::string(Ident)
         + " kept for this run only: it would not read back as written");
      return false;
   }

   bool WriteSettingInteger(TMemIniFile &Ini, std::string_view Section, std::string_view Ident, std::int32_t Value)
   {
      return WriteSettingString(Ini, Section, Ident, std::to_string(Value));
   }

   bool WriteSettingBool(TMemIniFile &Ini, std::string_view Section, std::string_view Ident, bool Value)
   {
      return WriteSettingString(Ini, Section, Ident, Value ? "1" : "0");
   }
}
