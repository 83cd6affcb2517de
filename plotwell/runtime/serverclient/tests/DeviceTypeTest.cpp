/*
 * Holds the device-type table to answers written out by hand: the tests put codes or texts to the
 * static functions of TTdwlDevice and compare the results with literal rows. The expected values
 * don't come from the table itself, so a changed table row has to be changed here as well. The
 * codes -1 and 64 lie just outside 0 to 63 and pin down what an unknown code answers. No state is
 * shared, so the tests can run in any order.
 */
#include "plotwell/runtime/serverclient/TTdwlDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Plotwell;

namespace
{
   using D = TTdwlDevice;

   // Can make codes that have no enumerator, such as 64 or -1, because the enum's underlying type
   // is fixed and holds every 32-bit value.
   TTdwsDevType Code(std::int32_t code) { return D::IntToDevType(code); }

   TEST(DeviceTypeTable, NameSearchesFindTheFirstCodeIgnoringAsciiCase)
   {
      // Each text is put to both searches, as names and model names are separate columns. A 0
      // means either a match on Null or no match at all, so the row for Null can't tell the two
      // apart. The last row shows that a trailing space isn't trimmed.
      struct Case
      {
         char const *text;
         std::int32_t byName;
         std::int32_t byModel;
      } const cases[] = {
         {"Dunmere", 8, 8},   // 55 repeats it and is never found
         {"DUNMERE", 8, 8},
         {"dunmere", 8, 8},
         {"nesfield", 7, 7},
         {"Null", 0, 0},
         {"Nowhere", 0, 0},
         {"", 0, 0},
         {"TobleySeries", 43, 0},   // the model name is another text
         {"Tobleyxx", 0, 43},
         {"NTCIP-ESS V2", 57, 0},
         {"NTCIP-ESS Version 2", 0, 57},
         {"kelvane", 63, 63},
         {"Dunmere ", 0, 0},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(D::DevTypeNameToDeviceType(c.text), c.byName) << c.text;
         EXPECT_EQ(D::ModelToDevType(c.text), c.byModel) << c.text;
      }
   }

   TEST(DeviceTypeTable, TextsOfACodeComeFromItsRowAndNullFillsTheGaps)
   {
      // An unused text inside the table reads "Null", even where the code has a name: 30 is Qtracs
      // with the long description "Null". Outside the table, at 64 and -1, the texts are empty
      // instead.
      struct Case
      {
         std::int32_t code;
         char const *name;
         char const *longDescription;
         char const *noSpaces;
      } const cases[] = {
         {0, "Null", "Null", "Null"},
         {2, "Kessock", "Kessock DataLogger", "Kessock"},
         {9, "Null", "Null", "Null"},
         {13, "RFBase", "Tarrant RF Base", "RFBase"},
         {30, "Qtracs", "Null", "Qtracs"},
         {31, "Null", "Null", "Null"},
         {39, "TAPIRemote", "TAPI Remote Phone Target", "TAPIRemote"},
         {55, "Dunmere", "Dunmere DataLogger", "Dunmere"},
         {56, "Nesfield", "Nesfield DataLogger", "Nesfield"},
         {57, "NTCIP-ESS V2", "NTCIP-ESS Version 2", "NTCIP-ESSV2"},
         {63, "Kelvane", "Kelvane Datalogger", "Kelvane"},
         {64, "", "", ""},
         {-1, "", "", ""},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(D::GetDeviceTypeName(Code(c.code)), c.name) << c.code;
         // The short description is expected to equal the name, so the rows need no column for it.
         EXPECT_EQ(D::GetDeviceTypeShortDescription(Code(c.code)), c.name) << c.code;
         EXPECT_EQ(D::GetDeviceTypeLongDescription(Code(c.code)), c.longDescription) << c.code;
         // Only the spaces go and the hyphen stays: "NTCIP-ESS V2" becomes "NTCIP-ESSV2".
         EXPECT_EQ(D::GetDeviceTypeNoSpacesName(Code(c.code)), c.noSpaces) << c.code;
      }
   }

