#include "plotwell/datafiles/TViewFile.h"

#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include "testsupport/Files.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plotwell;

namespace
{
   // A file whose rows hold their own number, with the base's protected parts open.
   class Probe: public TViewFile
   {
   public:
      using TViewFile::FFileType;
      using TViewFile::FFilename;
      using TViewFile::FTotalLines;
      using TViewFile::GetString;
      using TViewFile::GetNextCharacter;
      using TViewFile::SeekTo;
      using TViewFile::SetInterval;
      // Indexing does nothing here; the tests set FTotalLines themselves to say how many rows
      // there are.
      void IndexFile(std::string const &) override {}
      // Row 4 claims record 9, which breaks the sequence twice: on the way from 3 to 9, and from 9
      // to 5.
      std::uint32_t GetRecordNumber(std::uint32_t row) override { return row == 4 ? 9 : row; }
      double GetElementDouble(std::uint32_t row, std::int32_t) override { return row; }
   };

   struct Heard: TObserver
   {
      // An observer hears just the messages it has subscribed to, so this one asks for all of
      // them.
      Heard() { SetSubscribedMessages(TMessageSet::All()); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag) override { messages.push_back(message); }
      std::vector<std::uint32_t> messages;
   };

   using Controller = testsupport::plotwell::ControllerStandIn;
   using Selection = testsupport::plotwell::SelectionStandIn;
   using Holder = testsupport::plotwell::HolderStandIn;

   TEST(ViewFile, TopRowStaysInRangeAndIsQuietWhileGraphsScroll)
   {
      Heard heard;
      Controller controller;
      SetViewControl(&controller);
      {
         // The inner scope ends the file's life while the observer and the controller still exist,
         // so its last message can be checked.
         Probe file;
         file.Subscribe(&heard);
         file.Subscribe(&heard);   // once only
         file.FTotalLines = 10;
         // Rows count from 1 to FTotalLines. 0 and 11 are ignored: the top row stays at its
         // initial 0 and no message goes out.
         file.SetTopRow(0);
         file.SetTopRow(11);
         EXPECT_EQ(file.GetTopRow(), 0u);
         EXPECT_TRUE(heard.messages.empty());
         file.SetTopRow(10);
         EXPECT_EQ(heard.messages, std::vector<std::uint32_t>{ViewFileMessage::TopRowChanged});
         // While the controller says that graphs scroll, the row still changes but the observers
         // are not told.
         controller.graph_scroll = true;
         file.SetTopRow(5);
         EXPECT_EQ(file.GetTopRow(), 5u);
         EXPECT_EQ(heard.messages.size(), 1u);
         // Emptied so that what is found after the scope can only come from the destruction.
         heard.messages.clear();
      }
      // Destruction says so first.
      EXPECT_EQ(heard.messages, std::vector<std::uint32_t>{ViewFileMessage::Destroying});
      // The controller is a local object, so the shared pointer to it must be cleared before the
      // test returns.
      SetViewControl(nullptr);
   }

   TEST(ViewFile, TheSelectedSelectionIsTheHoldersFirstOfThisFile)
   {
      Controller controller;
      Holder holder;
      controller.holder = &holder;
      SetViewControl(&controller);
      Probe file, other;
      Selection theirs(&other), ours(&file);
      // The other file's selection comes first, so taking the first one without looking at its
      // file would fail.
      holder.selections = {IntfPtr<iViewSelection>(&theirs), IntfPtr<iViewSelection>(&ours)};
      EXPECT_EQ(file.GetSelectedSelection(), &ours);
      // With the holder empty, the answer can only come from what the first call stored in the
      // file.
      holder.selections.clear();
      EXPECT_EQ(file.GetSelectedSelection(), &ours);   // stored now
      file.SetStoredSelectedSelection(nullptr);
      // Without a stored selection and without a view control there is nowhere left to look, and
      // the result is null.
      SetViewControl(nullptr);
      EXPECT_EQ(file.GetSelectedSelection(), nullptr);
   }

   TEST(ViewFile, TimeDisplayFollowsTheInterval)
   {
      Probe file;
      // Intervals are in nanoseconds. Half a second is no whole number of seconds, so the time
      // shows milliseconds.
      file.SetInterval(500000000);
      EXPECT_EQ(file.GetDateTimeString(), "yyyy-mm-dd hh:mm:ss.zzz");
      EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy-mm-dd");
      EXPECT_EQ(FormatSettings().LongTimeFormat, "hh:mm:ss.zzz");
      // No interval and exactly one second both do without the milliseconds.
      for(std::int64_t interval: {0ll, 1000000000ll})
      {
         file.SetInterval(interval);
         EXPECT_EQ(file.GetDateTimeString(), "yyyy-mm-dd hh:mm:ss");
      }
      // A date format set by hand is kept, and the interval still decides the time part that is
      // added to it.
      file.SetDateTimeString("dd.mm.yyyy");
      file.SetInterval(1000);
      EXPECT_EQ(file.GetDateTimeString(), "dd.mm.yyyy hh:mm:ss.zzz");
      file.SetDateTimeString("");
      // The reset returns to whole seconds although the interval is still 1000.
      file.ResetDateTimeStrings();
      EXPECT_EQ(file.GetDateTimeString(), "yyyy-mm-dd hh:mm:ss");
      // SetInterval also changed the shared format settings, which later tests would otherwise
      // inherit.
      ResetFormatSettings();
   }

