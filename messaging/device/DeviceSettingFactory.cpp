/*
 * Maps the number of a device setting to its name and to the maker of its setting object. Both
 * lookups, make_setting and setting_name, read one constant table in which a row's position is the
 * identifier; the number written in front of a row is only a comment. A new row therefore belongs
 * at the end, within max_identifier, since one put in the middle would renumber those after it. A
 * row may have a null maker, as 8, 9 and 26 do: it keeps its place so that the following
 * identifiers stay as they are.
 */
#include "messaging/device/DeviceSettingFactory.h"

#include "messaging/SettingAscPassword.h"
#include "messaging/SettingBool.h"
#include "messaging/SettingByte.h"
#include "messaging/SettingInt4.h"
#include "messaging/SettingMakers.h"
#include "messaging/SettingStrAsc.h"
#include "messaging/SettingStrAscList.h"
#include "messaging/SettingStrUni.h"
#include "messaging/SettingUInt2.h"
#include "messaging/SettingUInt4.h"
#include "messaging/TimeSetting.h"
#include "messaging/device/AllowedZarvelNeighbours.h"
#include "messaging/device/ClockCheckSchedule.h"
#include "messaging/device/CollectSchedule.h"
#include "messaging/device/ComPortIdSetting.h"
#include "messaging/device/DialStringList.h"
#include "messaging/device/FileSynchControlEx.h"
#include "messaging/device/FileSynchMode.h"
#include "messaging/device/LoggerProgramInfo.h"
#include "messaging/device/LowLevelPollSchedule.h"
#include "messaging/device/PooledTerminalServersSetting.h"
#include "messaging/device/SettingFileSynchControl.h"
#include "messaging/device/SettingGenericRtsCtsUse.h"
#include "messaging/device/SettingInlocIds.h"
#include "messaging/device/SettingTableDefsPolicy.h"
#include "messaging/device/SettingTableFileStationNameSelector.h"
#include "messaging/device/TablesToExclude.h"
#include "messaging/device/TapiCountryCode.h"
#include "messaging/device/ZarvelAddressesList.h"
#include "messaging/device/ZarvelTcpOutAddresses.h"
#include "messaging/device/collectarea/SettingDataFileOutputFormat.h"
#include "messaging/device/collectarea/SettingDataFileOutputOption.h"
#include "messaging/device/collectarea/SettingDataFileTimestampResolution.h"
#include "messaging/device/collectarea/SettingDataFileToaHeaderFormat.h"
#include "messaging/device/collectarea/SettingTableFileFormat.h"

namespace Ivra::Device
{
   namespace
   {
      using namespace SettingMakers;
      using namespace CollectArea;

      // The constants from here to password give short names to makers that several rows share, so
      // that a row reads as a name and a kind of value. Here SettingBool is the setting type and
      // false the value bound in as a template argument; row 10, doHoleCollect, is one of its
      // users. A type needed by a single row, such as ClockCheckSchedule, is spelled out in the
      // table instead.
      auto const boolean = make<SettingBool, false>;
      // A bare 0 would be an int; the cast makes the template argument a std::uint8_t. That type
      // holds 0 to 255, so a setting that may need more belongs with uint2 or uint4. Rows 12, 73
      // and 75 use this maker.
      auto const byte = make<SettingByte, std::uint8_t(0)>;
      // The 16 bits hold 0 to 65535, which is exactly the range of a TCP or UDP port; rows 44, 82
      // and 119, the port numbers, use this maker for that reason or fit it at least.
      auto const uint2 = make<SettingUInt2, std::uint16_t(0)>;
      // Unsigned, so it has no room for a value below zero. The signed counterpart is written out
      // at row 20, tzDiff, the one row made with SettingInt4 and a std::int32_t zero.
      auto const uint4 = make<SettingUInt4, std::uint32_t(0)>;
      // make_empty is given a string type where make above is given a value. This is the maker for
      // settings held as Qel::StrAsc, such as row 43, udpAddress, and row 104, snmpAgentAddress.
      auto const text = make_empty<SettingStrAsc, Qel::StrAsc>;
      // The setting class and the string type change together: SettingStrUni goes with
      // Qel::StrUni. Rows 25, 47, 86 and 90 use it; moving one of them to text would change the
      // class of the setting that callers receive.
      auto const wide_text = make_empty<SettingStrUni, Qel::StrUni>;
      // Built on the same string type as text but with a setting class of its own. Rows 105 to
      // 107, 116 and 130 use it. With text in their place the rows would still compile, yet code
      // that goes by the class of a setting would no longer see a password.
      auto const password = make_empty<SettingAscPassword, Qel::StrAsc>;

