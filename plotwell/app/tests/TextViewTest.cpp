/*
 * Checks how a text file is split into lines, indexed and shown, from the line finder up to the
 * view's model. The finder reads blocks and finds line ends, the indexer walks them into a compact
 * list of runs and posts its totals to a window, and the model looks lines up through that list.
 * Tests that load a model usually pump messages until indexing ends before they read lines.
 * Replaced indexers, clocks and readers force pauses, times and read errors at chosen points. A
 * finished total is one more than the number of lines, and 0 for an empty file.
 */
#include "plotwell/app/TBlockReadAhead.h"
#include "plotwell/app/TLineScroll.h"
#include "plotwell/app/TTextViewIndexer.h"
#include "plotwell/app/TTextViewModel.h"
#include "plotwell/app/ViewLineText.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/WindowMessages.h"

#include "platform/Clock.h"
#include "platform/MessageLoop.h"

#include "testsupport/Files.h"
#include "testsupport/HandClock.h"
#include "testsupport/ScratchDir.h"

#include "tools/datagen/Toa5Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
   using namespace Plotwell;

   struct RunRecord
   {
      std::int32_t first;
      std::uint32_t length;
      std::uint64_t position;
      bool irregular;
      friend bool operator==(RunRecord const &, RunRecord const &) = default;
   };

   std::vector<RunRecord> RunsOf(TIndexInfo &info)
   {
      // The list is read only inside the callback and copied out by value, so the records stay
      // usable whatever happens to the index later.
      return info.WithRuns([](TRLEList &runs) {
         std::vector<RunRecord> rtn;
         for(std::int32_t i = 0; i < runs.Count(); ++i)
            rtn.push_back({runs.Get(i), runs.GetLength(i), runs.GetPosition(i), runs.GetIrregular(i)});
         return rtn;
      });
   }

   // GoogleTest finds this by the argument's namespace, so it must stand in the same namespace as
   // RunRecord. Without it a failed comparison would show a run as raw bytes.
   void PrintTo(RunRecord const &run, std::ostream *os)
   {
      *os << "{" << run.first << ", " << run.length << ", " << run.position << (run.irregular ? ", irregular}" : "}");
   }

   // The totals an indexer reports to a window of the test's own.
   class ReportWindow
   {
   public:
      // The window gets this object as its owner, and Proc finds it again from the handle. The
      // object therefore has to stay at its address for as long as the window exists.
      ReportWindow(): window(CreateHiddenWindow(Class, &Proc, this)) {}
      ~ReportWindow() { DestroyHiddenWindow(window, Class); }

      // What has arrived, once every message waiting is delivered.
      std::vector<std::int32_t> Totals()
      {
         // The indexer's news waits in the message queue, so the list is up to date only after
         // this dispatch. Call it from the thread that made the window, as it runs the calling
         // thread's loop.
         platform::MessageLoop::current()->dispatch_pending();
         return totals;
      }

      platform::WindowHandle const window;

   private:
      static constexpr char const *Class = "TextViewTestReports";
      static std::intptr_t Proc(platform::WindowHandle w, std::uint32_t message, std::uintptr_t wparam,
         std::intptr_t lparam)
      {
         // The total travels in lparam and is appended in order of arrival. Other messages are
         // ignored.
         if(message == TM_INDEXER_NEWS && wparam == IndexerNews::LinesCounted)
            HiddenWindowOwner<ReportWindow>(w)->totals.push_back(static_cast<std::int32_t>(lparam));
         return 0;
      }
      std::vector<std::int32_t> totals;
   };

   // A tick count that moves on by step at every reading.
   struct SteppingClock: platform::ClockSource
   {
      explicit SteppingClock(std::uint32_t step_): step(step_) {}
      // fetch_add returns the value from before the step, so the first reading is 1000 and the
      // next is 1000 + step. A step of 0 makes time stand still. The count is mutable because
      // reading the clock is const yet moves it on.
      std::uint32_t tick() const noexcept override { return now.fetch_add(step); }
      timespec wall() const noexcept override { return timespec{0, 0}; }
      std::uint32_t const step;
      mutable std::atomic<std::uint32_t> now{1000};
   };

   // The model of a file, loaded and indexed to its end.
   struct TextViewTest: ::testing::Test
   {
      testsupport::ScratchDir scratch;

      // The same name overwrites the file of an earlier call in the same test, so a test that
      // needs two files at once must name them.
      std::string Made(std::string const &bytes, char const *name = "text.txt")
      {
         std::string const path = (scratch / name).string();
         testsupport::write_file(path, bytes);
         return path;
      }

      static void Indexed(TTextViewModel &model)
      {
         // Pumping, rather than sleeping, lets the indexer's messages reach the model while the
         // test waits. Indexing also counts as ended after an error, so this says nothing about
         // success. A timeout fails the test but returns only from this helper, and the caller
         // goes on.
         ASSERT_TRUE(platform::pump_until([&] { return !model.Indexing(); }, std::chrono::seconds(60)));
      }

      std::unique_ptr<TTextViewModel> Loaded(std::string const &bytes)
      {
         auto model = std::make_unique<TTextViewModel>();
         model->LoadFile(Made(bytes));
         Indexed(*model);
         return model;
      }

      static std::vector<std::string> Lines(TTextViewModel &model)
      {
         std::vector<std::string> lines;
         // The total is one past the last line once indexing has ended, hence the strict
         // comparison. For an empty file the total is 0 and the loop does not run.
         for(std::uint32_t n = 1; n < model.GetTotalLines(); ++n)
            lines.push_back(model.GetLine(n));
         return lines;
      }
   };

   TEST_F(TextViewTest, SmallFilesGiveTheirLinesRunsAndTotal)
   {
      struct Case
      {
         std::string bytes;
         std::vector<std::string> lines;
         std::vector<RunRecord> runs;
      };
      std::vector<Case> const cases = {
         {"a\r\nb\r\n", {"a", "b"}, {{1, 3, 0, false}}},
         // One byte is one line; nothing is no line.
         {"a", {"a"}, {{1, 1, 0, false}}},
         {"", {}, {}},
         {"a\nbb\n", {"a", "bb"}, {{1, 2, 0, false}, {2, 3, 2, false}}},
         {"a\rb", {"a", "b"}, {{1, 2, 0, false}, {2, 1, 2, false}}},
         {"\n\n\n", {"", "", ""}, {{1, 1, 0, false}}},
         // Lines that end in LF or CR alone: each LF and each CR ends one,
         // however long the line is against the average.
         {"a\n\rb", {"a", "", "b"}, {{1, 2, 0, false}, {2, 1, 2, false}}},
         {"x\r\n\r\ny", {"x", "", "y"}, {{1, 3, 0, false}, {2, 2, 3, false}, {3, 1, 5, false}}},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(testing::PrintToString(c.bytes));
         auto const model = Loaded(c.bytes);
         // Two lines give a total of 3, but no lines give 0 and not 1.
         std::uint32_t const total = c.lines.empty() ? 0 : static_cast<std::uint32_t>(c.lines.size() + 1);
         EXPECT_EQ(model->GetTotalLines(), total);
         EXPECT_EQ(Lines(*model), c.lines);
         EXPECT_EQ(RunsOf(*model->IndexInfo()), c.runs);
         // The line after the last, line 0 and beyond the total read empty.
         EXPECT_EQ(model->GetLine(total), "");
         EXPECT_EQ(model->GetLine(0), "");
         EXPECT_EQ(model->GetLine(total + 5), "");
         EXPECT_EQ(model->ProgressText(), "");
      }
   }

   TEST_F(TextViewTest, EqualLinesMakeOneRunAndReportByCountAndTime)
   {
      std::int32_t const lines = 100000;
      std::string bytes;
      // Each line is 78 letters plus CR LF, 80 bytes in all. The letter changes from line to line
      // to show that runs go by length and not by content.
      for(std::int32_t i = 0; i < lines; ++i)
         bytes += std::string(78, static_cast<char>('A' + i % 26)) + "\r\n";
      std::string const path = Made(bytes);
      // The lines wholly in the first MiB.
      std::int32_t const first_block = (1 << 20) / 80;
      struct Case
      {
         std::uint32_t step;   // of the clock at each reading
         std::vector<std::int32_t> reports;
      };
      std::vector<std::int32_t> by_count{first_block};
      // A report becomes due when more than 15000 further lines are counted: 13107 from the first
      // block, then 28108, 43109, 58110, 73111 and 88112. The next step, 103113, lies past the
      // 100000 lines, so the end report of 100001 follows.
      for(std::int32_t at = first_block + 15001; at <= lines; at += 15001)
         by_count.push_back(at);
      by_count.push_back(lines + 1);
      // Both count and time must be reached before a report goes out. At 60 ms a reading the look
      // after 15001 lines comes too early, and the next look is 1024 lines later: 13107 + 15001 +
      // 1024 = 29132.
      std::vector<Case> const cases = {
         // The clock stands: the first block and the end only.
         {0, {first_block, lines + 1}},
         // Time enough at every look: a report each 15001 lines.
         {1000, by_count},
         // 60 ms a reading: the second look after each 15001 lines.
         {60, {first_block, first_block + 15001 + 1024, first_block + 2 * (15001 + 1024),
                 first_block + 3 * (15001 + 1024), first_block + 4 * (15001 + 1024),
                 first_block + 5 * (15001 + 1024), lines + 1}},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.step);
         SteppingClock clock(c.step);
         // The clock has to be in place before the indexer takes its first reading. It is declared
         // after the clock object, so it lets go of that object before it is destroyed.
         platform::ScopedClock scoped(clock);
         ReportWindow reports;
         auto const info = std::make_shared<TIndexInfo>(path);
         TTextViewIndexer indexer(info, path, reports.window);
         // Indexes on this thread and returns when finished, so the clock readings come in a fixed
         // order and the reports can be compared exactly.
         indexer.RunHere();
         EXPECT_EQ(reports.Totals(), c.reports);
         EXPECT_EQ(RunsOf(*info), (std::vector<RunRecord>{{1, 80, 0, false}}));
         EXPECT_EQ(indexer.AverageLineLength(), 80u);
         EXPECT_TRUE(indexer.Done());
         EXPECT_EQ(indexer.StopReason(), "");
      }
   }

   TEST_F(TextViewTest, ALongLineWithLoneLineFeedsEndsAtItsCarriageReturn)
   {
      std::string shorts;
      // Eleven lines fill the whole sample, so the tail that each case adds cannot change the
      // average or the limit of 1.75 * 4 = 7 bytes.
      for(int i = 0; i < 11; ++i)
         shorts += "ab\r\n";   // an average of 4: lines above 7 bytes are long
      struct Case
      {
         std::string tail;
         std::vector<std::string> lines;
      };
      // The length that counts runs up to and including the first LF. "xxxxxxxxxx\n" is 11 bytes,
      // above 7, and so runs on to its CR; "xx\n" is 3 bytes and ends there. LF bytes kept inside
      // a long line are dropped from the shown text, which joins the pieces without a gap.
      std::vector<Case> const cases = {
         // Long before its first LF: measured again up to the CR.
         {"xxxxxxxxxx\nyy\nz\r\nlast\r\n", {"xxxxxxxxxxyyz", "last"}},
         // Short up to its LF: an LF ends it.
         {"xx\nyyyyyyyyyyyy\r\n", {"xx", "yyyyyyyyyyyy"}},
         // LF alone after it: the long line runs to the next CR ...
         {"xxxxxxxxxx\nmore\nend\r\nlast\n", {"xxxxxxxxxxmoreend", "last"}},
         // ... or to the end of the file.
         {"xxxxxxxxxx\nmore\nlines\n", {"xxxxxxxxxxmorelines"}},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(testing::PrintToString(c.tail));
         auto const model = Loaded(shorts + c.tail);
         std::vector<std::string> expected(11, "ab");
         expected.insert(expected.end(), c.lines.begin(), c.lines.end());
         EXPECT_EQ(Lines(*model), expected);
      }
   }

   std::string Repeated(std::string const &line, int count)
   {
      std::string bytes;
      for(int i = 0; i < count; ++i)
         bytes += line;
      return bytes;
   }

   // The rule of long lines, case by case: a line of more than 1.75 times
   // the sampled average is measured again up to its CR only where most of
   // the sampled lines end in CR LF.
   TEST_F(TextViewTest, HowTheSampledLinesEndDecidesWhetherALongLineRunsToItsCarriageReturn)
   {
      std::string const longer(40, 'L');
      std::vector<std::string> const abs(10, "ab");
      // Takes the first list by value and returns the extended copy, so the shared list of ten
      // lines stays unchanged between cases.
      auto with = [](std::vector<std::string> lines, std::vector<std::string> const &more) {
         lines.insert(lines.end(), more.begin(), more.end());
         return lines;
      };
      struct Case
      {
         char const *name;
         std::string bytes;
         std::vector<std::string> lines;
         bool crlf;
      };
      // In the case with a lone LF inside the sample, 10 of the 11 sampled lines still end in CR
      // LF. Those lines hold 20 + 31 + 12 + 16 = 79 bytes, an average of about 7 and a limit of
      // about 12. The 31 bytes up to the LF exceed that, so the line runs on to the CR after the
      // y's.
      std::vector<Case> const cases = {
         {"LF: a long first line ends at its LF, not at a CR far on", longer + "\n" + Repeated("ab\n", 10) + "x\ry\n",
            with(with({longer}, abs), {"x", "y"}), false},
         {"LF: a long line after the sample ends at its LF", Repeated("ab\n", 11) + longer + "\n" + longer + "\n",
            with(with(abs, {"ab"}), {longer, longer}), false},
         {"LF: the last line without a line end", Repeated("ab\n", 11) + "tail", with(with(abs, {"ab"}), {"tail"}), false},
         {"CR: each CR ends a line, and a lone LF too", longer + "\r" + Repeated("ab\r", 10) + "c\nd\r",
            with(with({longer}, abs), {"c", "d"}), false},
         {"CR LF: a long line holds its lone LF bytes up to its CR",
            Repeated("ab\r\n", 11) + longer + "\nmore\nend\r\nlast\r\n", with(with(abs, {"ab"}), {longer + "moreend", "last"}),
            true},
         {"CR LF: a short line ends at a lone LF", Repeated("ab\r\n", 11) + "x\nyy\r\n",
            with(with(abs, {"ab"}), {"x", "yy"}), true},
         {"CR LF: a lone LF within the sample leaves most lines ending in CR LF",
            Repeated("ab\r\n", 5) + std::string(30, 'x') + "\n" + std::string(10, 'y') + "\r\n" + Repeated("ab\r\n", 5),
            {"ab", "ab", "ab", "ab", "ab", std::string(30, 'x') + std::string(10, 'y'), "ab", "ab", "ab", "ab", "ab"}, true},
         {"as many lone LF ends as CR LF ones: each LF ends a line", std::string(30, 'x') + "\ny\r\n",
            {std::string(30, 'x'), "y"}, false},
         {"no line end at all", "abc", {"abc"}, false},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         auto const model = Loaded(c.bytes);
         EXPECT_EQ(Lines(*model), c.lines);
         // The sample is still available from the indexer after indexing has ended. It shows which
         // rule was chosen, which the lines alone would not reveal in a case such as "abc".
         EXPECT_EQ(model->Indexer()->Sample().CrLf(), c.crlf);
         // The lines read back in any order are the same (the look-ups' own scans).
         for(std::uint32_t n = static_cast<std::uint32_t>(c.lines.size()); n >= 1; --n)
            EXPECT_EQ(model->GetLine(n), c.lines[n - 1]) << n;
      }
   }

   TEST(TextLineSample, CountsTheLineEndsOfTheFirstLinesAndTheirAverage)
   {
      struct Case
      {
         std::string bytes;
         TLineSample sample;
         std::uint64_t limit;
      };
      // The sample holds the lines seen, their average length with line ends, the CR LF ends and
      // the lone ends. An unfinished last line counts as a line but as neither kind of end. For
      // "a\r\nbcd" that is 6 bytes in 2 lines, average 3, and 1.75 * 3 = 5.25 gives a limit of 5.
      // A tie, as in "x\n\r\n", sets no limit.
      std::vector<Case> const cases = {
         {"ab\r\ncd\r\n", {2, 4, 2, 0}, 7},
         {"ab\ncd\n", {2, 3, 0, 2}, TLineSample::NoLongLines},
         {"ab\rcd\r", {2, 3, 0, 2}, TLineSample::NoLongLines},
         // The last line has no end; only 11 lines count.
         {"a\r\nbcd", {2, 3, 1, 0}, 5},
         {Repeated("a\r\n", 11) + Repeated("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n", 20), {11, 3, 11, 0}, 5},
         {"x\n\r\n", {2, 2, 1, 1}, TLineSample::NoLongLines},
         {"", {0, 0, 0, 0}, TLineSample::NoLongLines},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(testing::PrintToString(c.bytes));
         // The finder gets its bytes only through this reader, so the test needs no file. At the
         // end of the data the reader returns fewer bytes, or none, without setting an error.
         TTextLineFinder finder(
            [&c](std::uint64_t offset, void *out, std::size_t count, int &error) {
               error = 0;
               std::size_t const take = offset < c.bytes.size() ? std::min(count, c.bytes.size() - offset) : 0;
               std::memcpy(out, c.bytes.data() + offset, take);
               return take;
            },
            c.bytes.size(), 16);
         TLineSample const sample = finder.Sample(TTextViewIndexer::SampleLines);
         EXPECT_EQ(sample, c.sample);
         EXPECT_EQ(sample.LongLimit(), c.limit);
      }
   }

   // The lines of a file as a reader splits them by their ends: each LF
   // (an LF after a CR with it), or only CR LF.
   std::vector<std::string> SplitLines(std::string const &bytes, bool crlf_only)
   {
      std::vector<std::string> lines;
      std::size_t at = 0;
      while(at < bytes.size())
      {
         std::size_t const end = bytes.find(crlf_only ? "\r\n" : "\n", at);
         std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
         if(!crlf_only && !line.empty() && line.back() == '\r')
            line.pop_back();
         // The view drops LF bytes held inside a line, so they are removed here too. Only the CR
         // LF split can leave any.
         line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
         lines.push_back(line);
         at = end == std::string::npos ? bytes.size() : end + (crlf_only ? 2 : 1);
      }
      return lines;
   }

   // Logger files whose field-name line is far longer than their data
   // lines, as the loggers write them and as other systems pass them on.
   TEST_F(TextViewTest, LoggerFilesWithALongNameLineShowEveryLine)
   {
      // Thirty names of 45 characters make a names line of well over 1000 bytes, far above the
      // average of the lines around it.
      Datagen::Toa5Options shape;
      shape.fields = 30;
      shape.name_width = 45;
      shape.lines = 200;
      struct Case
      {
         char const *name;
         bool crlf;
         bool varying;
         std::uint64_t lines;
         Datagen::Toa5Flaw flaw;
      };
      std::vector<Case> const cases = {
         {"LF", false, false, 200, Datagen::Toa5Flaw::none},
         {"CR LF", true, false, 200, Datagen::Toa5Flaw::none},
         {"LF, values of many widths", false, true, 200, Datagen::Toa5Flaw::none},
         {"LF, one record", false, false, 1, Datagen::Toa5Flaw::none},
         {"LF, the header alone", false, false, 0, Datagen::Toa5Flaw::header_only},
         {"LF, the last record without its line end", false, false, 50, Datagen::Toa5Flaw::last_line_half},
         {"CR LF, the last record without its line end", true, false, 50, Datagen::Toa5Flaw::last_line_half},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         Datagen::Toa5Options options = shape;
         options.crlf = c.crlf;
         options.varying = c.varying;
         options.lines = c.lines;
         options.flaw = c.flaw;
         // Every case writes to the same path. The model is local to the loop, so it is gone
         // before the next case replaces its file.
         std::string const path = (scratch / "logger.dat").string();
         Datagen::write_toa5(path, options);
         std::string const bytes = testsupport::read_file(path);
         std::vector<std::string> const expected = SplitLines(bytes, false);
         TTextViewModel model;
         model.LoadFile(path);
         Indexed(model);
         // The names line is long by the average: the shape that ran an LF file into one line.
         ASSERT_GT(expected.at(1).size(), 1.75 * model.Indexer()->AverageLineLength());
         EXPECT_EQ(model.GetTotalLines(), expected.size() + 1);
         EXPECT_EQ(Lines(model), expected);
      }
   }

   TEST_F(TextViewTest, ALoneLineFeedInALongLineOfACrLfLoggerFileStaysInIt)
   {
      Datagen::Toa5Options options;
      options.fields = 30;
      options.name_width = 45;
      options.lines = 200;
      options.crlf = true;
      std::string const path = (scratch / "logger.dat").string();
      Datagen::write_toa5(path, options);
      std::string const plain = testsupport::read_file(path);
      // The byte after the first line end, where the names line starts.
      std::size_t const names = plain.find("\r\n") + 2;
      // The line end and the quote in the search text make sure that the time stamp is found at
      // the start of a record. The 2 bytes added below step over the CR LF.
      std::size_t const before_100 = plain.find("\r\n\"" + Datagen::toa5_time_stamp(options, 100));
      ASSERT_NE(before_100, std::string::npos);
      std::size_t const record_100 = before_100 + 2;
      struct Case
      {
         char const *name;
         std::size_t at;
         std::string inserted;
      };
      // The note is 1500 bytes before its LF because that part alone has to exceed the limit,
      // which the long names line in the sample raises. With a shorter note the LF would end the
      // line. The text goes in just before the record's own CR LF, so it becomes a last field.
      std::vector<Case> const cases = {
         // Among the lines sampled: most of them still end in CR LF.
         {"in the names line", names + 1000, "\n"},
         // A record with a long note that holds a line feed.
         {"in a record's note", plain.find("\r\n", record_100),
            ",\"" + std::string(1500, 'n') + "\n" + std::string(20, 'm') + "\""},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         std::string bytes = plain;
         bytes.insert(c.at, c.inserted);
         testsupport::write_file(path, bytes);
         std::vector<std::string> const expected = SplitLines(bytes, true);
         // Four header lines and 200 records. An inserted LF that split a line would make the
         // view's total 206 instead of 205.
         ASSERT_EQ(expected.size(), 204u);
         TTextViewModel model;
         model.LoadFile(path);
         Indexed(model);
         EXPECT_EQ(model.GetTotalLines(), 205u);
         EXPECT_EQ(Lines(model), expected);
      }
   }

   TEST_F(TextViewTest, LinesDecodeUtf8AndReplaceEachStrayByteOnce)
   {
      struct Case
      {
         std::string bytes;
         std::string text;
      };
      // A multi-byte sequence cut short, such as E2 82, gives one replacement character and not
      // one for each byte. A CR after a lone C3 is dropped, and the b behind it survives. Some
      // literals are split because a following b or e would be read as a further hex digit, and
      // the text with a zero byte needs its length given.
      std::vector<Case> const cases = {
         {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
         {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
         {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
         {"a\x80" "b", "a\xEF\xBF\xBD" "b"},
         {"\xFF", "\xEF\xBF\xBD"},
         // A CR inside a line goes, and takes no byte with it.
         {"a\rb\nc", "abc"},
         {"\xC3\r" "b", "\xEF\xBF\xBD" "b"},
         {"\xE2\x82", "\xEF\xBF\xBD"},
         {std::string("a\0b", 3), std::string("a\0b", 3)},
      };
      for(Case const &c: cases)
         EXPECT_EQ(DecodeTextLine(c.bytes), c.text) << testing::PrintToString(c.bytes);

      // The same decoding seen through the model, where line ends have been cut off and lines come
      // from a file.
      auto const model = Loaded("Gr\xC3\xBC\xC3\x9F" "e\r\nstray \x80 byte\r\n\xE2\x82\xAC\r\n");
      EXPECT_EQ(Lines(*model),
         (std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F" "e", "stray \xEF\xBF\xBD byte", "\xE2\x82\xAC"}));
   }

   // Lines of every length up to 300 bytes and a few of more than 64 KiB:
   // many checkpoints among the runs; every line reads back whole, in any order.
   TEST_F(TextViewTest, VaryingLinesKeepTheBudgetAndReadBackWhole)
   {
      std::vector<std::string> lines;
      std::string bytes;
      // A fixed seed gives the same lengths on every run, so a failure can be repeated.
      std::uint32_t seed = 7;
      for(int i = 0; i < 5000; ++i)
      {
         seed = seed * 1103515245u + 12345u;
         std::size_t length = (seed >> 16) % 300;
         // The three long lines lie near the start, in the middle and at the very end, with 70010,
         // 72500 and 74999 bytes. With blocks of 4096 bytes each of them spans more than 17
         // blocks.
         if(i == 10 || i == 2500 || i == 4999)
            length = 70000 + i;
         std::string line;
         for(std::size_t k = 0; k < length; ++k)
            line += static_cast<char>('a' + (k + i) % 26);
         lines.push_back(line);
         bytes += line + (i % 3 == 0 ? "\r\n" : "\r");
      }
      std::string const path = Made(bytes);
      for(std::size_t block: {std::size_t(TTextLineFinder::DefaultBlock), std::size_t(4096)})
      {
         SCOPED_TRACE(block);
         TTextViewModel model;
         // The maker has to be set before LoadFile, which is what starts the indexer. Here it only
         // passes on the block size.
         model.SetIndexerMaker([block](std::shared_ptr<TIndexInfo> info, std::string const &name,
                                  platform::WindowHandle owner) {
            return std::make_unique<TTextViewIndexer>(std::move(info), name, owner, block);
         });
         model.LoadFile(path);
         Indexed(model);
         ASSERT_EQ(model.GetTotalLines(), lines.size() + 1);
         EXPECT_EQ(Lines(model), lines);
         for(std::size_t n = lines.size(); n > 7; n -= 7)
            ASSERT_EQ(model.GetLine(static_cast<std::uint32_t>(n)), lines[n - 1]) << n;
         bool cut = false;
         EXPECT_EQ(model.GetLine(2500 + 1, 100, cut), lines[2500].substr(0, 100));
         EXPECT_TRUE(cut);
         EXPECT_EQ(model.GetLine(2, 100000, cut), lines[1]);
         EXPECT_FALSE(cut);

         // At most 4 runs in a block of 1000 lines, or one checkpoint.
         std::vector<RunRecord> const runs = RunsOf(*model.IndexInfo());
         std::vector<int> per_block(5, 0);
         int checkpoints = 0;
         for(RunRecord const &run: runs)
         {
            // Lines count from 1, so 1 to 1000 fall into block 0 and 1001 starts block 1. The 5000
            // lines fill exactly the five counters.
            ++per_block[static_cast<std::size_t>((run.first - 1) / 1000)];
            if(run.irregular)
            {
               ++checkpoints;
               EXPECT_EQ((run.first - 1) % 1000, 0) << run.first;
            }
         }
         for(int count: per_block)
            EXPECT_LE(count, 4);
         EXPECT_GT(checkpoints, 0);
      }
   }

   // Fails every read from an offset on, as a disk would.
   class FailingIndexer: public TTextViewIndexer
   {
   public:
      FailingIndexer(std::shared_ptr<TIndexInfo> info, std::string const &name, platform::WindowHandle owner,
         std::uint64_t from_):
         TTextViewIndexer(std::move(info), name, owner, 4096),
         from(from_)
      {
      }

   protected:
      std::size_t Read(TFileStream const &stream, std::uint64_t offset, void *buffer, std::size_t count,
         int &error) override
      {
         // Only the start of the read is compared, so one that begins below the limit succeeds
         // even if it reaches past it. With blocks of 4096 bytes and a limit of 4096, the first
         // block arrives whole and the second fails.
         if(offset >= from)
         {
            error = EIO;
            return 0;
         }
         return TTextViewIndexer::Read(stream, offset, buffer, count, error);
      }

   private:
      std::uint64_t const from;
   };

   TEST_F(TextViewTest, AReadErrorKeepsTheLinesCountedAndSaysWhy)
   {
      std::string bytes;
      for(int i = 0; i < 100; ++i)
         bytes += std::string(78, 'x') + "\r\n";
      TTextViewModel model;
      model.SetIndexerMaker(
         [](std::shared_ptr<TIndexInfo> info, std::string const &name, platform::WindowHandle owner) {
            return std::make_unique<FailingIndexer>(std::move(info), name, owner, 4096);
         });
      model.LoadFile(Made(bytes, "failing.txt"));
      Indexed(model);
      // The 51 lines wholly in the first 4096 bytes.
      EXPECT_EQ(model.GetTotalLines(), 52u);
      EXPECT_EQ(model.GetLine(51), std::string(78, 'x'));
      EXPECT_EQ(model.Indexer()->StopReason(), "Input/output error");
      EXPECT_EQ(model.ProgressText(), "Indexing failing.txt stopped: Input/output error");
   }

   TEST_F(TextViewTest, AFileTheIndexerCannotOpenShowsNoLinesAndSaysWhy)
   {
      TTextViewModel model;
      std::string const path = Made("one\r\ntwo\r\n", "gone.txt");
      // The maker runs within LoadFile, after the view has opened the file itself. LoadFile
      // therefore succeeds, and the failure shows up only in the progress text and the total of 0.
      model.SetIndexerMaker([&path](std::shared_ptr<TIndexInfo> info, std::string const &,
                               platform::WindowHandle owner) {
         // Removed between the view's open and the indexer's.
         std::filesystem::remove(path);
         return std::make_unique<TTextViewIndexer>(std::move(info), path, owner);
      });
      model.LoadFile(path);
      Indexed(model);
      EXPECT_EQ(model.GetTotalLines(), 0u);
      EXPECT_EQ(model.ProgressText(),
         "Indexing gone.txt stopped: Cannot open file \"" + path + "\". No such file or directory");
      // The view's own open fails as EFOpenError and keeps no file.
      TTextViewModel other;
      EXPECT_THROW(other.LoadFile(path), EFOpenError);
      EXPECT_FALSE(other.HasFile());
      EXPECT_EQ(other.GetFilename(), "");
   }

   // Stops in the read of its second block until it is asked to end (or let
   // go), then reads on.
   class PausingIndexer: public TTextViewIndexer
   {
   public:
      PausingIndexer(std::shared_ptr<TIndexInfo> info, std::string const &name, platform::WindowHandle owner,
         std::uint64_t pause_at_, TEvent &reached_, std::atomic<bool> *go_ = nullptr):
         TTextViewIndexer(std::move(info), name, owner),
         pause_at(pause_at_), reached(reached_), go(go_)
      {
      }

   protected:
      std::size_t Read(TFileStream const &stream, std::uint64_t offset, void *buffer, std::size_t count,
         int &error) override
      {
         if(offset >= pause_at && !paused)
         {
            // Set before the wait so that later reads pass straight through; only the first read
            // at or beyond the offset stops.
            paused = true;
            reached.SetEvent();
            // Checking Terminated() is what allows a model to be closed or reloaded during the
            // pause. Without a go flag that is the only way out, and a test that neither ends the
            // indexer nor lets it go would hang.
            while(!Terminated() && !(go != nullptr && go->load()))
               std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         return TTextViewIndexer::Read(stream, offset, buffer, count, error);
      }

   private:
      std::uint64_t const pause_at;
      TEvent &reached;
      std::atomic<bool> *const go;
      bool paused = false;
   };

   std::string EqualLines(std::int32_t count, char fill)
   {
      std::string bytes;
      for(std::int32_t i = 0; i < count; ++i)
         bytes += std::string(78, fill) + "\r\n";
      return bytes;
   }

   TEST_F(TextViewTest, ClosingWhileIndexingEndsTheThreadAtItsNextLine)
   {
      // 40000 lines of 80 bytes are 3200000 bytes, so a good part of the file is still unread when
      // the indexer stops at 1 MiB.
      std::string const path = Made(EqualLines(40000, 'q'), "big.txt");
      TEvent reached;
      auto model = std::make_unique<TTextViewModel>();
      model->SetIndexerMaker(
         [&reached](std::shared_ptr<TIndexInfo> info, std::string const &name, platform::WindowHandle owner) {
            return std::make_unique<PausingIndexer>(std::move(info), name, owner, 1 << 20, reached);
         });
      model->LoadFile(path);
      ASSERT_EQ(reached.WaitFor(60000), TWaitResult::wrSignaled);
      // Its first lines show already, and the status says how far it is.
      std::int32_t const first_block = (1 << 20) / 80;
      // While indexing runs the total is the plain number of lines counted, 1048576 / 80 = 13107,
      // without the extra one that a finished index adds.
      EXPECT_EQ(model->GetTotalLines(), static_cast<std::uint32_t>(first_block));
      EXPECT_EQ(model->GetLine(1), std::string(78, 'q'));
      EXPECT_TRUE(model->Indexing());
      EXPECT_EQ(model->ProgressText(), "Indexing big.txt: " + std::to_string(first_block) + " lines");

      // Shares ownership of the index, so its final total can still be read after the model is
      // gone.
      std::shared_ptr<TIndexInfo> const info = model->IndexInfo();
      model.reset();
      // The line that crossed into the second block was not counted.
      EXPECT_EQ(info->TotalLines(), first_block + 1);
   }

   TEST_F(TextViewTest, ReloadWhileIndexingNeverShowsAStaleTotal)
   {
      std::string const path = Made(EqualLines(40000, 'o'), "reload.txt");
      TEvent first_reached, second_reached;
      std::atomic<bool> second_go{false};
      int made = 0;
      TTextViewModel model;
      model.SetIndexerMaker([&](std::shared_ptr<TIndexInfo> info, std::string const &name,
                               platform::WindowHandle owner) -> std::unique_ptr<TTextViewIndexer> {
         if(made++ == 0)
            return std::make_unique<PausingIndexer>(std::move(info), name, owner, 1 << 20, first_reached);
         // The new one waits before its first read, so it has reported nothing.
         return std::make_unique<PausingIndexer>(std::move(info), name, owner, 0, second_reached, &second_go);
      });
      std::vector<std::uint32_t> shown;
      // Records the total that the model shows at each notification, which is what a view would
      // paint at that moment.
      model.OnLinesCounted = [&] { shown.push_back(model.GetTotalLines()); };
      model.LoadFile(path);
      ASSERT_EQ(first_reached.WaitFor(60000), TWaitResult::wrSignaled);
      std::uint32_t const before = model.GetTotalLines();
      ASSERT_GT(before, 0u);

      // The file changes while the first indexer is paused. From here on a total based on the old
      // 40000 lines would be stale.
      testsupport::write_file(path, EqualLines(300, 'n'));
      // The first indexer's report of its first block still waits to be taken.
      model.Reload();
      ASSERT_EQ(second_reached.WaitFor(60000), TWaitResult::wrSignaled);
      // Clears what was recorded so far, so that anything added by the next dispatch can come only
      // from the first indexer's waiting report. The model has to drop that report, and it keeps
      // the former total until the new indexer has counted something.
      shown.clear();
      platform::MessageLoop::current()->dispatch_pending();
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(model.GetTotalLines(), before);

      second_go = true;
      Indexed(model);
      ASSERT_FALSE(shown.empty());
      // The new file has 300 lines, so 301 is the only total that may reach a view, both during
      // indexing and after it.
      for(std::uint32_t total: shown)
         EXPECT_EQ(total, 301u);
      EXPECT_EQ(model.GetLine(1), std::string(78, 'n'));
      EXPECT_EQ(model.GetLine(301), "");
   }

   TEST_F(TextViewTest, ReloadReadsTheLinesTheFileGrewBy)
   {
      std::string const path = Made("one\r\ntwo\r\n", "grows.txt");
      TTextViewModel model;
      model.LoadFile(path);
      Indexed(model);
      ASSERT_EQ(model.GetTotalLines(), 3u);
      testsupport::write_file(path, "one\r\ntwo\r\nthree\r\nfour\r\n");
      model.Reload();
      Indexed(model);
      EXPECT_EQ(Lines(model), (std::vector<std::string>{"one", "two", "three", "four"}));
      // Not in the text mode: nothing.
      model.SetViewMode(vmHex);
      // Outside the text mode a reload starts no indexer, so the check can follow at once without
      // pumping messages.
      model.Reload();
      EXPECT_FALSE(model.Indexing());
   }

   // The views' scroll bar: its last position shows a page that ends with
   // the last line, never blank rows after it.
   TEST(LineScroll, TheLastPositionShowsAPageEndingWithTheLastLine)
   {
      struct Case
      {
         std::uint64_t last, page;
         std::uint64_t max;
      };
      // The highest position is last - page + 1 and at least 1: 200 lines with 30 a page give 200
      // - 30 + 1 = 171. A page of 0 counts as one line. In the last case the sum last + 1 would
      // wrap to 0, so the order of the arithmetic matters.
      std::vector<Case> const cases = {
         {200, 30, 171}, {30, 30, 1}, {31, 30, 2}, {2, 30, 1}, {0, 30, 1}, {5, 1, 5}, {5, 0, 5},
         {UINT64_MAX, 10, UINT64_MAX - 9},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(testing::Message() << c.last << " lines, " << c.page << " a page");
         TLineScroll scroll;
         scroll.SetPage(c.page);
         scroll.SetLast(c.last);
         EXPECT_EQ(scroll.Max(), c.max);
         scroll.SetPosition(UINT64_MAX);
         EXPECT_EQ(scroll.Position(), c.max);
         // At the highest position a step down changes nothing, and false reports that.
         EXPECT_FALSE(scroll.MoveBy(1));
         scroll.MoveBy(-1000);
         EXPECT_EQ(scroll.Position(), c.max > 1001 ? c.max - 1000 : 1u);
         scroll.SetPosition(0);
         EXPECT_EQ(scroll.Position(), 1u);
      }
      // At the end, a taller page keeps the last line last; more lines leave the position.
      TLineScroll scroll;
      scroll.SetPage(30);
      scroll.SetLast(200);
      scroll.SetPosition(scroll.Max());
      scroll.SetPage(40);
      // The highest position falls to 200 - 40 + 1 = 161 and pulls the position down from 171.
      // More lines raise the limit but do not move the position, while a shrink to 100 lines
      // forces it to 100 - 40 + 1 = 61.
      EXPECT_EQ(scroll.Position(), 161u);
      scroll.SetLast(1000);
      EXPECT_EQ(scroll.Position(), 161u);
      scroll.SetLast(100);
      EXPECT_EQ(scroll.Position(), 61u);
   }

   TEST(TextLineFinder, FindsEndsAcrossBlocksAndSaysWhyAReadFailed)
   {
      std::string const bytes = std::string(10, 'a') + "\r\n" + std::string(5, 'b') + "\n" + "cc\r" + "d";
      auto reader = [&bytes](std::uint64_t offset, void *out, std::size_t count, int &error) {
         error = 0;
         std::size_t const take = offset < bytes.size() ? std::min(count, bytes.size() - offset) : 0;
         std::memcpy(out, bytes.data() + offset, take);
         return take;
      };
      // Blocks of 16 bytes: the CR LF pair of the first line lies across one's end.
      TTextLineFinder finder(reader, bytes.size(), 4);
      std::vector<std::uint64_t> ends;
      for(std::uint64_t at = 0; at < bytes.size();)
         ends.push_back(at = finder.LineEnd(at, 100));
      // An end is the offset just after the line's last byte, so it is also the start of the next
      // line. The first line takes 10 + 2 bytes, the second 5 + 1, the third 2 + 1, and the final
      // "d" ends with the data at 22.
      EXPECT_EQ(ends, (std::vector<std::uint64_t>{12, 18, 21, 22}));
      // Long from 3 bytes on: the LF of the second line no longer ends it.
      ends.clear();
      // With a limit of 3 the 6 bytes of the second line are long, so it runs past its LF at 17 to
      // the CR at 20 and ends at 21. The first line is long as well, but its first LF belongs to
      // its CR, so its end stays at 12.
      for(std::uint64_t at = 0; at < bytes.size();)
         ends.push_back(at = finder.LineEnd(at, 3));
      EXPECT_EQ(ends, (std::vector<std::uint64_t>{12, 21, 22}));

      // The reader's error code has to come out as an exception that carries both the code and the
      // system's text for it.
      TTextLineFinder failing(
         [](std::uint64_t, void *, std::size_t, int &error) {
            error = EACCES;
            return std::size_t(0);
         },
         100);
      try
      {
         failing.ShortEnd(0);
         ADD_FAILURE() << "no error";
      }
      catch(EInOutError const &e)
      {
         EXPECT_STREQ(e.what(), "Permission denied");
         EXPECT_EQ(e.ErrorCode(), EACCES);
      }
      // A read that returns too few bytes without an error code, as when a file shrinks after its
      // size was taken, must throw as well and not pass for the end of a line.
      TTextLineFinder shrunk(
         [](std::uint64_t, void *, std::size_t, int &error) {
            error = 0;
            return std::size_t(3);
         },
         100);
      EXPECT_THROW(shrunk.ShortEnd(0), EInOutError);
   }

   // The walk finds its ends a mask at a time, LineEnd a line at a time:
   // both must give the same lines, whatever the blocks and the source.
   TEST(TextLineFinder, TheWalkAndLineEndAgreeOnAnyBytes)
   {
      std::uint32_t seed = 12345;
      auto next = [&seed] {
         seed = seed * 1103515245u + 12345u;
         return seed >> 16;
      };
      for(int round = 0; round < 60; ++round)
      {
         std::string bytes;
         std::size_t const length = next() % 700;
         for(std::size_t i = 0; i < length; ++i)
         {
            // About one byte in five is a line end, so lone ends, pairs and empty lines turn up
            // often, and with blocks of 16 bytes some fall across block borders. The other bytes
            // are the letters c to j.
            std::uint32_t const r = next() % 10;
            bytes += r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>('a' + r);
         }
         auto reader = [&bytes](std::uint64_t offset, void *out, std::size_t count, int &error) {
            error = 0;
            std::size_t const take = offset < bytes.size() ? std::min(count, bytes.size() - offset) : 0;
            std::memcpy(out, bytes.data() + offset, take);
            return take;
         };
         // The limits run from 1, where almost every line is long, to UINT64_MAX, where none is.
         // Each is combined with blocks far smaller and larger than the data, which has at most
         // 699 bytes.
         for(std::size_t block: {std::size_t(16), std::size_t(64), std::size_t(100), std::size_t(4096)})
            for(std::uint64_t limit: {std::uint64_t(1), std::uint64_t(5), std::uint64_t(40), UINT64_MAX})
            {
               SCOPED_TRACE(testing::Message() << "round " << round << " block " << block << " limit " << limit);
               std::vector<std::uint64_t> one_by_one;
               TTextLineFinder lines(reader, bytes.size(), block);
               for(std::uint64_t at = 0; at < bytes.size();)
                  one_by_one.push_back(at = lines.LineEnd(at, limit));
               for(bool ahead: {false, true})
               {
                  // The two sources hand blocks over in different ways, one reading ahead and one
                  // copying on request, and the lines must not depend on which is used.
                  TTextLineFinder walker(ahead ? std::make_unique<TBlockReadAhead>(reader, bytes.size(), block)
                                               : TTextLineFinder::CopySource(reader),
                     bytes.size(), block);
                  std::vector<std::uint64_t> walked;
                  std::uint64_t expected_start = 0;
                  // Each start must equal the end before it, so no byte is skipped or visited
                  // twice. Returning true tells the walk to go on.
                  walker.Walk(0, limit, [&](std::uint64_t start, std::uint64_t end) {
                     EXPECT_EQ(start, expected_start);
                     expected_start = end;
                     walked.push_back(end);
                     return true;
                  });
                  ASSERT_EQ(walked, one_by_one) << (ahead ? "read ahead" : "copied");
               }
            }
      }
   }

   TEST(TextLineFinder, ReadAheadHandsOutAnyOffsetAndItsErrors)
   {
      std::string const bytes = "0123456789abcdefghijklmnopqrstuvwxyz";
      std::atomic<int> reads{0};
      auto reader = [&](std::uint64_t offset, void *out, std::size_t count, int &error) {
         ++reads;
         // Only the start offset decides, so a block that starts at 25 still arrives whole
         // although it reaches past 30.
         error = offset >= 30 ? EIO : 0;
         if(error != 0)
            return std::size_t(0);
         std::size_t const take = std::min(count, bytes.size() - offset);
         std::memcpy(out, bytes.data() + offset, take);
         return take;
      };
      TBlockReadAhead ahead(reader, bytes.size(), 10);
      std::uint8_t const *data = nullptr;
      int error = 0;
      // Fetch sets data to point at the bytes instead of filling a buffer of the caller's. Its
      // result is the number of bytes available there.
      ASSERT_EQ(ahead.Fetch(0, 10, data, error), 10u);
      EXPECT_EQ(std::string(reinterpret_cast<char const *>(data), 10), "0123456789");
      // The next block was read meanwhile.
      ASSERT_EQ(ahead.Fetch(10, 10, data, error), 10u);
      EXPECT_EQ(std::string(reinterpret_cast<char const *>(data), 10), "abcdefghij");
      // Another offset is read at once.
      ASSERT_EQ(ahead.Fetch(5, 10, data, error), 10u);
      EXPECT_EQ(std::string(reinterpret_cast<char const *>(data), 10), "56789abcde");
      EXPECT_EQ(error, 0);
      ASSERT_EQ(ahead.Fetch(15, 10, data, error), 10u);
      // Bytes 25 to 34 start with "pqrst". The block after them, at 35, cannot be read, but that
      // error must not show here; it is reported only when offset 35 itself is asked for.
      EXPECT_EQ(ahead.Fetch(25, 10, data, error), 10u);
      EXPECT_EQ(error, 0);
      EXPECT_EQ(std::string(reinterpret_cast<char const *>(data), 5), "pqrst");
      EXPECT_EQ(ahead.Fetch(35, 1, data, error), 0u);
      EXPECT_EQ(error, EIO);
   }
}

#include <unistd.h>

namespace
{
   // A line of 256 MiB (a hole in a sparse file, which costs no disk) shows
   // and prints its first bytes: they are all that is read of it, and all
   // that is held.
   TEST_F(TextViewTest, AGiantLineIsReadNoFurtherThanItShows)
   {
      std::string const path = Made("first\r\n");
      // The first line with its end takes 7 bytes, and the file is extended to 7 + 2^28, so the
      // second line consists of 268435456 zero bytes without a line end.
      ASSERT_EQ(::truncate(path.c_str(), (off_t(1) << 28) + 7), 0);
      TTextViewModel model;
      model.SetIndexOnCallingThread(true);
      model.LoadFile(path);
      Indexed(model);
      ASSERT_EQ(model.GetTotalLines(), 3u);
      EXPECT_EQ(model.ShownLine(1), "first");
      std::uint64_t const before = model.BytesRead();
      std::string const shown = model.ShownLine(2);
      // The cut line ends in an ellipsis, a single character that takes 3 bytes in UTF-8.
      EXPECT_EQ(shown.size(), TTextViewModel::ShownLineBytes + 3);
      EXPECT_TRUE(shown == std::string(TTextViewModel::ShownLineBytes, '\0') + "\xE2\x80\xA6");
      // The factor of 4 leaves room for reading in whole blocks, yet it stays far below the length
      // of the line.
      EXPECT_LT(model.BytesRead() - before, 4 * TTextViewModel::ShownLineBytes);
   }
}
