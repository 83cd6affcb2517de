/*
 * Builds and frees two global tables that pair setting numbers with display names.
 * LoadSettingNames frees any earlier tables, creates new ones and fills them in a fixed order,
 * looking each name up through getStr with an English text at hand. The Add functions need the
 * tables to exist, so they may run only between a load and the next release.
 */
#include "plotwell/app/SettingNames.h"

#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelIntList.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace Plotwell
{
   TQelIntList *DeviceSettingNames = nullptr;
   TQelIntList *TWSettingNames = nullptr;

   namespace
   {
      char const *const Context = "SettingsDef";
      char const *const ContextSensitiveName = "ContextSensitive";

      // Id is the key for the string lookup, and Name the English text passed along with it.
      struct TKnownName
      {
         std::int32_t Number;
         char const *Id;
         char const *Name;
      };

      // The settings whose names we know; the others are named by number.
      TKnownName const DeviceNames[] = {
         {1, "SD_clkChkSched", "Clock Check Settings"},
         {2, "SD_maxTimeOnline", "Maximum Time On-Line"},
         {5, "SD_collectSched", "Collect Schedule Settings (Enabled, Intervals, Retries)"},
         {11, "SD_baudRate", "Baud Rate"},
         {11015, "SD_ComPortID", "ComPort Connection"},
         {23015, "SD_IPAddress", "Internet IP Address"},
         {38015, "SD_TAPIModem", "TAPI Modem"},
         {116, "SD_tcpPassword", "TCP Password"},
         {126, "SD_tableFileStationNameSelector", "Use Reported Station Name"},
      };
      TKnownName const ServerNames[] = {
         {29, "TWSD_defaultClockSchedule", "Automated Clock Check Settings"},
         {30, "TWSD_defaultCollectSchedule", "Collect Schedule"},
         {64, "TWSD_MaxDataFileSize", "Maximum Data File Size"},
         {65, "TWSD_defaultPollForStatistics", "Poll for Statistics"},
      };

      // Setting 15 for the serial port, the IP and the telephony-modem
      // device types, which come right after setting 15 itself.
      std::int32_t const DeviceTypeSettings[] = {11015, 23015, 38015};

      std::int32_t const LastDeviceSetting = 128;
      std::int32_t const FirstServerSetting = 29;
      std::int32_t const LastServerSetting = 65;

      // Settings without a name of their own.
      bool Unnamed(std::int32_t number)
      {
         // These still get an entry in the table, with an empty name.
         return number == 7 || (number >= 93 && number <= 101) || number == 127 || number == 128;
      }

      // A number not in the list builds its own key and text: 3 with the prefix "SD_" gives "SD_3"
      // and "Setting 3".
      template <std::size_t N>
      std::string NameOf(TKnownName const (&known)[N], std::string_view prefix, std::int32_t number)
      {
         auto const found =
            std::find_if(std::begin(known), std::end(known), [number](TKnownName const &k) { return k.Number == number; });
         std::string const digits = std::to_string(number);
         if(found != std::end(known))
            return getStr(found->Id, Context, found->Name);
         return getStr(std::string(prefix) + digits, Context, "Setting " + digits);
      }

      void AddDeviceSetting(std::int32_t number)
      {
         // Setting 15 gets a fixed marker that does not pass through getStr, so it is the same in
         // every language.
         if(number == ContextSensitiveSetting)
            AddSettingName(number, ContextSensitiveName);
         else if(Unnamed(number))
            AddSettingName(number, {});
         else
            AddSettingName(number, NameOf(DeviceNames, "SD_", number));
      }

      void FreeTable(TQelIntList *&table) noexcept
      {
         if(table == nullptr)
            return;
         // The table must own its entries before it is deleted, so that they are freed with it.
         table->SetOwnsObjects(true);
         delete table;
         // The pointer is taken by reference, so this clears the global itself and a second
         // release does nothing.
         table = nullptr;
      }
   }

   void AddSettingName(std::int32_t Number, std::string const &Name)
   {
      // The table pointer is not checked, so LoadSettingNames must have created the table first.
      DeviceSettingNames->AddObject(Number, new TSettingName(Name));
   }

   void AddTWSettingName(std::int32_t Number, std::string const &Name)
   {
      TWSettingNames->AddObject(Number, new TSettingName(Name));
   }

   void LoadSettingNames()
   {
      // Frees the tables of an earlier load, which the assignments below would otherwise leak.
      ReleaseSettingNames();
      DeviceSettingNames = new TQelIntList;
      TWSettingNames = new TQelIntList;
      for(std::int32_t number = 1; number <= ContextSensitiveSetting; ++number)
         AddDeviceSetting(number);
      // Splitting the count at 15 gives the order 14, 15, 11015, 23015, 38015, 16 and so on to
      // 128; the table is therefore not sorted by number.
      for(std::int32_t const number: DeviceTypeSettings)
         AddDeviceSetting(number);
      for(std::int32_t number = ContextSensitiveSetting + 1; number <= LastDeviceSetting; ++number)
         AddDeviceSetting(number);
      // Makes 37 entries, 29 to 65; those absent from ServerNames, such as 31, are named by
      // number.
      for(std::int32_t number = FirstServerSetting; number <= LastServerSetting; ++number)
         AddTWSettingName(number, NameOf(ServerNames, "TWSD_", number));
   }

   void ReleaseSettingNames() noexcept
   {
      FreeTable(DeviceSettingNames);
      FreeTable(TWSettingNames);
   }
}