      // 15 means a port, an IP address or a modem by the kind of device; its
      // value is always the port text.
      entry_type const settings[DeviceSettingFactory::max_identifier + 1] = {
         /* 0 */ {"", nullptr},
         /* 1 */ {"clkChkSched", make<ClockCheckSchedule>},
         /* 2 */ {"maxTimeOnline", uint4},
         /* 3 */ {"maxPktSize", uint4},
         /* 4 */ {"extraRespTime", uint4},
         /* 5 */ {"collectSched", make<CollectSchedule>},
         /* 6 */ {"securityCode", text},
         /* 7 */ {"", nullptr},
         /* 8 */ {"ArrayCtrl", nullptr},
         /* 9 */ {"errorRate", nullptr},
         /* 10 */ {"doHoleCollect", boolean},
         /* 11 */ {"baudRate", uint4},
         /* 12 */ {"switchID", byte},
         /* 13 */ {"lgrProg", make<LoggerProgramInfo>},
         /* 14 */ {"lowLevelPoll", make<LowLevelPollSchedule>},
         /* 15 */ {"ContextSensitive", make<ComPortIdSetting>},
         /* 16 */ {"bmp1StationID", uint2},
         /* 17 */ {"bmp3StationID", nullptr},
         /* 18 */ {"collectViaAdvise", boolean},
         /* 19 */ {"tablesToExclude", make_fixed<TablesToExclude>},
         /* 20 */ {"tzDiff", make<SettingInt4, std::int32_t(0)>},
         /* 21 */ {"tableSizeFactor", uint4},
         /* 22 */ {"commEnabled", boolean},
         /* 23 */ {"statUpdateInt", nullptr},
         /* 24 */ {"dialStrList", make<DialStringList>},
         /* 25 */ {"phoneModemType", wide_text},
         /* 26 */ {"phoneNo", nullptr},
         /* 27 */ {"settingsOverridden", boolean},
         /* 28 */ {"dataCollectionEnabled", boolean},
         /* 29 */ {"bmpFrameType", nullptr},
         /* 30 */ {"qtracsEalDir", nullptr},
         /* 31 */ {"qtracsPollInt", nullptr},
         /* 32 */ {"qtracsMctNo", nullptr},
         /* 33 */ {"qtracsDialNowDir", nullptr},
         /* 34 */ {"dataBrokerId", uint4},
         /* 35 */ {"maxInlocsPerRequest", uint4},
         /* 36 */ {"callBackEnabled", boolean},
         /* 37 */ {"callBackIdentifier", uint4},
         /* 38 */ {"inputLocationLabels", make<SettingInlocIds>},
         /* 39 */ {"rfUseF", boolean},
         /* 40 */ {"rfUseU", boolean},
         /* 41 */ {"rfUseW", boolean},
         /* 42 */ {"holeAdditionEnabled", boolean},
         /* 43 */ {"udpAddress", text},
         /* 44 */ {"udpPort", uint2},
         /* 45 */ {"udpFirstPacketDelay", uint4},
         /* 46 */ {"udpSendNullAttention", boolean},
         /* 47 */ {"bmp1MutexName", wide_text},
         /* 48 */ {"genericDialScript", text},
         /* 49 */ {"genericEndScript", text},
         /* 50 */ {"genericHalfDuplex", boolean},
         /* 51 */ {"genericRaiseDtr", boolean},
         /* 52 */ {"genericRtsCtsUse", make<SettingGenericRtsCtsUse>},
         /* 53 */ {"bmp1LowLevelDelay", uint4},
         /* 54 */ {"zarvelRouteBroadcastInterval", uint4},
         /* 55 */ {"zarvelNodeIdentifier", uint2},
         /* 56 */ {"defaultScheduleEnabled", boolean},
         /* 57 */ {"defaultCacheData", boolean},
         /* 58 */ {"defaultDataFileOutputOption", make<SettingDataFileOutputOption>},
         /* 59 */ {"defaultDataFileOutputName", text},
         /* 60 */ {"defaultDataFileTimeStampResolution", make<SettingDataFileTimestampResolution>},
         /* 61 */ {"defaultDataFileOutputFormat", make<SettingDataFileOutputFormat>},
         /* 62 */ {"defaultDataFileToaHeaderFormat", make<SettingDataFileToaHeaderFormat>},
         /* 63 */ {"useTapiDialingProperties", boolean},
         /* 64 */ {"tapiCountryCode", make<TapiCountryCode>},
         /* 65 */ {"tapiAreaCode", text},
         /* 66 */ {"tapiDialString", text},
         /* 67 */ {"secondaryCollectScheduleEnabled", boolean},
         /* 68 */ {"stayOnCollectSchedule", boolean},
         /* 69 */ {"rootDelayBeforeReopen", uint4},
         /* 70 */ {"maxBaudRate", uint4},
         /* 71 */ {"zarvelBeaconInterval", uint2},
         /* 72 */ {"zarvelPortIsDialed", boolean},
         /* 73 */ {"vessickNetworkID", byte},
         /* 74 */ {"vessickRadioID", uint2},
         /* 75 */ {"vessickAttentionChar", byte},
         /* 76 */ {"hollinDialRetries", uint4},
         /* 77 */ {"hollinCustomDialString", text},
         /* 78 */ {"tableDefsPolicy", make<SettingTableDefsPolicy>},
         /* 79 */ {"zarvelComputerId", uint2},
         /* 80 */ {"bmp5CallBackEnabled", boolean},
         /* 81 */ {"defaultTableFileFormat", make<SettingTableFileFormat>},
         /* 82 */ {"tcpCallbackPort", uint2},
         /* 83 */ {"delayHangup", uint4},
         /* 84 */ {"collectPortsAndFlags", boolean},
         /* 85 */ {"delayCommsAfterOpen", uint4},
         /* 86 */ {"zarvelRouterName", wide_text},
         /* 87 */ {"airlinkDeviceId", text},
         /* 88 */ {"cacheIPAddress", boolean},
         /* 89 */ {"currentProgramName", text},
         /* 90 */ {"userDescription", wide_text},
         /* 91 */ {"maxCacheTableSize", uint4},
         /* 92 */ {"createCacheTablesOnlyInMemory", boolean},
         /* 93 */ {"", make_fixed<AllowedZarvelNeighbours>},
         /* 94 */ {"", uint4},
         /* 95 */ {"", boolean},
         /* 96 */ {"", make_fixed<SettingFileSynchControl>},
         /* 97 */ {"", uint4},
         /* 98 */ {"", uint4},
         /* 99 */ {"", uint4},
         /* 100 */ {"", uint4},
         /* 101 */ {"", boolean},
         /* 102 */ {"preventTcpOpen", boolean},
         /* 103 */ {"tcpCallbackVerifyTime", uint4},
         /* 104 */ {"snmpAgentAddress", text},
         /* 105 */ {"snmpReadCommunity", password},
         /* 106 */ {"snmpReadWriteCommunity", password},
         /* 107 */ {"ftpAuthorization", password},
         /* 108 */ {"dunEntryName", text},
         /* 109 */ {"zarvelVerifyInterval", uint2},
         /* 110 */ {"zarvelTcpMaintainedNodes", make<ZarvelAddressesList>},
         /* 111 */ {"fileSynchMode", make<FileSynchMode>},
         /* 112 */ {"fileSynchScheduleBase", make<TimeSetting>},
         /* 113 */ {"fileSynchScheduleInterval", uint4},
         /* 114 */ {"fileSynchControlEx", make<FileSynchControlEx>},
         /* 115 */ {"zarvelTcpOutAddresses", make_fixed<ZarvelTcpOutAddresses>},
         /* 116 */ {"tcpPassword", password},
         /* 117 */ {"rescheduleOnData", boolean},
         /* 118 */ {"deleteFilesAfterSynch", boolean},
         /* 119 */ {"rwisFtpPort", uint2},
         /* 120 */ {"rwisFtpUsePassive", boolean},
         /* 121 */ {"rfTdPollInterval", uint4},
         /* 122 */ {"serialUseSimplifiedIO", boolean},
         /* 123 */ {"pooledSerialPorts", make<SettingStrAscList>},
         /* 124 */ {"pooledTerminalServers", make_fixed<PooledTerminalServersSetting>},
         /* 125 */ {"tlsClientEnabled", boolean},
         /* 126 */ {"tableFileStationNameSelector", make<SettingTableFileStationNameSelector>},
         /* 127 */ {"", text},
         /* 128 */ {"", text},
         /* 129 */ {"", boolean},
         /* 130 */ {"", password},
      };
   }

   // Makes a setting through the row's maker; the caller owns it through the returned pointer.
   // Identifier 22, commEnabled, leads to the boolean maker and so to a SettingBool, while 15
   // leads to a ComPortIdSetting whatever the kind of device. The identifier is passed on as it
   // came: its range, and rows whose maker is null, are left to make_from.
   std::unique_ptr<Setting> DeviceSettingFactory::make_setting(std::uint32_t identifier)
   { return make_from(settings, identifier); }

   // Reads the same table as make_setting, so a name and its maker come from one row: 2 belongs to
   // maxTimeOnline and to the uint4 maker. Having a name does not mean that a setting can be made,
   // since row 9, errorRate, is named but has a null maker.
   char const *DeviceSettingFactory::setting_name(std::uint32_t identifier)
   { return name_from(settings, identifier); }
}
