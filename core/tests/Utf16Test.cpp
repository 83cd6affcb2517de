/*
 * Checks conversion between UTF-16 units and code points, both held in wide strings, so wchar_t
 * must be wide enough for values such as 0x10FFFF.
 */
#include "core/Utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, CodePointsRoundTripThroughPairs)
{
   struct Case { std::wstring units; std::wstring points; };
   // For 0x1F600, subtracting 0x10000 leaves 0xF600; its upper ten bits 0x3D give 0xD83D and its
   // lower ten 0x200 give 0xDE00.
   Case const cases[] = {
      { L"", L"" },
      { L"A\u00e9", L"A\u00e9" },
      { std::wstring{ wchar_t(0xD83D), wchar_t(0xDE00) }, std::wstring{ wchar_t(0x1F600) } },
      { std::wstring{ L'x', wchar_t(0xDBFF), wchar_t(0xDFFF) }, std::wstring{ L'x', wchar_t(0x10FFFF) } },
   };
   for(auto const &c : cases)
   {
      EXPECT_EQ(Qel::utf16_to_code_points(c.units), c.points);
      EXPECT_EQ(Qel::code_points_to_utf16(c.points), c.units);
   }
}

TEST(Utf16, UnpairedAndInvalidValuesBecomeReplacement)
{
   // Only the unpaired half is replaced; the letter after it must not be swallowed.
   std::wstring const lone_high{ wchar_t(0xD83D), L'a' };
   EXPECT_EQ(Qel::utf16_to_code_points(lone_high), (std::wstring{ wchar_t(0xFFFD), L'a' }));
   std::wstring const lone_low{ wchar_t(0xDE00) };
   EXPECT_EQ(Qel::utf16_to_code_points(lone_low), std::wstring(1, wchar_t(0xFFFD)));
   std::wstring const trailing_high{ L'a', wchar_t(0xD800) };
   EXPECT_EQ(Qel::utf16_to_code_points(trailing_high), (std::wstring{ L'a', wchar_t(0xFFFD) }));
   // The first value is one above the highest code point and the second is a surrogate, which is
   // no code point by itself.
   std::wstring const beyond{ wchar_t(0x110000), wchar_t(0xD800) };
   EXPECT_EQ(Qel::code_points_to_utf16(beyond), (std::wstring{ wchar_t(0xFFFD), wchar_t(0xFFFD) }));
}
