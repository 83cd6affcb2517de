/*
 * Answers questions about a device type code from constant data, keeping no state between calls.
 * Texts come from a table indexed by the code, and yes-or-no traits come from 64-bit masks with
 * one bit per code. Both paths check the code's range first, so a code outside the table gets an
 * empty text, false, or the fallback of the query. Searches from text back to code scan the same
 * table from the lowest code up. A new type therefore needs a row at its own index and a place in
 * each mask whose trait it has.
 */
#include "plotwell/runtime/serverclient/TTdwlDevice.h"

#include "plotwell/runtime/AsciiText.h"

#include <array>
#include <initializer_list>

namespace Plotwell
{
   namespace
   {
      // One row of the table. FindText picks the column to search through a pointer to member, so
      // one loop serves both name and model.
      struct TTypeTexts
      {
         char const *name;
         char const *longDescription;
         char const *model;
      };

      // Indexed by the code. 55 and 56 repeat 8 and 7: name searches find
      // the older code first.
      constexpr std::array<TTypeTexts, TdwsDevTypeCount> type_texts = {{
         {"Null", "Null", "Null"},
         {"Orvik", "Orvik DataLogger", "Orvik"},
         {"Kessock", "Kessock DataLogger", "Kessock"},
         {"Lowick", "Lowick DataLogger", "Lowick"},
         {"Sannor", "Sannor DataLogger", "Sannor"},
         {"Cobbet", "Cobbet DataLogger", "Cobbet"},
         {"Telvo", "Telvo DataLogger", "Telvo"},
         {"Nesfield", "Nesfield DataLogger", "Nesfield"},
         {"Dunmere", "Dunmere DataLogger", "Dunmere"},
         {"Null", "Null", "Null"},
         {"SM", "Storage Module", "SM"},
         {"ComPort", "Serial Port", "ComPort"},
         {"PhoneBase", "Phone Modem", "PhoneBase"},
         {"RFBase", "Tarrant RF Base", "RFBase"},
         {"WexcombeBase", "Wexcombe Base", "WexcombeBase"},
         {"Generic", "Generic", "Generic"},
         {"RFBase-TD", "Umbrel Table RF Base", "RFBase-TD"},
         {"Null", "Null", "Null"},
         {"Gorsley", "Gorsley DataLogger", "Gorsley"},
         {"Ilmore", "Ilmore DataLogger", "Ilmore"},
         {"Lindra", "Lindra DataLogger", "Lindra"},
         {"Rostan", "Rostan DataLogger", "Rostan"},
         {"Fenrow", "Fenrow DataLogger", "Fenrow"},
         {"IPPort", "IPPort", "IPPort"},
         {"Null", "Null", "Null"},
         {"PhoneRemote", "Passive Phone Modem", "PhoneRemote"},
         {"RFRemote", "Passive Tarrant RF Base", "RFRemote"},
         {"WexcombeRemote", "Passive Wexcombe Base", "WexcombeRemote"},
         {"GenericPass", "GenericPass", "GenericPass"},
         {"RFRemote-TD", "RFRemote-TD", "RFRemote-TD"},
         {"Qtracs", "Null", "Qtracs"},
         {"Null", "Null", "Null"},
         {"Jessop", "Jessop", "Jessop"},
         {"Dalgren", "Dalgren", "Dalgren"},
         {"Varnel", "Varnel", "Varnel"},
         {"Null", "Null", "Null"},
         {"ZarvelPort", "Zarvel Port", "ZarvelPort"},
         {"ZarvelLogger", "Zarvel DataLogger", "ZarvelLogger"},
         {"TAPIPort", "TAPI Port", "TAPIPort"},
         {"TAPIRemote", "TAPI Remote Phone Target", "TAPIRemote"},
         {"Quillet", "Quillet DataLogger", "Quillet"},
         {"Hathern", "Hathern DataLogger", "Hathern"},
         {"Pellam", "Pellam DataLogger", "Pellam"},
         {"TobleySeries", "Tobley Series DataLogger", "Tobleyxx"},
         {"Marrick", "Marrick DataLogger", "Marrick"},
         {"zvRouter", "Zarvel Router", "zvRouter"},
         {"Vessick", "Vessick Base", "Vessick"},
         {"VessickRemote", "Vessick Remote", "VessickRemote"},
         {"Null", "Null", "Null"},
         {"RFRemote-ZV", "RFRemote-ZV", "RFRemote-ZV"},
         {"ZarvelPortHD", "Zarvel Port-HD", "ZarvelPortHD"},
         {"Null", "Null", "Null"},
         {"Ystrad", "Ystrad", "Ystrad"},
         {"Otterel", "Otterel DataLogger", "Otterel"},
         {"MardaleSeries", "Mardale Series DataLogger", "Mardalexx"},
         {"Dunmere", "Dunmere DataLogger", "Dunmere"},
         {"Nesfield", "Nesfield DataLogger", "Nesfield"},
         {"NTCIP-ESS V2", "NTCIP-ESS Version 2", "NTCIP-ESS Version 2"},
         {"NTCIP-ESS V1", "NTCIP-ESS Version 1", "NTCIP-ESS Version 1"},
         {"ZarvelTcpServer", "Zarvel Tcp Server", "ZarvelTcpServer"},
         {"Pendrel", "Pendrel", "Pendrel"},
         {"SerialPortPool", "Serial Port Pool", "SerialPortPool"},
         {"TerminalServerPool", "Terminal Server Pool", "TerminalServerPool"},
         {"Kelvane", "Kelvane Datalogger", "Kelvane"},
      }};

