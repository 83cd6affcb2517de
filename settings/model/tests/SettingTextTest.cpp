/*
 * Checks how a Setting is turned into text and read back. Formatting has a plain form, which
 * input_text accepts again, and a display form with different level separators. Input walks the
 * components of a level, matching prefix, value and postfix, and starts further levels up to the
 * repeat count. Where input throws, the earlier values stay; some unreadable texts empty the
 * setting without an exception instead.
 */
#include "settings/model/Setting.h"

#include "settings/model/tests/ModelSupport.h"

#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace model_support;
using testsupport::what_of;

namespace
{
   std::string const pair_xml =
      "<setting name=\"Pair\" id=\"1\" repeat-count=\"3\"><int4 name=\"a\"/><int4 name=\"b\"/></setting>";

   // One component a level makes the setting a plain list, where the separators between levels
   // show up on their own.
   std::string repeated_xml(int repeat_count)
   {
      return "<setting name=\"List\" id=\"2\" repeat-count=\"" + std::to_string(repeat_count) +
         "\"><int4 name=\"v\"/></setting>";
   }
}

TEST(SettingText, FormatSeparatesComponentsAndLevels)
{
   Setting pair(setting_desc(pair_xml));
   pair.input_text("1\n 2\n 3\n 4\n", false);
   EXPECT_EQ(levels_of(pair), "1,2|3,4");
   // In this two-component setting a newline follows each value and a space comes before the next.
   // Only the separator between levels depends on the flag: a space in the plain form, a newline
   // in the display form, which gives the blank line below.
   EXPECT_EQ(format(pair, false), "1\n 2\n 3\n 4\n");
   EXPECT_EQ(format(pair, true), "1\n 2\n\n3\n 4\n");

   Setting list(setting_desc(repeated_xml(3)));
   list.input_text("1 2 3", false);
   // With a single component no newline follows the value, so the level separator stands alone: a
   // space, or a newline for display.
   EXPECT_EQ(format(list, false), "1 2 3");
   EXPECT_EQ(format(list, true), "1\n2\n3");

   Setting single(setting_desc("<setting id=\"3\"><int4 name=\"v\"/></setting>"));
   single.input_text("17", false);
   EXPECT_EQ(format(single, false), "17");
}

// Digits must come out ungrouped even on a stream that groups thousands, or the text could not be
// read back. The caller's locale must still be in force afterwards, which the final 1.000 shows.
TEST(SettingText, FormatLeavesTheStreamsLocale)
{
   Setting list(setting_desc(repeated_xml(3)));
   list.input_text("1000 2000", false);
   std::ostringstream out;
   struct grouping: std::numpunct<char>
   {
      char do_thousands_sep() const override { return '.'; }
      // The character's value 3, not the digit, is the group size.
      std::string do_grouping() const override { return "\3"; }
   };
   // The locale owns the facet and deletes it, so there is no matching delete here.
   std::locale const grouped(std::locale::classic(), new grouping);
   out.imbue(grouped);
   list.format(out, false);
   EXPECT_EQ(out.str(), "1000 2000");
   out.str("");
   out << 1000;
   EXPECT_EQ(out.str(), "1.000");
}

TEST(SettingText, PlainFormReadsBackTheDisplayFormDoesNot)
{
   auto desc = setting_desc(pair_xml);
   Setting pair(desc);
   pair.input_text("1\n 2\n 3\n 4\n", false);
   Setting back(desc);
   back.input_text(format(pair, false).c_str(), false);
   EXPECT_EQ(levels_of(back), "1,2|3,4");
   Setting display(desc);
   // The display form differs by the newline that replaces the space between the two levels, and
   // that is enough to make input fail.
   EXPECT_ANY_THROW(display.input_text(format(pair, true).c_str(), false));
}

TEST(SettingText, RepeatCountBoundsTheLevels)
{
   Setting two(setting_desc(repeated_xml(2)));
   two.input_text("9", false);
   two.clear_changed();
   // Three levels are offered where two are allowed. The whole text is refused, and 9 stays
   // instead of a cut-off 1|2.
   EXPECT_EQ(what_of([&] { two.input_text("1 2 3", false); }), "Too many values specified for the List setting.");
   EXPECT_THROW(two.input_text("1 2 3", false), Qel::MsgExcept);
   EXPECT_EQ(levels_of(two), "9");

   Setting three(setting_desc(repeated_xml(3)));
   three.input_text("1 2 3", false);
   EXPECT_EQ(levels_of(three), "1|2|3");
   EXPECT_EQ(three.get_levels(), 3u);

   // one more space after the last level: the component's own error
   three.input_text("4 5", false);
   // The third level is still allowed, so the trailing space opens it and the component finds no
   // value. The error text is just the component's name, v.
   EXPECT_EQ(what_of([&] { three.input_text("1 2 ", false); }), "v");
   EXPECT_EQ(levels_of(three), "4|5");
}