   TEST(DeviceTypeTable, EveryNamedCodeFindsItselfUnlessAnEarlierCodeSharesItsName)
   {
      // Takes each code to its name and back. The search runs from 0 up, so where two codes share
      // a name the higher one comes back as the lower.
      for(std::int32_t code = 0; code < TdwsDevTypeCount; ++code)
      {
         std::string const name = D::GetDeviceTypeName(Code(code));
         std::int32_t const found = D::DevTypeNameToDeviceType(name);
         // Many codes carry this name, and the first of them is 0. The two other repeats are 55,
         // which finds 8, and 56, which finds 7.
         if(name == "Null")
            EXPECT_EQ(found, 0) << code;
         else if(code == 55 || code == 56)
            EXPECT_EQ(found, code == 55 ? 8 : 7);
         else
            EXPECT_EQ(found, code) << name;
      }
   }

   TEST(DeviceTypeTable, CodesPassThroughUnchanged)
   {
      // 64, 1000 and -5 have no row, yet must come back as they are and not be turned into
      // ldiNull.
      for(std::int32_t code: {0, 1, 55, 63, 64, 1000, -5})
         EXPECT_EQ(D::DevTypeToInt(D::IntToDevType(code)), code);
      // The enumerators' numbers are what the server knows, so a shifted enumerator would show up
      // here; 63 is the last code of the table.
      EXPECT_EQ(D::DevTypeToInt(ldiKelvane), 63);
      EXPECT_EQ(D::DevTypeToInt(ldiNTCIP_ESS_V2), 57);
   }

   // Each question of the table as the set of codes that answer true; a
   // code outside the table answers false to all of them.
   TEST(DeviceTypeTable, TheSetTestsAnswerForTheirCodesOnly)
   {
      using Test = bool (*)(TTdwsDevType) noexcept;
      struct Case
      {
         char const *name;
         // noexcept is part of the function type, so a question declared without it no longer
         // converts to this pointer and the table stops compiling.
         Test test;
         // The braced codes live as long as the local array that holds them, which covers the
         // loops below. A Case copied out of this scope would be left pointing at codes that are
         // gone.
         std::initializer_list<int> codes;
      } const cases[] = {
         {"IsALogger", D::IsALogger, {1, 2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 21, 22, 32, 33, 34, 40, 41, 42, 43, 44, 52, 53, 54, 55, 56, 57, 58, 63}},
         {"IsTableBased", D::IsTableBased, {6, 7, 8, 19, 21, 22, 32, 33, 34, 40, 41, 42, 43, 44, 52, 53, 54, 63}},
         {"hasStatusTable", D::hasStatusTable, {6, 7, 8, 19, 21, 22, 32, 33, 34, 40, 41, 42, 43, 44, 52, 53, 54, 63}},
         {"IsArrayBased", D::IsArrayBased, {1, 2, 3, 4, 5, 10, 18, 20}},
         {"IsBmp1Logger", D::IsBmp1Logger, {6, 19, 21, 22}},
         {"IsBmp5Logger", D::IsBmp5Logger, {7, 8, 44, 52, 53, 54, 63}},
         {"IsZarvelLogger", D::IsZarvelLogger, {40, 41, 42, 43, 44, 52, 54, 63}},
         {"hasZarvelAddress", D::hasZarvelAddress, {40, 41, 42, 43, 44, 45, 52, 54, 63}},
         {"IsPassive", D::IsPassive, {25, 26, 27, 28, 29}},
         {"IsARootLevelDevice", D::IsARootLevelDevice, {11, 23, 38, 57, 58, 59, 61, 62}},
         {"IsMultiplexingDevice", D::IsMultiplexingDevice, {0, 12, 13, 14, 16, 29}},
         {"IsNTCIPDevice", D::IsNTCIPDevice, {57, 58}},
         {"IsNullDevice", D::IsNullDevice, {0, 17, 24, 35}},
         {"IsStatistics", D::IsStatistics, {}},
         {"supportsFileSystem", D::supportsFileSystem, {7, 8, 44, 52, 53, 54, 63}},
         {"supportsCalibration", D::supportsCalibration, {7, 8, 44, 52, 53, 54, 63}},
         {"hasStatusStationName", D::hasStatusStationName, {7, 8, 44, 52, 53, 54, 63}},
         {"reportsRunningProgram", D::reportsRunningProgram, {7, 8, 43, 44, 52, 53, 54, 63}},
         {"hasStarTables", D::hasStarTables, {1, 2, 3, 4, 5, 6, 18, 19, 20, 21, 22}},
         // The ports, and the loggers that are no Zarvel loggers.
         {"supportsIdentifyProtocol", D::supportsIdentifyProtocol, {1, 2, 3, 4, 5, 6, 7, 8, 11, 18, 19, 20, 21, 22, 23, 32, 33, 34, 36, 53, 55, 56, 57, 58}},
      };
      // Goes from -1 to 70, so codes on both sides of the table are asked too. A code missing from
      // a list must answer false; the empty list of IsStatistics therefore expects false
      // throughout.
      for(Case const &c: cases)
         for(std::int32_t code = -1; code <= 70; ++code)
         {
            bool const expected = std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end();
            EXPECT_EQ(c.test(Code(code)), expected) << c.name << " of " << code;
         }
   }

