#include "settings/panel/logic/CharFilter.h"
#include "settings/panel/logic/LinkTarget.h"

#include <gtest/gtest.h>

TEST(CharFilter, ModesAndTheKeysThatAlwaysPass)
{
   CharFilter filter;
   EXPECT_TRUE(filter.accepts('x')) << "an empty filter takes everything";
   filter.add_chars('0', '9');
   EXPECT_FALSE(filter.accepts('5')) << "exclude mode refuses the listed";
   EXPECT_TRUE(filter.accepts('x'));
   filter.set_exclude_mode(false);
   filter.add_chars('.', '.');
   EXPECT_TRUE(filter.accepts('5'));
   EXPECT_TRUE(filter.accepts('.'));
   EXPECT_FALSE(filter.accepts('a'));
   for(int key: {8, 127, 312, 313, 314, 316})
      EXPECT_TRUE(filter.passes_key(key, false)) << key;
   EXPECT_FALSE(filter.passes_key('a', false));
   EXPECT_TRUE(filter.passes_key('a', true)) << "with Ctrl or Alt";
   EXPECT_EQ(filter.accepted_of(U"1a.2b"), U"1.2");
   filter.add_chars(9, 3);
   EXPECT_FALSE(filter.accepts(5)) << "an empty range adds nothing";
}

TEST(LinkTarget, AnchorsWebAndLocalFiles)
{
   struct Case
   {
      char const *address;
      char const *folder;
      LinkTarget::kind_type kind;
      char const *where;
   };
   Case const cases[] = {
      {"#a", "/doc", LinkTarget::in_window, "#a"},
      {"?q=1", "/doc", LinkTarget::in_window, "?q=1"},
      {"see https://example.org/x", "/doc", LinkTarget::browser, "see https://example.org/x"},
      {"http://example.org", "", LinkTarget::browser, "http://example.org"},
      {"MailTo:ops@example.org", "/doc", LinkTarget::browser, "MailTo:ops@example.org"},
      {"mailto.html", "/doc", LinkTarget::local_file, "/doc/mailto.html"},
      {"help/a.html", "/doc", LinkTarget::local_file, "/doc/help/a.html"},
      {"help/a.html", "/doc/", LinkTarget::local_file, "/doc/help/a.html"},
      {"help/a.html", "", LinkTarget::local_file, "/help/a.html"},
      {"", "/doc", LinkTarget::local_file, "/doc/"},
   };
   for(Case const &c: cases)
   {
      LinkTarget const target = link_target(c.address, c.folder);
      EXPECT_EQ(target.kind, c.kind) << c.address;
      EXPECT_EQ(target.where, c.where) << c.address;
   }
}
