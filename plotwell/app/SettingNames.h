#ifndef PLOTWELL_APP_SETTINGNAMES_H
#define PLOTWELL_APP_SETTINGNAMES_H

#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Plotwell
{
   class TQelIntList;

   // The display name of one setting of the server.
   class TSettingName: public TObject
   {
   public:
      explicit TSettingName(std::string name): SettingName(std::move(name)) {}
      std::string SettingName;
   };

   // The names of the device settings and of the server's default settings,
   // each a (setting number, TSettingName) pair in the user's language.
   // They exist between LoadSettingNames and ReleaseSettingNames (null
   // before and after) and are not changed in between. GUI thread.
   extern TQelIntList *DeviceSettingNames;
   extern TQelIntList *TWSettingNames;

   // The number of the device setting that names the device's connection:
   // 1000 x the device type + this names it for one device type.
   constexpr std::int32_t ContextSensitiveSetting = 15;

   // Appends a pair to the device or to the server table.
   void AddSettingName(std::int32_t Number, std::string const &Name);
   void AddTWSettingName(std::int32_t Number, std::string const &Name);

   // Makes both tables (replacing any made before): the names through the
   // string loader in the context "SettingsDef", the English ones where the
   // language has none. The program calls it once its languages are read.
   void LoadSettingNames();
   // Frees both tables with their entries.
   void ReleaseSettingNames() noexcept;
}

#endif