      // Guards the array index and the shift in In alike: a negative code, or one past the table,
      // must reach neither.
      bool InTable(TTdwsDevType devType) noexcept
      {
         return devType >= 0 && devType < TdwsDevTypeCount;
      }

      // A set of codes as a 64-bit mask, from closed ranges.
      struct TCodeRange
      {
         int first;
         int last;
      };

      // Both ends of a range are included, so {1, 8} sets bits 1 to 8, and a single code is
      // written twice, as in {10, 10}. The one being shifted must be 64 bits wide, since codes go
      // up to 63. For example, codes 6, 19, 21 and 22 give 0x680040.
      constexpr std::uint64_t Codes(std::initializer_list<TCodeRange> ranges)
      {
         std::uint64_t mask = 0;
         for(TCodeRange const &r: ranges)
            for(int code = r.first; code <= r.last; ++code)
               mask |= std::uint64_t(1) << code;
         return mask;
      }

      bool In(std::uint64_t mask, TTdwsDevType devType) noexcept
      {
         // The range test has to come first, because shifting a 64-bit value by a negative amount
         // or by 64 and more is undefined. The shift binds tighter than the &, so the code's bit
         // is moved to the bottom and then isolated.
         return InTable(devType) && (mask >> devType & 1) != 0;
      }

      // Wider than table_based and array_based together: 55 to 58 count as loggers but are in
      // neither of those. Codes 55 and 56 share their texts with 8 and 7, yet not their other
      // traits, so compare codes rather than names.
      constexpr std::uint64_t loggers =
         Codes({{1, 8}, {18, 22}, {32, 34}, {40, 44}, {52, 58}, {63, 63}});
      constexpr std::uint64_t table_based =
         Codes({{6, 8}, {19, 19}, {21, 22}, {32, 34}, {40, 44}, {52, 54}, {63, 63}});
      // Shares no code with table_based. It is not a subset of loggers either: 10, the storage
      // module, is array based but no logger.
      constexpr std::uint64_t array_based = Codes({{1, 5}, {10, 10}, {18, 18}, {20, 20}});
      constexpr std::uint64_t bmp1 = Codes({{6, 6}, {19, 19}, {21, 22}});
      constexpr std::uint64_t bmp5 = Codes({{7, 8}, {44, 44}, {52, 54}, {63, 63}});
      constexpr std::uint64_t zarvel_loggers = Codes({{40, 44}, {52, 52}, {54, 54}, {63, 63}});
      // The codes of zarvel_loggers plus 45, the router, which has an address without being a
      // logger. A new code in that mask normally belongs here too.
      constexpr std::uint64_t zarvel_addressed = Codes({{40, 45}, {52, 52}, {54, 54}, {63, 63}});
      constexpr std::uint64_t passive = Codes({{25, 29}});
      constexpr std::uint64_t root_level = Codes({{11, 11}, {23, 23}, {38, 38}, {57, 59}, {61, 62}});
      // Holds code 0 as well, so a null device answers true here. Code 29 is both multiplexing and
      // passive.
      constexpr std::uint64_t multiplexing = Codes({{0, 0}, {12, 14}, {16, 16}, {29, 29}});
      constexpr std::uint64_t ntcip = Codes({{57, 58}});
      // Narrower than the rows named "Null": 9, 31, 48 and 51 carry that name but are not in this
      // set.
      constexpr std::uint64_t null_devices = Codes({{0, 0}, {17, 17}, {24, 24}, {35, 35}});
      // The codes of bmp5 plus 43.
      constexpr std::uint64_t running_program = Codes({{7, 8}, {43, 44}, {52, 54}, {63, 63}});
      constexpr std::uint64_t star_tables = Codes({{1, 6}, {18, 22}});
      constexpr std::uint64_t identify_ports = Codes({{11, 11}, {23, 23}, {36, 36}});
      // Types that hold neither ports nor flags nor a security code.
      constexpr std::uint64_t no_ports = Codes({{7, 8}, {43, 43}, {53, 53}});
      // The three port masks do not overlap, so the order of the tests in getPorts does not affect
      // the result. The same holds for the flag masks in getFlags.
      constexpr std::uint64_t eight_ports = Codes({{1, 1}, {3, 4}, {6, 6}, {20, 22}, {33, 34}});
      constexpr std::uint64_t two_ports = Codes({{5, 5}, {18, 19}, {32, 32}});
      constexpr std::uint64_t eight_flags = Codes({{1, 6}, {18, 19}, {22, 22}, {32, 33}});
      constexpr std::uint64_t sixteen_flags = Codes({{20, 21}, {34, 34}});
      constexpr std::uint64_t five_digit_codes = Codes({{44, 44}, {52, 52}, {54, 54}, {63, 63}});
      // Together with one_area this covers the array-based codes except 10.
      constexpr std::uint64_t two_areas = Codes({{1, 1}, {4, 4}, {18, 18}, {20, 20}});
      constexpr std::uint64_t one_area = Codes({{2, 3}, {5, 5}});
      // Holds the same codes as running_program today, but is a separate constant: changing one
      // leaves the other as it is.
      constexpr std::uint64_t public_inputs = Codes({{7, 8}, {43, 44}, {52, 54}, {63, 63}});

