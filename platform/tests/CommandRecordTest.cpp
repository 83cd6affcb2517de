/*
 * Checks that enabled_commands evaluates a table of records against a Document and that
 * find_command looks them up by id. The two rules read only the Document passed in and bump the
 * shared rule_calls, which is how the test sees how often they run.
 */
#include "platform/CommandRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   using platform::CommandEnabled;
   using platform::CommandRecord;

   struct Document
   {
      int open = 0;
      bool selection = false;
   };

   // Shared by both rules and reset before each case; a new rule must bump it too, or the count of
   // calls below falls short.
   int rule_calls = 0;

   bool any_open(Document const &d)
   {
      ++rule_calls;
      return d.open > 0;
   }

   bool has_selection(Document const &d)
   {
      ++rule_calls;
      return d.selection;
   }

   // Copy's item and its button are two records with rules of their own.
   std::vector<CommandRecord<Document>> const records = {
      {.id = 1, .caption = {"", "&Open"}},
      {.id = 2, .caption = {"", "&Copy"}, .enabled = has_selection},
      {.id = 3, .hint = {"", "Copy"}, .tool = 0, .enabled = any_open},
      {.id = 4, .caption = {"", "&Close"}, .enabled = any_open},
   };

   TEST(CommandRecordTest, EachRuleRunsOnceAndRecordsWithoutARuleAreLeftAsTheyAre)
   {
      struct
      {
         char const *name;
         Document state;
         // Id 1 has no rule and so is missing from each expected list; the others come in the
         // order of the table.
         std::vector<CommandEnabled> expected;
      } const cases[] = {
         {"nothing open", {}, {{2, false}, {3, false}, {4, false}}},
         {"a file, no selection", {1, false}, {{2, false}, {3, true}, {4, true}}},
         {"a selection", {2, true}, {{2, true}, {3, true}, {4, true}}},
         // The rules read the state as it is: a stale selection without a
         // file enables the item, not the button.
         {"selection without file", {0, true}, {{2, true}, {3, false}, {4, false}}},
      };
      for(auto const &c: cases)
      {
         SCOPED_TRACE(c.name);
         rule_calls = 0;
         EXPECT_EQ(platform::enabled_commands<Document>(records, c.state), c.expected);
         // Three calls for two functions: ids 3 and 4 share any_open, which runs once for each
         // record.
         EXPECT_EQ(rule_calls, 3);
      }
   }

   TEST(CommandRecordTest, FindCommandByIdOrNone)
   {
      ASSERT_NE(platform::find_command(records, 3), nullptr);
      EXPECT_EQ(platform::find_command(records, 3)->hint.english, "Copy");
      EXPECT_EQ(platform::find_command(records, 1)->caption.english, "&Open");
      // An unknown id and an empty table both give null, so callers must test the result before
      // using it.
      EXPECT_EQ(platform::find_command(records, 5), nullptr);
      EXPECT_EQ(platform::find_command(std::vector<CommandRecord<Document>>{}, 1), nullptr);
   }
}
