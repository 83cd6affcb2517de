/*
 * Tests a pool that hands out small blocks by size, first directly and then through the things
 * built on it: standard containers with its allocator, shared pointers and XML element trees. The
 * direct tests write a pattern into blocks and read it back to find overlaps, and watch the count
 * of free blocks to see that released ones return. Blocks must be given back with the size they
 * were taken with. Checks that depend on reuse apply only while the pool is enabled.
 */
#include "core/NodePool.h"

#include "core/IBuffStream.h"
#include "core/SharedPtr.h"
#include "core/xml/Element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <sstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace NodePool = Qel::NodePool;
using Qel::NodeAllocator;

namespace
{
   // A size class no other test or library type uses, so that counts are
   // this test's own.
   constexpr std::size_t probe_size = 504;

   // Its constructor can fail after the block for it has been taken, which tests that the block is
   // given back. The payload gives its blocks a size of their own, so other tests are unlikely to
   // disturb the counts.
   struct Thrower
   {
      explicit Thrower(bool fail)
      {
         if(fail)
            throw std::runtime_error("constructor failed");
      }
      char payload[200];
   };

   // Size of the single block that holds a Thrower together with its reference count. This, not
   // sizeof(Thrower), is the size whose usage must be asked for.
   std::size_t joint_size_of_thrower()
   { return sizeof(Qel::SharedPtrHelpers::JointBlock<Thrower>); }
}

TEST(NodePoolTest, BlocksAreAlignedApartAndReused)
{
   if(!NodePool::enabled)
      GTEST_SKIP() << "blocks are plain allocations under the address sanitizer";
   // every size class: aligned, and two live blocks never share a byte
   for(std::size_t bytes = 1; bytes <= NodePool::largest; bytes += 7)
   {
      std::vector<unsigned char *> blocks;
      for(int i = 0; i < 50; ++i)
      {
         auto *block = static_cast<unsigned char *>(NodePool::allocate(bytes));
         ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % NodePool::granularity, 0u) << bytes;
         std::memset(block, i, bytes);
         blocks.push_back(block);
      }
      // Checked only after all 50 blocks are filled: an overlap shows up as an earlier block
      // holding a later block's number.
      for(std::size_t i = 0; i < blocks.size(); ++i)
      {
         for(std::size_t b = 0; b < bytes; ++b)
            ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i)) << bytes;
      }
      for(auto *block : blocks)
         NodePool::deallocate(block, bytes);
   }

   // a released block is the next one handed out for its size
   void *first = NodePool::allocate(probe_size);
   // Read after the first allocation, so that any memory the pool had to fetch for it is already
   // accounted for.
   std::size_t const free_before = NodePool::usage(probe_size).free_blocks;
   NodePool::deallocate(first, probe_size);
   EXPECT_EQ(NodePool::usage(probe_size).free_blocks, free_before + 1);
   void *again = NodePool::allocate(probe_size);
   EXPECT_EQ(again, first);
   EXPECT_EQ(NodePool::usage(probe_size).free_blocks, free_before);
   NodePool::deallocate(again, probe_size);
   EXPECT_GE(NodePool::usage(probe_size).slab_bytes, probe_size);
}

TEST(NodePoolTest, BlocksMoveBetweenThreads)
{
   // taken on one thread, released on another, taken again on a third
   std::vector<void *> blocks(1000);
   // Joined at once, so the first two steps run one after the other and need no lock around the
   // vector.
   std::thread([&] {
      for(std::size_t i = 0; i < blocks.size(); ++i)
      {
         blocks[i] = NodePool::allocate(48);
         std::memset(blocks[i], 0x5a, 48);
      }
   }).join();
   std::thread([&] {
      for(void *block : blocks)
         NodePool::deallocate(block, 48);
   }).join();

   // threads at once: every block holds what its owner wrote
   std::vector<std::thread> workers;
   // Each worker writes only its own slot, so no lock is needed, and the result is judged on the
   // main thread after the joins.
   std::vector<int> faults(4, 0);
   for(int t = 0; t < 4; ++t)
   {
      workers.emplace_back([t, &faults] {
         std::vector<unsigned char *> mine;
         for(int round = 0; round < 200; ++round)
         {
            for(int i = 0; i < 50; ++i)
            {
               auto *block = static_cast<unsigned char *>(NodePool::allocate(48));
               // Each thread fills with its own number, 1 to 4, so a block given to two threads at
               // once shows foreign bytes when counted.
               std::memset(block, t + 1, 48);
               mine.push_back(block);
            }
            for(auto *block : mine)
            {
               if(std::count(block, block + 48, static_cast<unsigned char>(t + 1)) != 48)
                  ++faults[t];
               NodePool::deallocate(block, 48);
            }
            mine.clear();
         }
      });
   }
   for(auto &worker : workers)
      worker.join();
   EXPECT_EQ(faults, std::vector<int>(4, 0));
}