      // The lowest matching code wins, so "Dunmere" gives 8 and never 55. Text that matches no row
      // gives ldiNull rather than an error, so callers have to check for it.
      TTdwsDevType FindText(std::string_view text, char const *TTypeTexts::*column) noexcept
      {
         for(std::int32_t code = 0; code < TdwsDevTypeCount; ++code)
            if(SameText(type_texts[static_cast<std::size_t>(code)].*column, text))
               return static_cast<TTdwsDevType>(code);
         return ldiNull;
      }
   }

   std::string TTdwlDevice::GetDeviceTypeName(TTdwsDevType devType)
   {
      return InTable(devType) ? type_texts[static_cast<std::size_t>(devType)].name : "";
   }

   std::string TTdwlDevice::GetDeviceTypeShortDescription(TTdwsDevType devType)
   {
      return GetDeviceTypeName(devType);
   }

   std::string TTdwlDevice::GetDeviceTypeLongDescription(TTdwsDevType devType)
   {
      return InTable(devType) ? type_texts[static_cast<std::size_t>(devType)].longDescription : "";
   }

   std::string TTdwlDevice::GetDeviceTypeNoSpacesName(TTdwsDevType devType)
   {
      std::string name = GetDeviceTypeName(devType);
      // Matters for the two NTCIP rows, the ones with a space in their name: "NTCIP-ESS V2"
      // becomes "NTCIP-ESSV2". The table keeps the spaced form, which is the one to use for a
      // search by name.
      std::erase(name, ' ');
      return name;
   }

   TTdwsDevType TTdwlDevice::DevTypeNameToDeviceType(std::string_view Name) noexcept
   {
      return FindText(Name, &TTypeTexts::name);
   }

   // Model and name differ for some types: code 43 has the model "Tobleyxx" but the name
   // "TobleySeries". Text from one column should not be looked up in the other.
   TTdwsDevType TTdwlDevice::ModelToDevType(std::string_view Model) noexcept
   {
      return FindText(Model, &TTypeTexts::model);
   }

