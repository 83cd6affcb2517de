/*
 * Pushes small runs of bytes through the ring buffer and checks what comes out, in which order and
 * at which capacity. The helpers push a vector and empty a queue into one, so that a whole queue
 * can be compared at once. Several tests first push and remove a few bytes to make the contents
 * wrap around the end of the ring, since growing, copying and appending have to put the two parts
 * back in order. The last test shares one locked queue between threads.
 */
#include "core/ByteQueue.h"

#include "core/StrAsc.h"
#include "core/StrBin.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
   using Bytes = std::vector<unsigned char>;

   void push(Qel::ByteQueue &q, Bytes const &b)
   {
      q.push(b.data(), std::uint32_t(b.size()));
   }

   // Empties the queue, so a test that needs the contents afterwards has to copy the queue first.
   Bytes pop_all(Qel::ByteQueue &q)
   {
      Bytes rtn(q.size());
      EXPECT_EQ(q.pop(rtn.data(), std::uint32_t(rtn.size())), rtn.size());
      return rtn;
   }
}

TEST(ByteQueueTest, CapacityGrowsAsDesigned)
{
   // The capacity is one more than asked for, and the bytes held stay below it. Asking for 5 gives
   // 6, which takes five bytes; the sixth byte doubles it to 12.
   Qel::ByteQueue zero(0);
   EXPECT_EQ(zero.get_capacity(), 1u);
   EXPECT_TRUE(zero.empty());
   push(zero, {7});
   EXPECT_EQ(zero.get_capacity(), 2u);

   Qel::ByteQueue five(5);
   EXPECT_EQ(five.get_capacity(), 6u);
   push(five, {1, 2, 3, 4, 5});
   EXPECT_EQ(five.get_capacity(), 6u);
   push(five, {6});
   EXPECT_EQ(five.get_capacity(), 12u);
   EXPECT_EQ(pop_all(five), (Bytes{1, 2, 3, 4, 5, 6}));

   Qel::ByteQueue big(2048);
   EXPECT_EQ(big.get_capacity(), 2049u);
}

TEST(ByteQueueTest, OrderSurvivesWrapAndGrowth)
{
   // With eight slots, six bytes in and four out leave 5 and 6 in slots 4 and 5. The next four
   // bytes then take slots 6, 7, 0 and 1.
   Qel::ByteQueue q(7);
   push(q, {1, 2, 3, 4, 5, 6});
   unsigned char out[4];
   EXPECT_EQ(q.pop(out, 4), 4u);
   push(q, {7, 8, 9, 10}); // wraps around the ring's end
   EXPECT_EQ(q.size(), 6u);
   EXPECT_EQ(*q.byte_at(0), 5);
   EXPECT_EQ(*q.byte_at(5), 10);
   push(q, {11, 12, 13, 14, 15}); // grows while wrapped
   EXPECT_EQ(pop_all(q), (Bytes{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
   EXPECT_EQ(q.pop(out, 4), 0u);
}

TEST(ByteQueueTest, CopyDropAndFind)
{
   Qel::ByteQueue q;
   push(q, {1, 2, 3, 4, 5});
   unsigned char out[8] = {};
   // The arguments are the target, the count and the offset. The count is cut to what lies behind
   // the offset: eight bytes asked for at offset 3 of five give two.
   EXPECT_EQ(q.copy(out, 3, 2), 3u);
   EXPECT_EQ(Bytes(out, out + 3), (Bytes{3, 4, 5}));
   EXPECT_EQ(q.copy(out, 3, 5), 0u);
   EXPECT_EQ(q.copy(out, 8, 3), 2u);
   EXPECT_EQ(q.size(), 5u);

   // When nothing matches, find returns the size of the queue, here 5. An empty pattern and one
   // longer than the contents give the same answer.
   struct { Bytes pattern; std::uint32_t offset; } const finds[] = {
      {{3, 4}, 2}, {{4, 6}, 5}, {{1}, 0}, {{5}, 4}, {{}, 5}, {{1, 2, 3, 4, 5, 6}, 5}};
   for(auto const &f: finds)
      EXPECT_EQ(q.find(f.pattern.data(), std::uint32_t(f.pattern.size())), f.offset);

   Qel::ByteQueue ten;
   push(ten, Bytes(10, 9));
   EXPECT_EQ(ten.drop(100), 10u);
   EXPECT_TRUE(ten.empty());
}

TEST(ByteQueueTest, AppendMoveAndCopyBetweenQueues)
{
   Qel::ByteQueue wrapped(5);
   push(wrapped, {0, 0, 0, 1, 2});
   wrapped.drop(3);
   push(wrapped, {3, 4}); // now wraps
   Qel::ByteQueue three;
   push(three, {5, 6, 7});
   wrapped.append(three);
   EXPECT_EQ(three.size(), 3u);
   Qel::ByteQueue copy(wrapped);
   EXPECT_EQ(pop_all(copy), (Bytes{1, 2, 3, 4, 5, 6, 7}));

   // The target already holds a byte, which shows that the moved bytes go behind it. They also
   // leave the source.
   Qel::ByteQueue target;
   push(target, {9});
   EXPECT_EQ(wrapped.move_into(target, 3), 3u);
   EXPECT_EQ(pop_all(target), (Bytes{9, 1, 2, 3}));
   EXPECT_EQ(pop_all(wrapped), (Bytes{4, 5, 6, 7}));
}

TEST(ByteQueueTest, PopIntoStrings)
{
   // By default the string's old contents are replaced, as "zz" is here. Passing false appends
   // instead, so "x" becomes "xcd".
   Qel::ByteQueue q;
   q.push("abcdef", 6);
   Qel::StrBin bin("zz", 2);
   EXPECT_EQ(q.pop_into(bin, 2), 2u);
   ASSERT_EQ(bin.length(), 2u);
   EXPECT_EQ(bin.contents()[0], 'a');
   Qel::StrAsc text("x");
   EXPECT_EQ(q.pop_into(text, 2, false), 2u);
   EXPECT_STREQ(text.c_str(), "xcd");
   EXPECT_EQ(q.pop_into(text, 10, true), 2u);
   EXPECT_STREQ(text.c_str(), "ef");
}

TEST(ByteQueueTest, LockedQueueSharedBetweenThreads)
{
   // The second argument turns locking on. Starting from capacity 0 makes the ring grow while the
   // threads are writing.
   Qel::ByteQueue q(0, true);
   std::vector<std::thread> writers;
   for(int w = 0; w < 4; ++w)
      writers.emplace_back([&q] {
         for(int i = 0; i < 1000; ++i)
            q.push("ab", 2);
      });
   for(auto &t: writers)
      t.join();
   EXPECT_EQ(q.size(), 8000u);
   Qel::StrAsc all;
   q.pop_into(all, 8000);
   // Half of the 8000 bytes are 'a', so finding one at every even place proves that each two-byte
   // push went in whole.
   for(std::uint32_t i = 0; i < all.length(); i += 2)
      ASSERT_EQ(all[i], 'a') << "writes interleaved at " << i;
}
