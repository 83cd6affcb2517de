#include "core/wx/OwxStringStream.h"

#include "testsupport/ProcessLocale.h"

#include <gtest/gtest.h>

#include <wx/strconv.h>

#include <clocale>
#include <string>

using Qel::StrAsc;

namespace
{
   std::wstring points(wxString const &s)
   { return s.ToStdWstring(); }

   // The toolkit's current converter follows the C library's character type.
   struct CtypeGuard: testsupport::ProcessLocaleGuard
   {
      explicit CtypeGuard(char const *name): ProcessLocaleGuard(name, LC_CTYPE) {}
   };
}

TEST(OwxStringStream, BlocksDecodeAsUtf8WithCodePageFallback)
{
   OwxStringStream out(wxString(L"ab"));
   out << 12 << 'x';
   EXPECT_EQ(points(out.str()), L"ab12x");

   out.str(wxString());
   out << "\xC3\xA9";
   EXPECT_EQ(points(out.str()), L"\u00e9");

   // one invalid byte sends the whole block through code page 1252
   out.str(wxString());
   out << "\xC3\xA9\xE9\x80";
   EXPECT_EQ(points(out.str()), L"\u00c3\u00a9\u00e9\u20ac");

   // a character split across two writes is two blocks
   out.str(wxString());
   out << "\xC3" << "\xA9";
   EXPECT_EQ(points(out.str()), L"\u00c3\u00a9");

   // outside the basic plane the pair becomes one toolkit character
   out.str(wxString());
   out << "\xF0\x9F\x98\x80!";
   EXPECT_EQ(points(out.str()), (std::wstring{ wchar_t(0x1F600), L'!' }));

   // the text stops at the first zero character of a block
   out.str(wxString());
   out.write("a\0b", 3);
   EXPECT_EQ(points(out.str()), L"a");

   // a lone byte above ASCII written as a character is taken in code page 1252
   out.str(wxString());
   out.put('\x80');
   EXPECT_EQ(points(out.str()), L"\u20ac");
}

TEST(WxBridge, Conversions)
{
   EXPECT_TRUE(make_wxString(StrAsc()).empty());
   EXPECT_TRUE(make_wxString("").empty());
   EXPECT_EQ(points(make_wxString(StrAsc("A\xC3\xA9"))), L"A\u00e9");
   EXPECT_EQ(points(make_wxString("\xF0\x9F\x98\x80")), std::wstring(1, wchar_t(0x1F600)));
   EXPECT_EQ(points(make_wxString(Qel::StrUni(L"x\xD83D\xDE00"))), (std::wstring{ L'x', wchar_t(0x1F600) }));

   {
      CtypeGuard utf8("C.UTF-8");
      EXPECT_STREQ(make_StrAsc(wxString(L"plain")).c_str(), "plain");
      EXPECT_STREQ(make_StrAsc(wxString(std::wstring{ L'A', wchar_t(0x1F600) })).c_str(), "A\xF0\x9F\x98\x80");
   }

   // a converter that cannot represent the text gives nothing
   wxMBConv *const saved = wxConvCurrent;
   wxConvCurrent = &wxConvISO8859_1;
   EXPECT_STREQ(make_StrAsc(wxString(L"caf\u00e9")).c_str(), "caf\xE9");
   EXPECT_STREQ(make_StrAsc(wxString(L"\u20ac")).c_str(), "");
   wxConvCurrent = saved;
}
