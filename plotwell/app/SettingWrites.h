#ifndef PLOTWELL_APP_SETTINGWRITES_H
#define PLOTWELL_APP_SETTINGWRITES_H

#include <cstdint>
#include <string_view>

namespace Plotwell
{
   class TMemIniFile;

   // Writes into the settings file's memory only what reads back as
   // written: a line break in the key or value, a key holding "=", starting
   // with "[" or ";", or with a blank at either end would cut or inject a
   // line (or come back as another key). Such a write changes nothing, is
   // traced without its value, and gives false; the caller keeps its value
   // for the run.
   bool WriteSettingString(TMemIniFile &Ini, std::string_view Section, std::string_view Ident, std::string_view Value);
   bool WriteSettingInteger(TMemIniFile &Ini, std::string_view Section, std::string_view Ident, std::int32_t Value);
   bool WriteSettingBool(TMemIniFile &Ini, std::string_view Section, std::string_view Ident, bool Value);
}

#endif
