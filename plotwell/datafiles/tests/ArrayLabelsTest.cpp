/*
 * Checks how a label file names the columns of a final storage file and what follows from it: the
 * time column, the interval and the units. Most tests load the shared labels and data through a
 * Reader, having set the array id and label file before indexing, and then compare names, cells
 * and column numbers. Others call the label parser, the interval conversion and the text reader
 * directly. The last ones cover label files that are too large or whose reading is cancelled,
 * where the columns fall back to numbers and the listener gets a notice.
 */
#include "plotwell/datafiles/FSLLabelFile.h"
#include "plotwell/datafiles/TFSFFile.h"

#include "plotwell/datafiles/tests/FSFBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Plotwell;

namespace
{
   using fsftest::Reader;
   using fsftest::open;
   using fsftest::words;

   // A block begins with id, name, interval and units, as in 102 Daily 60 Sec, and its element
   // lines follow up to a blank line. The one blank line before the title is accepted; the parser
   // test below shows that two are not.
   std::string const labels = "\r\n"
                              "Final Storage Label File for: STATION.CSI\r\n"
                              "Date: 01/02/2004  Time: 10:11:12\r\n"
                              "\r\n"
                              "101 Table_1 250 msec\r\n"
                              " 1 101_ID 1\r\n"
                              " 2 Batt_Volt FP2\r\n"
                              " 3 Temp_C FP2\r\n"
                              "\r\n"
                              "102 Daily 60 Sec\r\n"
                              " 1 102_ID 1\r\n"
                              " 2 YEAR FP2\r\n"
                              " 3 day_of_year FP2\r\n"
                              " 4 Hour_Minute FP2\r\n"
                              " 5 SECONDS FP2\r\n"
                              " 6 Temp_AVG FP2\r\n"
                              "\r\n";

   // Array 101: two values; array 102: year, day, hhmm, seconds and a temperature.
   std::string const data = words({0xFC65, 0x0001, 0x2019, 0xFC66, 2004, 45, 2400, 0, 0x2019, 0xFC65, 0x0002, 0x201A,
      0xFC66, 2004, 45, 1230, 30, 0x2019});

   // Collects names from column 0 up to the first empty one, so a column without a name would end
   // the list early.
   std::vector<std::string> names(Reader &reader)
   {
      std::vector<std::string> list;
      for(std::int32_t i = 0; !reader.file->GetFieldName(i).empty(); ++i)
         list.push_back(reader.file->GetFieldName(i));
      return list;
   }

   // Array 102 has year, day, time and seconds fields, so a Time column is put in front of its
   // labels. That is why YEAR is column 1 though it is the first value of the record.
   TEST(ArrayLabels, TheShownArraysBlockNamesTheColumnsAndFindsTheRealTimeFields)
   {
      Reader reader;
      open(reader, data, 102, labels);
      EXPECT_EQ(names(reader),
         (std::vector<std::string>{"Time", "YEAR", "day_of_year", "Hour_Minute", "SECONDS", "Temp_AVG"}));
      EXPECT_TRUE(reader.file->GetHasTimeStamp());
      EXPECT_EQ(reader.file->GetDateTimeMethod(), dtmRealTime);
      EXPECT_EQ(reader.file->GetYearColumn(), 1);
      EXPECT_EQ(reader.file->GetDayColumn(), 2);
      EXPECT_EQ(reader.file->GetTimeColumn(), 3);
      EXPECT_EQ(reader.file->GetSecondColumn(), 4);
      // The highest column index, not a count: six names give 5.
      EXPECT_EQ(reader.file->GetMaxColumns(), 5u);
      // Day 45 of 2004 is 14 February (31 + 14), and 2400 is the midnight that ends it, hence the
      // 15th at 00:00:00. The second record, with 1230 and 30 seconds, stays on the 14th.
      EXPECT_EQ(reader.file->GetElement(1, 0), "2004-02-15 00:00:00");
      EXPECT_EQ(reader.file->GetElement(2, 0), "2004-02-14 12:30:30");
      EXPECT_EQ(reader.file->GetElement(1, 1), "2004");
      EXPECT_EQ(reader.file->GetElement(2, 5), "2.5");
      EXPECT_EQ(reader.file->GetFieldType(0), cfDateTime);
      EXPECT_EQ(reader.file->GetFieldType(5), cfFloat);
      // The interval is kept in nanoseconds: 60 Sec is 60 * 10^9.
      EXPECT_EQ(reader.file->GetInterval(), 60000000000);
      EXPECT_EQ(reader.file->GetTableUnits(), "Sec");
      EXPECT_EQ(reader.file->GetAxisType(), atDateTimeAxis);
      EXPECT_TRUE(reader.file->GetHasFSLFile());
      TDateTime first = 0;
      ASSERT_TRUE(TryEncodeDate(2004, 2, 15, first));
      // The first time is that of the first record in the file, though the second record's is
      // earlier.
      EXPECT_DOUBLE_EQ(reader.file->GetFirstTime(), first);
   }

