#include "core/DynBuff.h"
#include "core/StrBin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

TEST(DynBuff, GrowthRuleAtLeastDoubles)
{
   struct Case { std::uint32_t first, second, capacity; };
   // plain buffers hold nothing beyond their length
   Case const cases[] = {
      { 16, 0, 16 },
      { 17, 0, 33 },
      { 16, 1, 32 },
      { 40, 0, 56 },
      { 10, 30, 46 },
   };
   for(auto const &c: cases)
   {
      Qel::DynBuff<char> b;
      std::vector<char> data(c.first + c.second, 'x');
      b.append(data.data(), c.first);
      b.append(data.data(), c.second);
      EXPECT_EQ(b.capacity(), c.capacity) << c.first << "+" << c.second;
      EXPECT_EQ(b.length(), c.first + c.second);
   }
}

TEST(DynBuff, AssignCopiesExactlyCountElements)
{
   Qel::DynBuff<wchar_t> b;
   wchar_t const src[] = { L'a', 0, L'b' };
   b.assign(src, 3);
   EXPECT_EQ(b.length(), 3u);
   EXPECT_EQ(b.contents()[2], L'b');
   Qel::DynBuff<wchar_t> copy(b);
   EXPECT_EQ(copy.length(), 3u);
   EXPECT_NE(copy.contents(), b.contents());
   b.assign(nullptr, 2);
   EXPECT_EQ(b.length(), 0u);
   b.fill(L'z', 20);
   EXPECT_EQ(b.length(), 20u);
   EXPECT_EQ(b.contents()[19], L'z');
   b = copy;
   EXPECT_EQ(b.length(), 3u);
}

TEST(DynBuff, FailedGrowthLeavesTheBufferAlone)
{
   Qel::StrBin b("abc", 3);
   EXPECT_THROW(b.reserve(UINT32_MAX), std::bad_alloc);
   try
   {
      b.reserve(UINT32_MAX - 2);
   }
   catch(std::bad_alloc &e)
   {
      EXPECT_STREQ(e.what(), "bad allocation");
   }
   EXPECT_EQ(b.length(), 3u);
   EXPECT_EQ(std::memcmp(b.contents(), "abc", 3), 0);
}

TEST(StrBin, HoldsBytesAndFindsThem)
{
   unsigned char const raw[] = { 0x00, 0xFF, 'A', 0x00 };
   Qel::StrBin b(raw, 4);
   b.append(static_cast<unsigned char>('b'));
   EXPECT_EQ(b.length(), 5u);
   EXPECT_EQ(b.contents()[4], 'b');
   unsigned char const pattern[] = { 'A', 0x00 };
   EXPECT_EQ(b.find(pattern, 2), 2u);
   EXPECT_EQ(b.find(pattern, 2, 3), 5u);
   EXPECT_EQ(b.find("a", 1, 0, true), 5u);
   EXPECT_EQ(b.find("a", 1, 0, false), 2u);
   EXPECT_EQ(b.find(pattern, 0), 5u);
   Qel::StrBin const copy(b);
   EXPECT_EQ(copy.length(), 5u);
   EXPECT_EQ(std::memcmp(copy.contents(), b.contents(), 5), 0);
}
