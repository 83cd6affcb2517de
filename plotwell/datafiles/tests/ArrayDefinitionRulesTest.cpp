/*
 * Checks the rules behind the array definition dialog without opening a window. Most tests pass
 * plain values to free functions: list items to column references and back, which controls are
 * enabled, picker values to the file's days, and the remembered label files in an ini file. The
 * last test joins the parts, with small substitutes for the file, its options and the controller,
 * and follows a label file from being taken to being cleared.
 */
#include "plotwell/datafiles/ArrayDefinitionRules.h"

#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/runtime/TMemIniFile.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace Plotwell;

namespace
{
   // Passed as the callback that names columns; the number in each name shows which column was
   // asked for.
   std::string name_of(std::int32_t column) { return column == 0 ? "Time" : "F" + std::to_string(column); }

   TEST(ArrayDefinition, TheListsOfferTheFieldsAfterTheTwoFixedItems)
   {
      // With dtmRealTime column 0 is the time stamp itself and is not offered, so 3 gives columns
      // 1 to 3. With dtmNone it is offered as well, so 2 gives columns 0, 1 and 2.
      EXPECT_EQ((std::vector<std::string>{"Use Fixed Value", "Missing", "F1", "F2", "F3"}),
         ArrayDefinitionItems(3, dtmRealTime, name_of));
      EXPECT_EQ((std::vector<std::string>{"Use Fixed Value", "Missing", "Time", "F1", "F2"}),
         ArrayDefinitionItems(2, dtmNone, name_of));
      // A count of 1 is treated like 0: F1 is not offered.
      for(std::int32_t columns: {0, 1})
         EXPECT_EQ((std::vector<std::string>{"Use Fixed Value", "Missing"}), ArrayDefinitionItems(columns, dtmRealTime, name_of));
   }

   TEST(ArrayDefinition, ItemsMapToReferencesBothWays)
   {
      using R = TArrayTimeRow;
      struct Case
      {
         R row;
         std::int32_t item, reference;
      };
      // The two fixed items map differently by row: for the year, item 0 is reference 0 and item 1
      // is -1; for the other rows it is the reverse. From item 2 on, the reference is the item
      // less one, so item 5 is column 4.
      Case const cases[] = {
         {R::Year, 0, 0}, {R::Year, 1, -1}, {R::Year, 2, 1}, {R::Year, 5, 4},
         {R::Day, 0, -1}, {R::Day, 1, 0}, {R::Day, 2, 1}, {R::Time, 1, 0}, {R::Seconds, 0, -1}, {R::Seconds, 3, 2},
      };
      for(Case const &c: cases)
      {
         // Each case is checked in both directions, so the two functions must stay exact inverses
         // of each other.
         EXPECT_EQ(c.reference, ArrayItemReference(c.row, c.item)) << int(c.row) << " " << c.item;
         EXPECT_EQ(c.item, ArrayReferenceItem(c.row, c.reference)) << int(c.row) << " " << c.reference;
      }
   }

   TEST(ArrayDefinition, TheMethodAndTheItemsEnableTheControls)
   {
      // A fixed value can be edited only where its list stands on item 0, \"Use Fixed Value\".
      // Items 0, 1, 2, 0 therefore enable the first and last.
      TArrayDefinitionEnables const real = EnableControls(dtmRealTime, {0, 1, 2, 0});
      EXPECT_TRUE(real.Lists);
      EXPECT_EQ((std::array<bool, 4>{true, false, false, true}), real.Fixed);
      EXPECT_FALSE(real.Pickers);
      // All four items are 0 here, yet no fixed value is enabled: the method decides before the
      // items do.
      TArrayDefinitionEnables const generated = EnableControls(dtmFirstAndInterval, {0, 0, 0, 0});
      EXPECT_FALSE(generated.Lists);
      EXPECT_EQ((std::array<bool, 4>{}), generated.Fixed);
      EXPECT_TRUE(generated.Pickers);
      EXPECT_FALSE(EnableControls(dtmNone, {0, 0, 0, 0}).Pickers);
   }