   // Array 101 has no time fields, so no Time column is added and column 0 is Batt_Volt, the
   // element line after 101_ID.
   TEST(ArrayLabels, WithoutRealTimeFieldsColumnZeroIsTheSecondElementLine)
   {
      Reader reader;
      open(reader, data, 101, labels);
      EXPECT_EQ(names(reader), (std::vector<std::string>{"Batt_Volt", "Temp_C"}));
      EXPECT_FALSE(reader.file->GetHasTimeStamp());
      EXPECT_EQ(reader.file->GetDateTimeMethod(), dtmNone);
      EXPECT_EQ(reader.file->GetElement(2, 0), "2");
      EXPECT_EQ(reader.file->GetMaxColumns(), 1u);
      // 250 msec is 250 * 10^6 nanoseconds.
      EXPECT_EQ(reader.file->GetInterval(), 250000000);
      EXPECT_EQ(reader.file->GetTableUnits(), "msec");
   }

   TEST(ArrayLabels, AnUnreadableFileGivesNoNamesAnUndescribedArrayNumberedOnes)
   {
      struct Case
      {
         char const *what;
         std::string labels;
         std::uint32_t id;
         std::vector<std::string> names;
      };
      std::string wrong_case = labels;
      // Lowering one letter of the title is enough: its match minds case, and the file then gives
      // no names at all, not even numbers.
      wrong_case.replace(wrong_case.find("Storage"), 7, "storage");
      // With all arrays shown there are six columns, one more than the five values of array 102,
      // the widest record.
      Case const cases[] = {
         {"not beginning as a label file", wrong_case, 102, {}},
         {"no block of the shown array", labels, 103, {"(1)", "(2)"}},
         {"all arrays", labels, TArrayFile::AllArraysID, {"(1)", "(2)", "(3)", "(4)", "(5)", "(6)"}},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         std::string bytes = data;
         // 0xFC67 begins a record of array 103, which the label file does not describe; its two
         // values become (1) and (2).
         if(c.id == 103)
            bytes += words({0xFC67, 1, 2});
         reader.file->SetArrayID(c.id);
         reader.file->SetFSLFilename(reader.write("labels.fsl", c.labels));
         reader.file->SetAllArrays(c.id == TArrayFile::AllArraysID);
         reader.file->IndexFile(reader.write("data.fsf", bytes));
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(names(reader), c.names) << c.what;
         if(c.id != 102)
         {
            EXPECT_FALSE(reader.file->GetHasTimeStamp()) << c.what;
         }
      }
   }

   TEST(ArrayLabels, ClearingNumbersTheWidestRecordsValues)
   {
      Reader reader;
      open(reader, data, 102, labels);
      // Naming a file that does not exist drops the labels of the loaded table at once, without
      // indexing again. The Time column goes with them, so column 0 now shows the year and the
      // highest index falls from 5 to 4.
      reader.file->SetFSLFilename(reader.path("gone.fsl"));
      EXPECT_EQ(names(reader), (std::vector<std::string>{"(1)", "(2)", "(3)", "(4)", "(5)"}));
      EXPECT_FALSE(reader.file->GetHasTimeStamp());
      EXPECT_FALSE(reader.file->GetHasFSLFile());
      EXPECT_EQ(reader.file->GetMaxColumns(), 4u);
      EXPECT_EQ(reader.file->GetYearColumn(), 0);
      EXPECT_EQ(reader.file->GetElement(1, 0), "2004");
   }