TEST(SettingText, EmptyAndUnreadableTexts)
{
   Setting list(setting_desc(repeated_xml(3)));
   // For a repeating setting, empty text is valid input meaning no levels, and clearing the list
   // counts as a change.
   list.input_text("", false);
   EXPECT_EQ(list.comps_size(), 0u);
   EXPECT_TRUE(list.has_changed());

   Setting single(setting_desc("<setting id=\"3\"><int4 name=\"v\"/></setting>"));
   // No exception here: a lone component that cannot be read leaves the setting empty and marked
   // as changed. Callers have to look at comps_size() to notice.
   single.input_text("abc", false);
   EXPECT_EQ(single.comps_size(), 0u);
   EXPECT_TRUE(single.has_changed());

   // through a postfix the component's error passes
   Setting pair(setting_desc(pair_xml));
   pair.input_text("1\n 2\n", false);
   // In the two-component setting the same kind of bad value throws, and the earlier values
   // survive.
   EXPECT_EQ(what_of([&] { pair.input_text("x\n 2\n", false); }), "a");
   EXPECT_EQ(levels_of(pair), "1,2");

   // a stream already failed: emptied, without a mark
   Setting failed(setting_desc("<setting id=\"3\"><int4 name=\"v\"/></setting>"));
   std::istringstream in("5");
   in.setstate(std::ios::failbit);
   failed.input(in, false);
   EXPECT_EQ(failed.comps_size(), 0u);
   EXPECT_FALSE(failed.has_changed());
}

TEST(SettingText, Prefixes)
{
   std::string const xml =
      "<setting name=\"Net\" id=\"4\"><int4 name=\"addr\" format-prefix=\"ip=\"/>"
      "<int4 name=\"port\" format-prefix=\"port=\" format-postfix=\";\"/></setting>";
   auto desc = setting_desc(xml);
   Setting net(desc);
   // White space before a prefix is skipped, both at the start and after the newline that ends the
   // first value.
   net.input_text("  ip=5\nport=80;", false);
   EXPECT_EQ(levels_of(net), "5,80");
   EXPECT_EQ(format(net, false), "ip=5\nport=80;");

   // The three ways a prefix can fail: a space inside it, which is not skipped there; a wrong
   // character; and text that ends too early. The values from the good input above must survive
   // each of them.
   struct { std::string text; std::string expected; } const cases[] = {
      { "i p=5\nport=80;", "An invalid character, ' ', was found while searching for the prefix for addr." },
      { "ip=5\nx", "An invalid character, 'x', was found while searching for the prefix for port." },
      { "ip=5\n", "Expected the prefix, \"port=\", before port" },
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(what_of([&] { net.input_text(c.text.c_str(), false); }), c.expected) << c.text;
      EXPECT_EQ(levels_of(net), "5,80") << c.text;
   }

   // the last value of a level may end with the text
   net.input_text("ip=6\nport=81", false);
   EXPECT_EQ(levels_of(net), "6,81");

   Setting three(setting_desc(
      "<setting name=\"T\" id=\"6\"><int4 name=\"a\"/><int4 name=\"b\" format-postfix=\";\"/><int4 name=\"c\"/></setting>"));
   // Here b is not the last component of its level, so its postfix is required. The port above
   // could drop its semicolon only because nothing followed it.
   EXPECT_EQ(what_of([&] { three.input_text("1\n2", false); }), "Expected the postfix, \";\", following the \"b\" component.");

   // the postfix is matched without regard to case
   Setting unit(setting_desc(
      "<setting name=\"U\" id=\"5\"><int4 name=\"a\" format-postfix=\"MS\"/><int4 name=\"b\"/></setting>"));
   unit.input_text("12ms 3\n", false);
   EXPECT_EQ(levels_of(unit), "12,3");
}

TEST(SettingText, SetToDefault)
{
   Setting none(setting_desc("<setting id=\"3\"><int4 name=\"v\"/></setting>"));
   none.input_text("4", false);
   // No default in the description: the result is false and the value is left alone.
   EXPECT_FALSE(none.set_to_default());
   EXPECT_EQ(levels_of(none), "4");

   Setting given(setting_desc("<setting id=\"3\" repeat-count=\"3\" default=\"7 8\"><int4 name=\"v\"/></setting>"));
   EXPECT_TRUE(given.set_to_default());
   EXPECT_EQ(levels_of(given), "7|8");

   Setting bad(setting_desc("<setting id=\"3\" repeat-count=\"2\" default=\"7 8 9\"><int4 name=\"v\"/></setting>"));
   bad.input_text("1", false);
   // Three default values do not fit two levels. The failure comes back as false instead of an
   // exception, and the old value stays.
   EXPECT_FALSE(bad.set_to_default());
   EXPECT_EQ(levels_of(bad), "1");
}

TEST(SettingText, InputCompAt)
{
   Setting pair(setting_desc(pair_xml));
   std::istringstream first("5"), second("6"), third("7");
   pair.input_comp_at(first, 0, false, 0);
   // The second argument is the position within the level and the last one the level. The setting
   // starts empty, so both calls create the level they need; position 1 of level 1 ends up at
   // index 3.
   pair.input_comp_at(second, 1, false, 1);
   EXPECT_EQ(pair.comps_size(), 4u);
   EXPECT_EQ(pair.get_comp_int4(0), 5);
   EXPECT_EQ(pair.get_comp_int4(3), 6);
   EXPECT_EQ(what_of([&] { pair.input_comp_at(third, 2, false, 0); }), "Invalid component name");
}

TEST(SettingText, StringTable)
{
   // This wording is not the one copy() throws, which begins with "Cannot"; the two texts are
   // compared separately.
   EXPECT_EQ(text(Setting::get_string(Setting::strid_cant_copy_unrelated)), "Can't copy unrelated settings");
   // The table returns the raw template; the numbered placeholders are still to be filled by the
   // caller.
   EXPECT_EQ(text(Setting::get_string(Setting::strid_expected_prefix)), "Expected the prefix, \"%1%\", before %2%");
   EXPECT_THROW(Setting::get_string(7), std::invalid_argument);
}
