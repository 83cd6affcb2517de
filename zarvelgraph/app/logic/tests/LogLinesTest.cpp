/*
 * Checks the program's log as data: time stamps, the row limit, the queue of a paused log, the
 * hint to resize, and the saved text. Lines enter through add_at with a fixed time, and its answer
 * tells whether a line was shown, shown after a clear, or queued. Pausing sends new lines to the
 * queue, and ending the pause moves them to the rows.
 */
#include "zarvelgraph/app/logic/LogLines.h"
#include <gtest/gtest.h>
#include <sstream>

using ZarvelGraph::LogLines;
using Added = LogLines::Added;

namespace
{
   Qel::LgrDate at(int second, int millisecond = 0)
   {
      // The last argument is in nanoseconds, so 95 milliseconds are passed as 95000000.
      return Qel::LgrDate(2026, 12, 15, 14, 3, second, static_cast<std::uint32_t>(millisecond) * 1000000u);
   }

   void add_many(LogLines &log, std::size_t count)
   {
      for(std::size_t i = 0; i < count; ++i)
         log.add_at(at(0), ("line " + std::to_string(i)).c_str());
   }
}

TEST(LogLines, TimeStampsCarryMilliseconds)
{
   EXPECT_EQ(Qel::StrAsc("14:03:27.095"), LogLines::time_stamp_of(at(27, 95)));
   LogLines log;
   auto const added = log.add_at(at(1, 2), "x");
   EXPECT_EQ(Qel::StrAsc("14:03:01.002"), added.time_stamp);
   EXPECT_EQ(Added::shown, added.how);
}

// The limit is tested before a line is added, so the rows may reach max_lines + 1. The next line
// finds them over the limit, empties them and stands alone.
TEST(LogLines, TheLineAfterTheLimitEmptiesTheRowsFirst)
{
   LogLines log;
   add_many(log, LogLines::max_lines + 1);
   EXPECT_EQ(LogLines::max_lines + 1, log.rows().size());
   auto const added = log.add_at(at(0), "after");
   EXPECT_EQ(Added::shown_after_clear, added.how);
   ASSERT_EQ(1u, log.rows().size());
   EXPECT_EQ(Qel::StrAsc("after"), log.rows()[0].message);
}

TEST(LogLines, APausedLogQueuesTheLastLinesAndShowsThemInOrder)
{
   LogLines log;
   add_many(log, LogLines::max_lines + 1);
   log.set_paused(true);
   EXPECT_EQ(Added::queued, log.add_at(at(0), "first held").how);
   // Together with the line already held this makes one more than the queue takes, so "first held"
   // is dropped.
   add_many(log, LogLines::max_lines);
   EXPECT_EQ(LogLines::max_lines, log.queued().size());
   EXPECT_EQ(Qel::StrAsc("line 0"), log.queued().front().message) << "the oldest went";
   EXPECT_EQ(LogLines::max_lines, log.set_paused(false));
   // With max_lines at 5000, the 5001 rows shown before and the 5000 released make 10001.
   EXPECT_EQ(2 * LogLines::max_lines + 1, log.rows().size()) << "releasing makes no limit check";
   EXPECT_EQ(Qel::StrAsc("line 4999"), log.rows().back().message);
   EXPECT_TRUE(log.queued().empty());

   log.set_paused(true);
   log.add_at(at(0), "held");
   // Clearing empties the queue as well as the rows, so ending the pause releases nothing.
   log.clear();
   EXPECT_EQ(0u, log.set_paused(false));
   EXPECT_TRUE(log.rows().empty());
   EXPECT_EQ(0u, log.longest_message());
}

// Length is counted in characters, not bytes. "a\nb" is no longer than "abc" but asks for a resize
// because it has a line break.
TEST(LogLines, ResizingOnlyForLongerOrSeveralLineMessages)
{
   LogLines log;
   EXPECT_TRUE(log.add_at(at(0), "abc").resize);
   EXPECT_FALSE(log.add_at(at(0), "xyz").resize);
   EXPECT_FALSE(log.add_at(at(0), "\xc3\xa9\xc3\xa9\xc3\xa9").resize) << "three characters, six bytes";
   EXPECT_TRUE(log.add_at(at(0), "a\nb").resize);
   EXPECT_TRUE(log.add_at(at(0), "abcd").resize);
   EXPECT_EQ(4u, log.longest_message());
}

TEST(LogLines, SavedTextIsOneQuotedPairARow)
{
   LogLines log;
   std::ostringstream empty;
   log.write(empty);
   EXPECT_EQ("", empty.str());
   log.add_at(at(1), "link \"deleted\"");
   log.add_at(at(2), "two\nlines");
   std::ostringstream out;
   log.write(out);
   EXPECT_EQ("\"14:03:01.000\",\"link \"deleted\"\"\n\"14:03:02.000\",\"two\nlines\"\n", out.str());
}