   bool TTdwlDevice::IsALogger(TTdwsDevType devType) noexcept { return In(loggers, devType); }
   bool TTdwlDevice::IsTableBased(TTdwsDevType devType) noexcept { return In(table_based, devType); }
   // Reads the same mask as IsTableBased, so the two agree for each code.
   bool TTdwlDevice::hasStatusTable(TTdwsDevType devType) noexcept { return In(table_based, devType); }
   bool TTdwlDevice::IsArrayBased(TTdwsDevType devType) noexcept { return In(array_based, devType); }
   bool TTdwlDevice::IsBmp1Logger(TTdwsDevType devType) noexcept { return In(bmp1, devType); }
   bool TTdwlDevice::IsBmp5Logger(TTdwsDevType devType) noexcept { return In(bmp5, devType); }
   bool TTdwlDevice::IsZarvelLogger(TTdwsDevType devType) noexcept { return In(zarvel_loggers, devType); }
   bool TTdwlDevice::hasZarvelAddress(TTdwsDevType devType) noexcept { return In(zarvel_addressed, devType); }
   bool TTdwlDevice::IsPassive(TTdwsDevType devType) noexcept { return In(passive, devType); }
   bool TTdwlDevice::IsARootLevelDevice(TTdwsDevType devType) noexcept { return In(root_level, devType); }
   bool TTdwlDevice::IsMultiplexingDevice(TTdwsDevType devType) noexcept { return In(multiplexing, devType); }
   bool TTdwlDevice::IsNTCIPDevice(TTdwsDevType devType) noexcept { return In(ntcip, devType); }
   bool TTdwlDevice::IsNullDevice(TTdwsDevType devType) noexcept { return In(null_devices, devType); }
   bool TTdwlDevice::IsStatistics(TTdwsDevType) noexcept { return false; }
   // This query and the next two share the bmp5 mask with IsBmp5Logger. Adding a code there turns
   // on all four traits at once.
   bool TTdwlDevice::supportsFileSystem(TTdwsDevType devType) noexcept { return In(bmp5, devType); }
   bool TTdwlDevice::supportsCalibration(TTdwsDevType devType) noexcept { return In(bmp5, devType); }
   bool TTdwlDevice::hasStatusStationName(TTdwsDevType devType) noexcept { return In(bmp5, devType); }
   bool TTdwlDevice::reportsRunningProgram(TTdwsDevType devType) noexcept { return In(running_program, devType); }
   bool TTdwlDevice::hasStarTables(TTdwsDevType devType) noexcept { return In(star_tables, devType); }

   bool TTdwlDevice::supportsIdentifyProtocol(TTdwsDevType devType) noexcept
   {
      // Accepts the listed ports and those loggers that are not Zarvel ones. So 11 passes as a
      // port and 7 as a logger, while 44 is a logger but fails as a Zarvel one.
      return In(identify_ports, devType) || (IsALogger(devType) && !IsZarvelLogger(devType));
   }

   std::int32_t TTdwlDevice::getPorts(TTdwsDevType devType) noexcept
   {
      if(In(eight_ports, devType))
         return 8;
      // The one type with six ports, compared directly instead of through a mask.
      if(devType == ldi_Kessock)
         return 6;
      if(In(two_ports, devType))
         return 2;
      if(In(no_ports, devType))
         return 0;
      // No count is listed for this type, as with code 44, or the code is out of range. Callers
      // must keep -1 apart from 0, which means the type has no ports.
      return -1;
   }

   std::int32_t TTdwlDevice::getFlags(TTdwsDevType devType) noexcept
   {
      if(In(eight_flags, devType))
         return 8;
      // Flags do not follow from ports: code 20 has 8 ports but 16 flags, and code 5 has 2 ports
      // but 8 flags.
      if(In(sixteen_flags, devType))
         return 16;
      if(In(no_ports, devType))
         return 0;
      return -1;
   }

   std::int32_t TTdwlDevice::getSecurityCodeDigitCount(TTdwsDevType devType) noexcept
   {
      if(In(no_ports, devType))
         return 0;
      if(In(five_digit_codes, devType))
         return 5;
      // Unlike getPorts and getFlags, the fallback is a real count: types that are no loggers and
      // codes out of range also get 4.
      return 4;
   }

   TFSAreaSet TTdwlDevice::getFSAreas(TTdwsDevType devType) noexcept
   {
      TFSAreaSet areas;
      if(In(two_areas, devType))
         areas.Include(FS1).Include(FS2);
      else if(In(one_area, devType))
         areas.Include(FS1);
      // Types in neither mask return the set just as it was constructed.
      return areas;
   }

   std::string TTdwlDevice::getInputLocationTable(TTdwsDevType devType)
   {
      if(In(public_inputs, devType))
         return "Public";
      // Code 7 gives "Public", code 1 "Input_Locations" and code 6 "Inlocs". The last is also the
      // answer for types that are no loggers and for codes out of range, so a name returned here
      // does not prove that the device has such a table.
      return IsArrayBased(devType) ? "Input_Locations" : "Inlocs";
   }
}
