/*
 * Checks that format_positional fills numbered placeholders such as %1% in a single pass and
 * leaves whatever it cannot fill unchanged, and that placeholders_of lists the numbers used.
 */
#include "core/PositionalFormat.h"

#include <gtest/gtest.h>

TEST(PositionalFormat, FillsPlaceholdersInOnePass)
{
   struct { char const *text; char const *expected; } const cases[] = {
      { "the file is larger than %1% bytes", "the file is larger than 42 bytes" },
      { "%2% before %1%", "b before a" },
      { "%1%%1%", "aa" },
      { "%3% has no argument", "%3% has no argument" },
      { "100%% and %0% and %x%", "100%% and %0% and %x%" },
      { "trailing %1", "trailing %1" },
   };
   for(auto const &c: cases)
   {
      // The first case needs 42 as its argument; the others share the short a.
      char const *arg = std::string(c.text).find("larger") != std::string::npos ? "42" : "a";
      EXPECT_STREQ(Qel::format_positional(c.text, { arg, "b" }).c_str(), c.expected) << c.text;
   }
   // An argument that holds a placeholder is not filled again.
   EXPECT_STREQ(Qel::format_positional("%1% and %2%", { "%2%", "x" }).c_str(), "%2% and x");
}

TEST(PositionalFormat, ListsPlaceholders)
{
   // Number 1 occurs twice but is listed once.
   EXPECT_EQ(Qel::placeholders_of("%1% of %3%, %1%"), (std::set<std::uint32_t>{ 1, 3 }));
   EXPECT_TRUE(Qel::placeholders_of("100% sure, %% and %0%").empty());
}