   TEST(ArrayLabels, ReloadKeepsIdLabelsReferencesAndMethod)
   {
      for(bool with_labels: {true, false})
      {
         Reader reader;
         open(reader, data, 102, with_labels ? labels : "");
         if(!with_labels)
         {
            // Without labels the method and day column are set by hand, and ArrayTimeOptionsChange
            // follows the setters. Both runs end with day column 2, so one check below serves for
            // both.
            reader.file->SetDateTimeMethod(dtmFirstAndInterval);
            reader.file->SetDayColumn(2);
            reader.file->ArrayTimeOptionsChange();
         }
         std::string const fsl = reader.file->GetFSLFilename();
         auto const before = names(reader);
         // Forgets the messages of the first load, so those checked below come from Reload.
         reader.listener.heard.clear();
         reader.file->Reload();
         EXPECT_EQ(reader.file->GetArrayID(), 102u);
         EXPECT_EQ(reader.file->GetFSLFilename(), fsl);
         EXPECT_EQ(names(reader), before) << with_labels;
         EXPECT_EQ(reader.file->GetDateTimeMethod(), with_labels ? dtmRealTime : dtmFirstAndInterval);
         EXPECT_EQ(reader.file->GetDayColumn(), 2);
         EXPECT_TRUE(reader.file->GetHasTimeStamp());
         EXPECT_EQ(reader.file->GetTotalLines(), 2u);
         auto const &heard = reader.listener.heard;
         // Guards the index size() - 2 below, which would wrap round on a shorter list. Reload may
         // send other messages first, but must end with ColumnsChanged and then Reloaded.
         ASSERT_GE(heard.size(), 2u);
         EXPECT_EQ(heard[heard.size() - 2], ViewFileMessage::ColumnsChanged);
         EXPECT_EQ(heard.back(), ViewFileMessage::Reloaded);
      }
   }

   TEST(ArrayLabels, BlocksLinesAndIntervals)
   {
      std::string const text = "Final Storage Label File for x\n"
                               "comment\n"
                               "\n"
                               "7 Seven 2.5 USec\n"
                               "1 7_ID 1\n"
                               "2 A.b FP2\n"
                               "   -3 C_d FP2\n"
                               "not an element line\n"
                               "\n"
                               "8 Eight 1 Sec\n"
                               "1 8_ID 1\n";
      TFSLLabels const seven = ParseFSLLabels(text, 7);
      ASSERT_TRUE(seven.Found);
      EXPECT_EQ(seven.Block.Name, "Seven");
      // The 7_ID line counts as an element line but gives no label, hence three lines and two
      // labels. The indented line numbered -3 counts too.
      EXPECT_EQ(seven.Block.ElementLines, 3);
      EXPECT_EQ(seven.Block.Labels, (std::vector<std::string>{"A.b", "C_d"}));
      EXPECT_DOUBLE_EQ(seven.Block.Interval, 2.5);
      EXPECT_EQ(seven.Block.Units, "USec");
      // A line that is no element line ends the block, and the reading.
      EXPECT_FALSE(ParseFSLLabels(text, 8).Found);
      // The title is judged apart from the block: array 8 is not reached, yet the header is good.
      EXPECT_TRUE(ParseFSLLabels(text, 8).HeaderOk);
      EXPECT_FALSE(ParseFSLLabels("\n\nFinal Storage Label File", 7).HeaderOk);
      EXPECT_FALSE(ParseFSLLabels("", 7).HeaderOk);

      struct Interval
      {
         double value;
         char const *units;
         std::int64_t nanoseconds;
      };
      // Units are matched without regard to case, and Min counts as seconds here, so 2 gives 2 *
      // 10^9. A negative interval, or one too large for 64 bits of nanoseconds such as 1e300 Sec,
      // gives 0.
      Interval const intervals[] = {{60, "Sec", 60000000000}, {60, "sec", 60000000000}, {5, "MSec", 5000000},
         {250, "USEC", 250000}, {2, "Min", 2000000000}, {-1, "Sec", 0}, {1e300, "Sec", 0}};
      for(Interval const &i: intervals)
         EXPECT_EQ(FSLIntervalNanoseconds(i.value, i.units), i.nanoseconds) << i.value << " " << i.units;
   }
}

#include <unistd.h>

