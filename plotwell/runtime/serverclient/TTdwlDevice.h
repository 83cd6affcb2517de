#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TTDWLDEVICE_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TTDWLDEVICE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   // The device-type code the server knows a station or communication
   // device by. Wide enough that a code from the wire stays what it was,
   // so a code outside the table is seen as one.
   enum TTdwsDevType: std::int32_t
   {
      ldiNull = 0,
      ldiOrvik = 1,
      ldi_Kessock = 2,
      ldiLowick = 3,
      ldiSannor = 4,
      ldiCobbet = 5,
      ldiTelvo = 6,
      ldiNesfield = 7,
      ldiDunmere = 8,
      ldiYarrod = 9,
      ldiSM = 10,
      ldiComPort = 11,
      ldiPHModem = 12,
      ldiHollin = 13,
      ldiWexcombe = 14,
      ldiGeneric = 15,
      ldiBrackby = 16,
      ldiNull2 = 17,
      ldiGorsley = 18,
      ldiTarlow = 19,
      ldiLindra = 20,
      ldiPenwick = 21,
      ldiOlsby = 22,
      ldiIPComPort = 23,
      ldiNull3 = 24,
      ldiPHModemPass = 25,
      ldiHollinPass = 26,
      ldiWexcombePass = 27,
      ldiGenericPass = 28,
      ldiBrackbyPass = 29,
      ldiQtracs = 30,
      ldiQtracsPass = 31,
      ldiJessop = 32,
      ldiDalgren = 33,
      ldiVarnel = 34,
      ldiNull9 = 35,
      ldiZarvelPort = 36,
      ldiZarvelLogger = 37,
      ldiTapiPort = 38,
      ldiTapiRemote = 39,
      ldiQuillet = 40,
      ldiHathern = 41,
      ldiPellam = 42,
      ldiTobley = 43,
      ldiMarrick = 44,
      ldizvRouter = 45,
      ldiVessick = 46,
      ldiVessickRemote = 47,
      ldiNull10 = 48,
      ldiSedgeby = 49,
      ldiZarvelPortHD = 50,
      ldiNull11 = 51,
      ldiYstrad = 52,
      ldiOtterel = 53,
      ldiMardale = 54,
      ldiDurnley = 55,
      ldiNessholt = 56,
      ldiNTCIP_ESS_V2 = 57,
      ldiNTCIP_ESS_V1 = 58,
      ldiZarvelTcpServer = 59,
      ldiPendrel = 60,
      ldiSerialPortPool = 61,
      ldiTerminalServerPool = 62,
      ldiKelvane = 63
   };

   constexpr std::int32_t TdwsDevTypeCount = 64;

   enum TFSAreas: std::uint8_t
   {
      FS1 = 0,
      FS2 = 1
   };

   // Bit 0 FS1, bit 1 FS2.
   struct TFSAreaSet
   {
      std::uint8_t bits = 0;

      constexpr bool Contains(TFSAreas area) const noexcept { return (bits >> area & 1) != 0; }
      constexpr TFSAreaSet &Include(TFSAreas area) noexcept
      {
         bits = static_cast<std::uint8_t>(bits | 1 << area);
         return *this;
      }
      constexpr bool Empty() const noexcept { return bits == 0; }
      constexpr bool operator==(TFSAreaSet const &) const = default;
   };

   // The device-type table: the names, descriptions and model names of the
   // codes and what a type can do. Class-wide and constant; safe on any
   // thread. The texts of a code outside the table are empty and every
   // question about one answers false (or the "other code" answer).
   class TTdwlDevice
   {
   public:
      TTdwlDevice() = delete;

      static std::string GetDeviceTypeName(TTdwsDevType devType);
      static std::string GetDeviceTypeShortDescription(TTdwsDevType devType);
      static std::string GetDeviceTypeLongDescription(TTdwsDevType devType);
      static std::string GetDeviceTypeNoSpacesName(TTdwsDevType devType);
      // The first code from 0 up whose name (model name) matches ignoring
      // the case of ASCII letters; ldiNull when none does.
      static TTdwsDevType DevTypeNameToDeviceType(std::string_view Name) noexcept;
      static TTdwsDevType ModelToDevType(std::string_view Model) noexcept;
      static constexpr std::int32_t DevTypeToInt(TTdwsDevType devType) noexcept { return devType; }
      static constexpr TTdwsDevType IntToDevType(std::int32_t code) noexcept { return static_cast<TTdwsDevType>(code); }

      static bool IsALogger(TTdwsDevType devType) noexcept;
      static bool IsTableBased(TTdwsDevType devType) noexcept;
      static bool hasStatusTable(TTdwsDevType devType) noexcept;
      static bool IsArrayBased(TTdwsDevType devType) noexcept;
      static bool IsBmp1Logger(TTdwsDevType devType) noexcept;
      static bool IsBmp5Logger(TTdwsDevType devType) noexcept;
      static bool IsZarvelLogger(TTdwsDevType devType) noexcept;
      static bool hasZarvelAddress(TTdwsDevType devType) noexcept;
      static bool IsPassive(TTdwsDevType devType) noexcept;
      static bool IsARootLevelDevice(TTdwsDevType devType) noexcept;
      static bool IsMultiplexingDevice(TTdwsDevType devType) noexcept;
      static bool IsNTCIPDevice(TTdwsDevType devType) noexcept;
      static bool IsNullDevice(TTdwsDevType devType) noexcept;
      static bool IsStatistics(TTdwsDevType devType) noexcept;
      static bool supportsFileSystem(TTdwsDevType devType) noexcept;
      static bool supportsCalibration(TTdwsDevType devType) noexcept;
      static bool hasStatusStationName(TTdwsDevType devType) noexcept;
      static bool reportsRunningProgram(TTdwsDevType devType) noexcept;
      static bool hasStarTables(TTdwsDevType devType) noexcept;
      static bool supportsIdentifyProtocol(TTdwsDevType devType) noexcept;

      static std::int32_t getPorts(TTdwsDevType devType) noexcept;
      static std::int32_t getFlags(TTdwsDevType devType) noexcept;
      static std::int32_t getSecurityCodeDigitCount(TTdwsDevType devType) noexcept;
      static TFSAreaSet getFSAreas(TTdwsDevType devType) noexcept;
      static std::string getInputLocationTable(TTdwsDevType devType);
   };
}

#endif
