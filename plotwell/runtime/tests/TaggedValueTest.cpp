/*
 * Runs tables of cases through the text conversions in both directions. UTF-16 text is put into a
 * tagged value and read out as UTF-8 and as UTF-16 again, then raw bytes are decoded to UTF-16
 * with a count of replacements. Input that encodes no character comes out as U+FFFD and raises
 * nothing.
 */
#include "plotwell/runtime/TQelValue.h"
#include "plotwell/runtime/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace Plotwell;

TEST(TaggedValue, TheTextConvertsToUtf8AndBackWithUnpairedSurrogatesReplaced)
{
   struct Case
   {
      std::u16string text;
      std::string utf8;
      std::u16string back;
   };
   for(auto const &c: {Case{u"\u00E9", "\xC3\xA9", u"\u00E9"}, Case{u"", "", u""},
                       Case{u"a\xD800" "b", "a\xEF\xBF\xBD" "b", u"a\uFFFD" "b"},
                       Case{u"\xDC00", "\xEF\xBF\xBD", u"\uFFFD"}, Case{u"x\xD834", "x\xEF\xBF\xBD", u"x\uFFFD"},
                       Case{u"\xD834\xDD1E", "\xF0\x9D\x84\x9E", u"\xD834\xDD1E"}, Case{u"\u6C34", "\xE6\xB0\xB4", u"\u6C34"}})
   {
      // c.text outlives value in each pass, so the pointer from c_str() stays good for both reads.
      TQelValue value;
      value.Kind = TVarType::vt_String;
      value.AsString = c.text.c_str();
      EXPECT_EQ(value.AsUTF8(), c.utf8);
      EXPECT_EQ(value.AsStr(), c.back);
   }
   // A null string pointer reads as empty text.
   TQelValue none;
   none.Kind = TVarType::vt_String;
   none.AsString = nullptr;
   EXPECT_EQ(none.AsUTF8(), "");
   EXPECT_EQ(sizeof(TQelValue::Kind), 1u);
}

TEST(TaggedValue, Utf8ToUtf16ReplacesEachBadSequence)
{
   struct Case
   {
      char const *utf8;
      std::u16string units;
      std::size_t replaced;
   };
   // The count goes by bad sequence, not by byte: C0 and AF are each bad alone and give two, while
   // ED A0 80 is one encoded surrogate and gives one.
   for(auto const &c: {Case{"ab", u"ab", 0}, Case{"\xC3", u"\uFFFD", 1}, Case{"\xC0\xAF", u"\uFFFD\uFFFD", 2},
                       Case{"\xED\xA0\x80", u"\uFFFD", 1}, Case{"\xF0\x9D\x84\x9E!", u"\xD834\xDD1E!", 0},
                       Case{"\xF4\x90\x80\x80", u"\uFFFD", 1}})
   {
      std::size_t replaced = 0;
      EXPECT_EQ(Utf8ToUtf16(c.utf8, replaced), c.units) << c.utf8;
      EXPECT_EQ(replaced, c.replaced) << c.utf8;
   }
}