   TEST(ArrayDefinition, PickersHoldMillisecondsTheFileDays)
   {
      EXPECT_DOUBLE_EQ(60000.0 / 86400000.0, MillisecondsToDays(60000));
      EXPECT_EQ(60000, DaysToMilliseconds(MillisecondsToDays(60000)));
      // This is 12:30 cut to 13 decimals, which multiplies out to about 44999999.999997 ms.
      // Truncating would give 44999999, so the conversion has to round.
      EXPECT_EQ(45000000, DaysToMilliseconds(0.5208333333333));
      // Too large for the integer, and NaN in the next check: converting either directly is
      // undefined in C++, so both must yield 0.
      EXPECT_EQ(0, DaysToMilliseconds(1e300));
      EXPECT_EQ(0, DaysToMilliseconds(std::nan("")));
   }

   TEST(ArrayDefinition, ThePickersHoldTheFirstTimesDayAndTimeOfDayApart)
   {
      TDateTime day = 0, clock = 0;
      ASSERT_TRUE(TryEncodeDate(2021, 3, 4, day));
      ASSERT_TRUE(TryEncodeTime(17, 45, 30, 0, clock));
      struct Case
      {
         TDateTime first, date, time;
      };
      // The date picker gets the day at noon, the time picker the time of day on day 30. For -1.25
      // that is day -1 with 0.25 counted forward, 06:00, giving -1.5 and 30.25; putting them
      // together again gives -1 - 0.25 = -1.25.
      Case const cases[] = {
         {day + clock, day + 0.5, 30 + clock},
         {day, day + 0.5, 30},        // midnight: the time picker still holds a date
         {0, 0.5, 30},                // the zero date: neither picker holds it
         {-1.25, -1.5, 30.25},        // before 1899-12-30 the fraction still counts forward
      };
      for(Case const &c: cases)
      {
         EXPECT_DOUBLE_EQ(c.date, InitialDateValue(c.first)) << c.first;
         EXPECT_DOUBLE_EQ(c.time, InitialTimeValue(c.first)) << c.first;
         EXPECT_DOUBLE_EQ(c.first, FirstTimeFromPickers(c.date, c.time)) << c.first;
      }
      // A new day keeps the time of day, a new time keeps the day.
      EXPECT_DOUBLE_EQ(day + 1 + clock, FirstTimeFromPickers(day + 1.5, 30 + clock));
      // The time picker's whole days, 12 here, and the date picker's noon are both dropped,
      // leaving the day and 0.25.
      EXPECT_DOUBLE_EQ(day + 0.25, FirstTimeFromPickers(day + 0.5, 12.25));
   }

   // The keys come in the order of the section, which the tests read as oldest first.
   std::vector<std::string> keys(TMemIniFile const &ini) { return ini.ReadSection(FSLAssociationsSection); }

   TEST(ArrayDefinition, AssociationsKeepTwentyOneAndTheNewestLast)
   {
      TMemIniFile ini;
      // Fills the list to exactly 21, so the next update has to drop /d/0.dat to make room.
      for(int i = 0; i < 21; ++i)
         ini.WriteString(FSLAssociationsSection, "/d/" + std::to_string(i) + ".dat", "/l/" + std::to_string(i) + ".fsl");
      UpdateFSLAssociations(ini, "/d/new.dat", "/l/new.fsl", false);
      std::vector<std::string> const after = keys(ini);
      ASSERT_EQ(21u, after.size());
      EXPECT_EQ("/d/1.dat", after.front());
      EXPECT_EQ("/d/new.dat", after.back());
      EXPECT_EQ("/l/new.fsl", ini.ReadString(FSLAssociationsSection, "/d/new.dat", ""));

      // A listed file keeps its place; clearing moves it last, empty.
      UpdateFSLAssociations(ini, "/d/5.dat", "/l/other.fsl", false);
      // The update found 21 entries and dropped the first, /d/1.dat, although it added none. That
      // leaves 2, 3, 4, 5 at the front, hence index 3 and not 4.
      EXPECT_EQ("/d/5.dat", keys(ini)[3]);
      EXPECT_EQ("/l/other.fsl", ini.ReadString(FSLAssociationsSection, "/d/5.dat", ""));
      UpdateFSLAssociations(ini, "/d/5.dat", "ignored", true);
      EXPECT_EQ("/d/5.dat", keys(ini).back());
      // The default \"x\" tells an entry that is present but empty from one that is absent.
      EXPECT_EQ("", ini.ReadString(FSLAssociationsSection, "/d/5.dat", "x"));
      EXPECT_EQ(20u, keys(ini).size()) << "21 lose the first again";
      // The clearing update started from 20 entries, below the limit, so nothing more was dropped
      // from the front.
      EXPECT_EQ("/d/2.dat", keys(ini).front());
   }
}

