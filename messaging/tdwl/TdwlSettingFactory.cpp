/*
 * Maps a server setting's identifier to its name and to the maker of the object that holds its
 * value. Both lookups go through one constant table in which the position is the identifier, so
 * name and type stay in step. Settings that differ only in meaning share a maker: 17 and 41 are
 * both a TimeSetting under different names. Entry 0 has an empty name and no maker.
 */
#include "messaging/tdwl/TdwlSettingFactory.h"

#include "messaging/SettingBool.h"
#include "messaging/SettingByte.h"
#include "messaging/SettingInt8.h"
#include "messaging/SettingMakers.h"
#include "messaging/SettingStrAsc.h"
#include "messaging/SettingStrAscList.h"
#include "messaging/SettingUInt2.h"
#include "messaging/SettingUInt4.h"
#include "messaging/TimeSetting.h"
#include "messaging/device/ClockCheckSchedule.h"
#include "messaging/device/CollectSchedule.h"
#include "messaging/device/FileSynchControlEx.h"
#include "messaging/device/FileSynchMode.h"
#include "messaging/device/SettingTableDefsPolicy.h"
#include "messaging/device/SettingTableFileStationNameSelector.h"
#include "messaging/device/collectarea/SettingDataFileOutputOption.h"
#include "messaging/device/collectarea/SettingFsCollectMode.h"
#include "messaging/device/collectarea/SettingFsOutputFormat.h"
#include "messaging/device/collectarea/SettingTableCollectMode.h"
#include "messaging/device/collectarea/SettingTableFileFormat.h"
#include "messaging/tdwl/LogControl.h"
#include "messaging/tdwl/SettingIpManagerKey.h"

namespace Ivra::Tdwl
{
   namespace
   {
      using namespace SettingMakers;
      using namespace Device;
      using namespace Device::CollectArea;

      // This and the makers below are named once because many rows share them. The arguments are
      // fixed in the template, so a table row needs nothing but the maker's name. A type that
      // suits one row is written out in that row instead, as SettingByte is for 26.
      auto const boolean = make<SettingBool, false>;
      // The cast makes the argument a std::uint16_t, where a bare 0 would be an int. Rows 6, 11
      // and 13 use it.
      auto const uint2 = make<SettingUInt2, std::uint16_t(0)>;
      auto const uint4 = make<SettingUInt4, std::uint32_t(0)>;
      // Takes the type of the text rather than a value, unlike the numeric makers above. Rows 21,
      // 24, 25, 27 and 52 use it.
      auto const text = make_empty<SettingStrAsc, Qel::StrAsc>;
      // Shared by rows 2 to 5 and 15, so a change to these three arguments reaches all five log
      // controls at once. The casts fix both numbers as std::uint32_t.
      auto const log_control = make<LogControl, true, std::uint32_t(5), std::uint32_t(1200000)>;

