/*
 * Exercises the growable buffer and the three string classes that share its storage scheme: a
 * small inline array first, then heap memory. The tests fix how capacity grows, what copies, moves
 * and failed allocations leave behind, and how byte searches report their result. Storage pointers
 * are compared as well as contents, because that is what tells a move from a copy.
 */
#include "core/DynBuff.h"
#include "core/StrAsc.h"
#include "core/StrBin.h"
#include "core/StrUni.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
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
   // The zero in the middle must be copied like any other element, since the count decides the
   // length and not a terminator.
   wchar_t const src[] = { L'a', 0, L'b' };
   b.assign(src, 3);
   EXPECT_EQ(b.length(), 3u);
   EXPECT_EQ(b.contents()[2], L'b');
   Qel::DynBuff<wchar_t> copy(b);
   EXPECT_EQ(copy.length(), 3u);
   EXPECT_NE(copy.contents(), b.contents());
   // A null source empties the buffer, whatever count comes with it.
   b.assign(nullptr, 2);
   EXPECT_EQ(b.length(), 0u);
   // Replaces the contents and grows past the inline array; the assignment below then shrinks the
   // length back to 3.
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
      // May succeed where enough memory is available, so the test does not demand an exception
      // here. Either way the length and bytes must be unchanged.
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
   // Zero bytes at both ends show that length and search go by count.
   unsigned char const raw[] = { 0x00, 0xFF, 'A', 0x00 };
   Qel::StrBin b(raw, 4);
   b.append(static_cast<unsigned char>('b'));
   EXPECT_EQ(b.length(), 5u);
   EXPECT_EQ(b.contents()[4], 'b');
   unsigned char const pattern[] = { 'A', 0x00 };
   EXPECT_EQ(b.find(pattern, 2), 2u);
   // Not found is reported as the length, here 5. An empty pattern counts as not found too.
   EXPECT_EQ(b.find(pattern, 2, 3), 5u);
   // The last argument turns case sensitivity on: "a" misses the 'A' at index 2 when it is true
   // and finds it when false.
   EXPECT_EQ(b.find("a", 1, 0, true), 5u);
   EXPECT_EQ(b.find("a", 1, 0, false), 2u);
   EXPECT_EQ(b.find(pattern, 0), 5u);
   Qel::StrBin const copy(b);
   EXPECT_EQ(copy.length(), 5u);
   EXPECT_EQ(std::memcmp(copy.contents(), b.contents(), 5), 0);
}

// A move takes heap storage without copying it and leaves the source empty
// and usable; inline contents are copied, terminator included.
TEST(DynBuff, MovesTakeHeapStorageAndLeaveTheSourceEmpty)
{
   // The lengths cover an empty string and both sides of the step from inline to heap storage.
   for(std::uint32_t const length: {0u, 5u, 15u, 16u, 40u})
   {
      std::string const text(length, 'q');
      Qel::StrAsc source(text.c_str());
      // Both values must be read before the move, which resets the source.
      bool const on_heap = !source.uses_inline_storage();
      char const *const storage = source.c_str();
      Qel::StrAsc moved(std::move(source));
      EXPECT_EQ(std::string(moved.c_str()), text) << length;
      // The address carries over exactly when the text was on the heap; inline text has to end up
      // at a new address.
      EXPECT_EQ(moved.c_str() == storage, on_heap) << length;
      EXPECT_EQ(source.length(), 0u);
      EXPECT_STREQ(source.c_str(), "");
      source.append("again");
      EXPECT_STREQ(source.c_str(), "again");

      Qel::StrAsc target("a long text that lives on the heap already");
      target = std::move(moved);
      EXPECT_EQ(std::string(target.c_str()), text) << length;
      EXPECT_STREQ(moved.c_str(), "");
      // The alias makes the next line a move onto itself, which must keep the text.
      auto &self = target;
      target = std::move(self);
      EXPECT_EQ(std::string(target.c_str()), text) << length;
   }

   Qel::StrUni wide(L"wide text beyond the inline array");
   wchar_t const *const units = wide.c_str();
   Qel::StrUni wide_moved(std::move(wide));
   EXPECT_EQ(wide_moved.c_str(), units);
   EXPECT_EQ(wide.length(), 0u);
   EXPECT_EQ(wide.c_str()[0], L'\0');

   std::vector<unsigned char> bytes(100, 7);
   Qel::StrBin bin(bytes.data(), 100);
   unsigned char const *const held = bin.contents();
   Qel::StrBin bin_moved(std::move(bin));
   EXPECT_EQ(bin_moved.contents(), held);
   EXPECT_EQ(bin_moved.length(), 100u);
   EXPECT_EQ(bin.length(), 0u);
   EXPECT_TRUE(bin.uses_inline_storage());

   // a vector that grows moves its strings instead of copying their text
   static_assert(std::is_nothrow_move_constructible_v<Qel::StrAsc>);
   static_assert(std::is_nothrow_move_constructible_v<Qel::StrUni>);
   static_assert(std::is_nothrow_move_constructible_v<Qel::StrBin>);
   std::vector<Qel::StrAsc> strings;
   // Must be too long for the inline array, or its address would change with every reallocation.
   strings.emplace_back("the first string, long enough for the heap");
   char const *const first = strings.front().c_str();
   for(int i = 0; i < 100; ++i)
      strings.emplace_back("x");
   EXPECT_EQ(strings.front().c_str(), first);
}