namespace
{
   // A label file larger than any can be (a hole in a sparse file here) is
   // not read: it is told, and the columns are numbered.
   TEST(ArrayLabels, ALabelFileLargerThanAnyIsToldAndNotRead)
   {
      // One byte over the limit tests the edge; 4 GiB is 2^32, which a size cut to 32 bits would
      // take for 0.
      for(std::uint64_t size: {FSLTextLimit + 1, std::uint64_t(4) << 30})
      {
         SCOPED_TRACE(size);
         Reader reader;
         std::string const fsl = reader.write("labels.fsl", labels);
         // Lengthens the file with zero bytes and leaves the valid labels at its start, so only
         // the size can be the reason for turning it down.
         ASSERT_EQ(::truncate(fsl.c_str(), static_cast<off_t>(size)), 0);
         reader.file->SetArrayID(102);
         reader.file->SetFSLFilename(fsl);
         reader.file->IndexFile(reader.write("data.fsf", data));
         ASSERT_TRUE(reader.loaded());
         EXPECT_TRUE(reader.listener.Heard(ViewFileMessage::ReadNotice));
         EXPECT_EQ(names(reader), (std::vector<std::string>{"(1)", "(2)", "(3)", "(4)", "(5)"}));
         // Starts at the opposite of the expected outcome, so the check fails unless ReadFSLText
         // sets it.
         TFSLRead outcome = TFSLRead::Read;
         EXPECT_EQ(ReadFSLText(fsl, outcome), "");
         EXPECT_EQ(outcome, TFSLRead::TooLarge);
      }
      // One of the largest size is read.
      Reader reader;
      std::string const fsl = reader.write("labels.fsl", labels);
      ASSERT_EQ(::truncate(fsl.c_str(), static_cast<off_t>(FSLTextLimit)), 0);
      TFSLRead outcome = TFSLRead::TooLarge;
      // The whole file comes back, zero tail included, as the limit itself is still allowed.
      EXPECT_EQ(ReadFSLText(fsl, outcome).size(), FSLTextLimit);
      EXPECT_EQ(outcome, TFSLRead::Read);
   }
}

#include "plotwell/runtime/TBusyScope.h"

#include <thread>

namespace
{
   // The progress a user sees; Cancel pressed from the start when asked.
   struct Progress: iBusyHandler
   {
      // Takes the place of the current busy handler and keeps the old one for the destructor to
      // put back, so nested or later tests find the handler they had.
      explicit Progress(bool cancel_): cancel(cancel_) { before = SetBusyHandler(this); }
      ~Progress() override { SetBusyHandler(before); }
      void BusyBegin(std::string const &text, std::int64_t total) override
      {
         texts.push_back(text);
         totals.push_back(total);
      }
      void BusyStep(std::int64_t) override {}
      void BusyEnd() override {}
      void BusyAllowCancel() override { offered = true; }
      // Cancel counts only once it has been offered, so work that does not call BusyAllowCancel
      // cannot be stopped by this handler.
      bool BusyCancelled() override { return offered && cancel; }
      bool cancel, offered = false;
      std::vector<std::string> texts;
      std::vector<std::int64_t> totals;
      iBusyHandler *before = nullptr;
   };

   // The label file is read off the GUI thread under a progress that offers
   // Cancel; a stopped read is told and numbers the columns.
   TEST(ArrayLabels, TheLabelFileIsReadOnAWorkerAndCanBeStopped)
   {
      for(bool cancel: {false, true})
      {
         SCOPED_TRACE(cancel ? "stopped" : "read");
         // Declared before the reader and so destroyed after it: the handler stays in place for as
         // long as the reader lives.
         Progress progress(cancel);
         Reader reader;
         std::string const fsl = reader.write("labels.fsl", labels);
         std::thread::id reading;
         TFSLRead outcome = TFSLRead::Read;
         // Captures by reference are sound because the call returns after the work has ended. A
         // cancel makes it return false although the work ignores what step gives back.
         bool const ended = RunCancellable("work", 1, [&](std::function<bool(std::uint64_t)> const &step) {
            reading = std::this_thread::get_id();
            step(1);
         });
         EXPECT_EQ(ended, !cancel);
         EXPECT_NE(reading, std::this_thread::get_id());
         EXPECT_EQ(ReadFSLText(fsl, outcome), cancel ? "" : labels);
         EXPECT_EQ(outcome, cancel ? TFSLRead::Stopped : TFSLRead::Read);
         // Compared before the load below, which reads the label file again. The text names the
         // file without its directory, and the total is its size in bytes.
         EXPECT_EQ(progress.texts, (std::vector<std::string>{"work", "Reading labels.fsl"}));
         EXPECT_EQ(progress.totals, (std::vector<std::int64_t>{1, static_cast<std::int64_t>(labels.size())}));

         reader.file->SetArrayID(102);
         reader.file->SetFSLFilename(fsl);
         reader.file->IndexFile(reader.write("data.fsf", data));
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.listener.Heard(ViewFileMessage::ReadNotice), cancel);
         std::vector<std::string> const numbered{"(1)", "(2)", "(3)", "(4)", "(5)"};
         // Compares two truth values: the columns must be numbered when the read was stopped and
         // must not be when it went through.
         EXPECT_EQ(names(reader) == numbered, cancel);
      }
   }
}