TEST(NodePoolTest, ContainersSpliceMoveAndSwap)
{
   typedef std::list<std::string, NodeAllocator<std::string>> List;
   List a{ "one", "two", "three" };
   List b{ "four" };
   // Splicing relinks nodes without copying them, so a node taken through one list's allocator is
   // later released through the other's. That is valid only because any two of these allocators
   // are interchangeable.
   b.splice(b.begin(), a, std::next(a.begin()));
   EXPECT_EQ(a, (List{ "one", "three" }));
   EXPECT_EQ(b, (List{ "two", "four" }));
   b.splice(b.end(), a);
   EXPECT_TRUE(a.empty());
   List moved(std::move(b));
   EXPECT_EQ(moved, (List{ "two", "four", "one", "three" }));
   a.swap(moved);
   EXPECT_EQ(a.size(), 4u);
   EXPECT_TRUE(moved.empty());

   typedef std::map<int, std::string, std::less<int>, NodeAllocator<std::pair<int const, std::string>>> Map;
   Map m{ { 2, "b" }, { 1, "a" } };
   Map n;
   n = std::move(m);
   EXPECT_EQ(n.begin()->second, "a");
   // The extracted node belongs to neither map for a moment, then o takes it over without a new
   // allocation.
   auto node = n.extract(2);
   Map o;
   o.insert(std::move(node));
   EXPECT_EQ(o.at(2), "b");
   EXPECT_EQ(n.size(), 1u);

   // arrays and blocks too large for the pool go to operator new
   std::vector<std::uint64_t, NodeAllocator<std::uint64_t>> big(10000, 7);
   EXPECT_EQ(big.back(), 7u);
   // One byte over the pool's largest size, even before the list adds its links.
   struct Large
   {
      char bytes[NodePool::largest + 1];
   };
   std::list<Large, NodeAllocator<Large>> large(3);
   EXPECT_EQ(large.size(), 3u);
}

TEST(NodePoolTest, SharedPtrBlocksReturnToThePool)
{
   std::size_t const joint = joint_size_of_thrower();
   ASSERT_TRUE(!NodePool::enabled || NodePool::pooled(joint, alignof(Qel::SharedPtrHelpers::JointBlock<Thrower>)));
   std::size_t const before = NodePool::usage(joint).free_blocks;
   {
      auto held = Qel::make_shared_ptr<Thrower>(false);
      Qel::SharedPtr<Thrower> copy(held);
      EXPECT_EQ(copy.get_reference_count(), 2);
   }
   // a constructor that throws gives its block back
   EXPECT_THROW(Qel::make_shared_ptr<Thrower>(true), std::runtime_error);
   if(NodePool::enabled)
   {
      std::size_t const after = NodePool::usage(joint).free_blocks;
      // The blocks went back, so the count is as before, unless it was 0: then the first
      // make_shared_ptr had to take a fresh block, which is free afterwards, and the throwing call
      // reuses it, giving 1. With 3 free before, 3 are free after.
      EXPECT_EQ(after, std::max<std::size_t>(before, 1));
   }

   // a separate count (pointer taken over) and bind() release theirs too
   Qel::SharedPtr<Thrower> owned(new Thrower(false));
   // Drops the first object, as owned was its only holder. After the next bind, other is the sole
   // holder of the second object.
   owned.bind(new Thrower(false));
   Qel::SharedPtr<Thrower> other(owned);
   owned.bind(nullptr);
   EXPECT_EQ(other.get_reference_count(), 1);
   EXPECT_EQ(owned.get_rep(), nullptr);
}

TEST(NodePoolTest, ElementsOutliveTheirTreeAndMoveBetweenTrees)
{
   using Qel::Xml::Element;
   std::string const text =
      "<root a=\"1\"><one x=\"y\" Z=\"w\"><deep>text</deep></one><two/><three b=\"2\" /></root>";
   Qel::IBuffStream in(text.data(), text.size());
   auto root = Qel::make_shared_ptr<Element>();
   root->input(in);

   // a child kept elsewhere survives the tree with a null parent
   Element::value_type kept = *root->begin();
   // Holding these two references is what lets the elements survive the release of the root below.
   Element::value_type moved = root->find_elem(L"three");
   Element other(L"other");
   other.add_child(moved);
   root.bind(nullptr);
   EXPECT_EQ(kept->get_parent(), nullptr);
   // Attributes are found whatever their letter case, though the output further down still shows
   // the original "Z".
   EXPECT_EQ(kept->get_attr_str(L"z"), "w");
   ASSERT_EQ(kept->size(), 1u);
   EXPECT_EQ((*kept->begin())->get_cdata_str(), "text");
   EXPECT_EQ(moved->get_attr_str(L"b"), "2");

   // the kept subtree joins another tree and is written from there
   other.add_child(kept);
   std::ostringstream out;
   // Children are written in the order they were added, so three comes before one, the reverse of
   // the source text.
   other.output(out, false);
   EXPECT_EQ(out.str(), "<other><three b=\"2\" /><one x=\"y\" Z=\"w\"><deep>text</deep></one></other>");
}