   // A column read in runs is its column pass, row for row, in runs of
   // consecutive rows; a take that says stop ends it.
   TEST(ViewFile, AColumnInRunsIsItsPassInRuns)
   {
      Probe file;
      file.FTotalLines = 1000;
      std::vector<std::pair<std::uint32_t, std::size_t>> runs;
      std::uint32_t next = 3;
      // The end of 2000 lies past the last row and is cut to 1000, so next finishes at 1001.
      // Because next carries on across the calls, a gap, an overlap or a wrong order between runs
      // would show up.
      EXPECT_TRUE(file.ReadColumnRuns(3, 2000, 1, [&](std::uint32_t row, double const *values, std::size_t count) {
         runs.emplace_back(row, count);
         for(std::size_t i = 0; i < count; ++i, ++next)
            EXPECT_EQ(values[i], next);
         EXPECT_EQ(row + count, next);
         return true;
      }));
      EXPECT_EQ(next, 1001u);
      // More than one run is needed, or the joins between runs would go untested.
      EXPECT_GT(runs.size(), 1u);
      // A range that ends before it starts has no runs. The take is not asked, and the result is
      // true although it would have said stop.
      EXPECT_TRUE(file.ReadColumnRuns(7, 6, 1, [&](std::uint32_t, double const *, std::size_t) { return false; }));
      std::size_t taken = 0;
      // The take accepts the first run and refuses the second; the result is then false and no
      // third run follows.
      EXPECT_FALSE(file.ReadColumnRuns(1, 1000, 1, [&](std::uint32_t, double const *, std::size_t) { return ++taken < 2; }));
      EXPECT_EQ(taken, 2u);
   }

   TEST(ViewFile, NamesArraysAndRecordBreaks)
   {
      Probe file;
      file.FFileType = ftTWDB;
      // For this file type the name is a connection text, and the plain name is the part before
      // the first semicolon. Without one it is empty.
      file.FFilename = "Table1;Data Source=server;User ID=me";
      EXPECT_EQ(file.GetPlainFilename(), "Table1");
      file.FFilename = "no separator";
      EXPECT_EQ(file.GetPlainFilename(), "");
      file.FFileType = ftTOA5;
      file.FFilename = "/data/logger/Table1.dat";
      EXPECT_EQ(file.GetPlainFilename(), "Table1.dat");
      // Both ends of the range are included: 5 to 4 is empty, 5 to 5 is one value.
      EXPECT_TRUE(file.GetElementArray(5, 4, 1).empty());
      EXPECT_EQ(file.GetElementArray(5, 5, 1), std::vector<double>{5});
      EXPECT_EQ(file.GetFieldName(3), "");
      EXPECT_EQ(file.GetFieldType(0), cfDateTime);
      EXPECT_EQ(file.GetFieldType(-1), cfInt);

      std::string shown;
      TViewFile::SetRecordNumberTestReporter([&](std::string const &text) { shown = text; });
      // Each break names the row where it shows and the record number of the row before it: row 4
      // follows record 3, and row 5 follows record 9. Row 6 follows 5 and is in order.
      file.FTotalLines = 6;
      file.RecordNumberTest();
      EXPECT_EQ(shown, "Break at row 4 record number 3\r\nBreak at row 5 record number 9\r\n");
      file.FTotalLines = 3;
      file.RecordNumberTest();
      EXPECT_EQ(shown, "No Incongruities");
      // With no reporter set, the result goes to the plain message box instead.
      TViewFile::SetRecordNumberTestReporter(nullptr);
      SetPlainMessageBox([&](std::string const &text) { shown = "box: " + text; });
      file.RecordNumberTest();
      // The hook refers to the local variable shown, so it must not outlive the test.
      SetPlainMessageBox(nullptr);
      EXPECT_EQ(shown, "box: No Incongruities");
   }

   TEST(ViewFile, TheHeaderReadersQuotedTokens)
   {
      testsupport::ScratchDir scratch;
      // Three tokens: one with leading blanks, which are dropped, an empty one, and one with a
      // two-byte UTF-8 character, which must come through whole.
      testsupport::write_file(scratch / "h.dat", "\"  two blanks\",\"\",\"x\xC3\xA9y\"");
      Probe file;
      file.OpenFile((scratch / "h.dat").string());
      file.GetNextCharacter(true, true);
      EXPECT_EQ(file.GetString(), "two blanks");
      // One call leads up to the first token, but two are needed between one token and the next.
      file.GetNextCharacter(true, true);
      file.GetNextCharacter(true, true);
      EXPECT_EQ(file.GetString(), "");
      file.GetNextCharacter(true, true);
      file.GetNextCharacter(true, true);
      EXPECT_EQ(file.GetString(), "x\xC3\xA9y");
   }
}