      // Identifiers 1 to 28 are the server's own operating settings; where
      // their role is known it names them, else their number does.
      entry_type const settings[TdwlSettingFactory::max_identifier + 1] = {
         /* 0 */ {"", nullptr},
         /* 1 */ {"serverSetting1", boolean},
         /* 2 */ {"logControl2", log_control},
         /* 3 */ {"logControl3", log_control},
         /* 4 */ {"logControl4", log_control},
         /* 5 */ {"logControl5", log_control},
         /* 6 */ {"serverSetting6", uint2},
         /* 7 */ {"serverSetting7", boolean},
         /* 8 */ {"serverSetting8", boolean},
         /* 9 */ {"serverSetting9", uint4},
         /* 10 */ {"serverSetting10", uint4},
         /* 11 */ {"zarvelAddress", uint2},
         /* 12 */ {"serverSetting12", boolean},
         /* 13 */ {"serverSetting13", uint2},
         /* 14 */ {"ipManagerKey", make_fixed<SettingIpManagerKey>},
         /* 15 */ {"logControl15", log_control},
         /* 16 */ {"serverSetting16", boolean},
         /* 17 */ {"serverSetting17", make<TimeSetting>},
         /* 18 */ {"serverSetting18", uint4},
         /* 19 */ {"serverSetting19", boolean},
         /* 20 */ {"serverSetting20", make<SettingStrAscList>},
         /* 21 */ {"serverSetting21", text},
         /* 22 */ {"serverSetting22", uint4},
         /* 23 */ {"serverSetting23", uint4},
         /* 24 */ {"serverSetting24", text},
         /* 25 */ {"serverSetting25", text},
         /* 26 */ {"serverSetting26", make<SettingByte, std::uint8_t(0)>},
         /* 27 */ {"serverSetting27", text},
         /* 28 */ {"serverSetting28", boolean},
         /* 29 */ {"defaultClockSchedule", make<ClockCheckSchedule>},
         /* 30 */ {"defaultCollectSchedule", make<CollectSchedule>},
         /* 31 */ {"defaultSecondaryCollectScheduleEnabled", boolean},
         /* 32 */ {"defaultStayOnCollectSchedule", boolean},
         /* 33 */ {"defaultDoHoleCollect", boolean},
         /* 34 */ {"defaultHoleAdditionEnabled", boolean},
         /* 35 */ {"defaultCollectViaAdvise", boolean},
         /* 36 */ {"defaultRescheduleOnData", boolean},
         /* 37 */ {"defaultTableDefsPolicy", make<SettingTableDefsPolicy>},
         /* 38 */ {"defaultMaxCacheTableSize", uint4},
         /* 39 */ {"defaultTableSizeFactor", uint4},
         /* 40 */ {"defaultFileSynchMode", make<FileSynchMode>},
         /* 41 */ {"defaultFileSynchScheduleBase", make<TimeSetting>},
         /* 42 */ {"defaultFileSynchScheduleInterval", uint4},
         /* 43 */ {"defaultFileSynchControlEx", make<FileSynchControlEx>},
         /* 44 */ {"defaultDeleteFilesAfterSynch", boolean},
         /* 45 */ {"defaultCollectPortsAndFlags", boolean},
         /* 46 */ {"defaultFSOutputFormat", make<SettingFsOutputFormat>},
         /* 47 */ {"defaultFsCollectMode", make<SettingFsCollectMode>},
         /* 48 */ {"defaultFSCollectAllOnFirstPoll", boolean},
         /* 49 */ {"defaultFSArraysToCollectOnFirstPoll", uint4},
         /* 50 */ {"defaultFSMaxArraysToPoll", uint4},
         /* 51 */ {"defaultDataFileOutputOption", make<SettingDataFileOutputOption>},
         /* 52 */ {"defaultDataFileOutputName", text},
         /* 53 */ {"defaultTableCollectMode", make<SettingTableCollectMode>},
         /* 54 */ {"defaultTableCollectAllOnFirstPoll", boolean},
         /* 55 */ {"defaultTableRecordsToCollectOnFirstPoll", uint4},
         /* 56 */ {"defaultTableMaxRecordsToPoll", uint4},
         /* 57 */ {"defaultTableFileFormat", make<SettingTableFileFormat>},
         /* 58 */ {"defaultCustomCsvFormatOptions", uint4},
         /* 59 */ {"defaultTOA5FormatOptions", uint4},
         /* 60 */ {"defaultTOB1FormatOptions", uint4},
         /* 61 */ {"defaultNohFormatOptions", uint4},
         /* 62 */ {"defaultQelXMLFormatOptions", uint4},
         /* 63 */ {"defaultTableFileStationNameSelector", make<SettingTableFileStationNameSelector>},
         /* 64 */ {"MaxDataFileSize", make<SettingInt8, std::int64_t(0)>},
         /* 65 */ {"defaultPollForStatistics", boolean},
      };
   }

   // The caller owns the setting returned. A new identifier belongs at the end of the table, with
   // max_identifier raised to match: a row put in before 30 would shift defaultCollectSchedule to
   // 31 and every later row with it. The number comments in the rows are not checked by the
   // compiler. More rows than max_identifier + 1 do not compile, but fewer do, and the rest of the
   // array is then filled with null names and null makers.
   std::unique_ptr<Setting> TdwlSettingFactory::make_setting(std::uint32_t identifier)
   { return make_from(settings, identifier); }

   // Reads the same rows as make_setting, so a row added there gets its name here without further
   // work. The names in the table are string literals, which last as long as the program and are
   // not to be freed.
   char const *TdwlSettingFactory::setting_name(std::uint32_t identifier)
   { return name_from(settings, identifier); }
}