   TEST(DeviceTypeTable, CountsOfPortsFlagsAndSecurityDigits)
   {
      // -1 and 0 are different answers: code 7 has 0 ports and code 0 has -1. A shared name
      // doesn't mean shared counts either, as 8 gives 0, 0, 0 and its namesake 55 gives -1, -1, 4.
      // Code 64 shows the answers outside the table.
      struct Case
      {
         std::int32_t code;
         std::int32_t ports;
         std::int32_t flags;
         std::int32_t digits;
      } const cases[] = {
         {0, -1, -1, 4},
         {1, 8, 8, 4},
         {2, 6, 8, 4},
         {5, 2, 8, 4},
         {6, 8, 8, 4},
         {7, 0, 0, 0},
         {8, 0, 0, 0},
         {18, 2, 8, 4},
         {19, 2, 8, 4},
         {20, 8, 16, 4},
         {21, 8, 16, 4},
         {22, 8, 8, 4},
         {32, 2, 8, 4},
         {33, 8, 8, 4},
         {34, 8, 16, 4},
         {43, 0, 0, 0},
         {44, -1, -1, 5},
         {52, -1, -1, 5},
         {53, 0, 0, 0},
         {54, -1, -1, 5},
         {55, -1, -1, 4},
         {63, -1, -1, 5},
         {64, -1, -1, 4},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(D::getPorts(Code(c.code)), c.ports) << c.code;
         EXPECT_EQ(D::getFlags(Code(c.code)), c.flags) << c.code;
         EXPECT_EQ(D::getSecurityCodeDigitCount(Code(c.code)), c.digits) << c.code;
      }
   }

   TEST(DeviceTypeTable, FinalStorageAreasAndInputLocationTables)
   {
      TFSAreaSet both;
      // Include returns the set itself, which allows the chain: 0 | 1 is 1, then 1 | 2 is 3.
      both.Include(FS1).Include(FS2);
      TFSAreaSet first;
      first.Include(FS1);
      // The two columns are independent: code 10 has no areas but still "Input_Locations", and
      // code 6 has neither the areas nor that name. An unknown code such as 64 gives the empty set
      // and "Inlocs".
      struct Case
      {
         std::int32_t code;
         TFSAreaSet areas;
         char const *inputs;
      } const cases[] = {
         {0, {}, "Inlocs"},
         {1, both, "Input_Locations"},
         {2, first, "Input_Locations"},
         {3, first, "Input_Locations"},
         {4, both, "Input_Locations"},
         {5, first, "Input_Locations"},
         {6, {}, "Inlocs"},
         {7, {}, "Public"},
         {10, {}, "Input_Locations"},
         {18, both, "Input_Locations"},
         {20, both, "Input_Locations"},
         {43, {}, "Public"},
         {63, {}, "Public"},
         {64, {}, "Inlocs"},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(D::getFSAreas(Code(c.code)), c.areas) << c.code;
         EXPECT_EQ(D::getInputLocationTable(Code(c.code)), c.inputs) << c.code;
      }
      EXPECT_TRUE(both.Contains(FS1) && both.Contains(FS2));
      EXPECT_TRUE(first.Contains(FS1) && !first.Contains(FS2));
      // Fixes the bit layout as well as the membership, so swapping the values of FS1 and FS2 for
      // other bits would be noticed.
      EXPECT_EQ(both.bits, 3);
   }
}