namespace
{
   // An array file as the dialog sees it: its label file and its method.
   struct LabelledFile: testsupport::plotwell::MemoryViewFile, iCDFFile
   {
      std::string label = "/l/old.fsl";
      TDateTimeMethod method = dtmRealTime;
      // Counts the calls of SetFSLFilename, so a test can tell that the label was not set at all,
      // even to the same value.
      int changes = 0;
      std::uint32_t GetArrayID() override { return 3; }
      void SetArrayID(std::uint32_t) override {}
      std::string GetFSLFilename() override { return label; }
      void SetFSLFilename(std::string const &name) override { label = name, ++changes; }
      void ArrayTimeOptionsChange() override {}
      void InvalidateDateTimeStrings() override {}
   };

   // Time-stamp options in which only the method is live. It is kept in the file, which is held by
   // reference and must outlive this object; the column and fixed-value setters do nothing.
   struct MethodOnly: TStaticInterfacedObject, iArrayTimeOptions
   {
      explicit MethodOnly(LabelledFile &f): file(f) {}
      LabelledFile &file;
      std::int32_t GetDayColumn() override { return 0; }
      std::int32_t GetSecondColumn() override { return 0; }
      std::int32_t GetTimeColumn() override { return 0; }
      std::int32_t GetYearColumn() override { return 0; }
      void SetDayColumn(std::int32_t) override {}
      void SetSecondColumn(std::int32_t) override {}
      void SetTimeColumn(std::int32_t) override {}
      void SetYearColumn(std::int32_t) override {}
      std::int32_t GetFixedDay() override { return 0; }
      std::int32_t GetFixedSeconds() override { return 0; }
      double GetFixedTime() override { return 0; }
      std::int32_t GetFixedYear() override { return 0; }
      void SetFixedDay(std::int32_t) override {}
      void SetFixedSeconds(std::int32_t) override {}
      void SetFixedTime(double) override {}
      void SetFixedYear(std::int32_t) override {}
      TDateTime GetFirstTime() override { return 0; }
      double GetDataInterval() override { return 0; }
      void SetFirstTime(TDateTime) override {}
      void SetDataInterval(double) override {}
      TDateTimeMethod GetDateTimeMethod() override { return file.method; }
      void SetDateTimeMethod(TDateTimeMethod m) override { file.method = m; }
      TDateTimeMethod UpdateTimeStamps() override { return file.method; }
   };

   TEST(ArrayDefinition, ALabelFileIsTakenOnlyWhenItExists)
   {
      testsupport::ScratchDir scratch;
      // Not handed to TakeFSLFile or ClearFSLFile, yet their associations appear in its ini file,
      // so it has to exist before the first call.
      testsupport::plotwell::ControllerStandIn controller;
      LabelledFile file;
      std::string const missing = (scratch.path() / "none.fsl").string();
      // A refusal must leave no trace: same label, no setter call, and no section created in the
      // ini file.
      EXPECT_FALSE(TakeFSLFile(file, file, missing, nullptr));
      EXPECT_EQ("/l/old.fsl", file.label);
      EXPECT_EQ(0, file.changes);
      EXPECT_FALSE(controller.GetIniFile().SectionExists(FSLAssociationsSection));

      std::string const real = (scratch.path() / "a.fsl").string();
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before TakeFSLFile looks for it.
      std::ofstream(real) << "label";
      EXPECT_TRUE(TakeFSLFile(file, file, real, nullptr));
      EXPECT_EQ(real, file.label);
      EXPECT_EQ(real, controller.GetIniFile().ReadString(FSLAssociationsSection, file.GetFilename(), ""));

      MethodOnly options(file);
      // Clearing empties the label and sets the method to dtmNone, but the association stays as an
      // entry with an empty value, which the last two checks establish together.
      ClearFSLFile(file, file, options, nullptr);
      EXPECT_EQ("", file.label);
      EXPECT_EQ(dtmNone, file.method);
      EXPECT_TRUE(controller.GetIniFile().ValueExists(FSLAssociationsSection, file.GetFilename()));
      EXPECT_EQ("", controller.GetIniFile().ReadString(FSLAssociationsSection, file.GetFilename(), "x"));
   }
}
