// The arena a read tree lives in, and the shared pointers whose blocks lie
// there. Under the address sanitizer every piece is an allocation of its
// own, so that a piece used after its arena went, or read past its
// readable bytes, or an arena never given back, fails the sanitized run.
#include "core/NodePool.h"
#include "core/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using Qel::NodePool::Arena;

namespace
{
   // Lets go of the maker's hold when the test is done with the arena.
   struct Made
   {
      Arena *arena = Arena::make();
      ~Made()
      { Arena::release(arena, 1); }
   };

   struct Counted
   {
      explicit Counted(int &alive_, char fill = 'x'):
         alive(alive_)
      {
         ++alive;
         std::memset(bytes, fill, sizeof(bytes));
      }
      ~Counted()
      { --alive; }
      int &alive;
      char bytes[40];
   };
}

TEST(NodePoolArena, PiecesAreAlignedApartAndKeepWhatWasWrittenAcrossSlabs)
{
   Made made;
   struct Piece
   {
      unsigned char *at;
      std::size_t size;
      unsigned char fill;
   };
   std::vector<Piece> pieces;
   // small and large pieces, more than the first slabs hold, one far
   // larger than any slab
   for(std::size_t i = 0; i < 3000; ++i)
   {
      std::size_t const size = i == 1500 ? (std::size_t(3) << 20) : 1 + (i * 37) % 700;
      std::size_t const align = std::size_t(1) << (i % 5);
      auto *const at = static_cast<unsigned char *>(made.arena->allocate(size, align));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % align, 0u) << i;
      auto const fill = static_cast<unsigned char>(i);
      std::memset(at, fill, size);
      pieces.push_back({ at, size, fill });
   }
   for(Piece const &piece : pieces)
   {
      for(std::size_t k = 0; k < piece.size; k += 97)
         ASSERT_EQ(piece.at[k], piece.fill);
      ASSERT_EQ(piece.at[piece.size - 1], piece.fill);
      // what may be read past a piece is there to read
      unsigned char past[Arena::readable_after];
      std::memcpy(past, piece.at + piece.size, sizeof(past));
   }
   EXPECT_GE(made.arena->slab_bytes(), std::size_t(3) << 20);
}

TEST(NodePoolArena, RoomIsTakenOnlyWhenCommittedAndRunsGrowInPlaceOrMoveWhole)
{
   Made made;
   // room not taken is handed out again
   char *const first = made.arena->room(64);
   std::memset(first, 'a', 64);
   char *const again = made.arena->room(64);
   if(Qel::NodePool::enabled)
   {
      EXPECT_EQ(again, first);
   }
   std::memcpy(again, "run", 3);
   made.arena->commit(3);
   char *const after = made.arena->room(8);
   if(Qel::NodePool::enabled)
   {
      EXPECT_EQ(after, again + 3);
   }

   // a run extended a little at a time, past several slabs: its bytes go
   // along whenever it moves
   std::string expected = "run";
   char *run = again;
   for(int i = 0; i < 5000; ++i)
   {
      std::string const piece = std::to_string(i) + ",";
      run = made.arena->extend(run, expected.size(), piece.size());
      std::memcpy(run + expected.size(), piece.data(), piece.size());
      made.arena->commit(piece.size());
      expected += piece;
   }
   EXPECT_EQ(std::string(run, expected.size()), expected);

   // a run written in pieces and taken whole at the end
   char *block = nullptr;
   std::string gathered;
   for(int i = 0; i < 3000; ++i)
   {
      std::string const piece = "<" + std::to_string(i) + ">";
      block = made.arena->room_for_run(block, gathered.size(), gathered.size() + piece.size(), 4);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 4, 0u);
      std::memcpy(block + gathered.size(), piece.data(), piece.size());
      gathered += piece;
   }
   made.arena->commit_run(block, gathered.size());
   char *const next = made.arena->room(1);
   EXPECT_EQ(std::string(block, gathered.size()), gathered);
   if(Qel::NodePool::enabled)
   {
      EXPECT_GE(next, block + gathered.size());
   }
}

TEST(NodePoolArena, TheLastHoldFreesItAndABatchHoldsReleasesUntilItEnds)
{
   // holds taken and given back on other threads; the arena's bytes stay
   // usable until the last one goes (the sanitized run sees a use after)
   Arena *const arena = Arena::make();
   auto *const bytes = static_cast<char *>(arena->allocate(100, 8));
   std::memset(bytes, 'k', 100);
   arena->hold(1000);
   std::vector<std::thread> threads;
   for(int t = 0; t < 4; ++t)
      threads.emplace_back([arena] {
         for(int i = 0; i < 250; ++i)
            Arena::release(arena, 1);
      });
   for(std::thread &thread : threads)
      thread.join();
   EXPECT_EQ(bytes[99], 'k');

   {
      Arena::Batch outer;
      {
         Arena::Batch inner;
         Arena::release(arena, 1);
      }
      // the maker's hold went, but the batch has not given it back yet
      EXPECT_EQ(bytes[0], 'k');
      // another arena's release in between gives back what was gathered
      Arena *const other = Arena::make();
      other->hold(1);
      Arena::release(other, 1);
      Arena::release(other, 1);
   }
   // nothing may touch bytes now: the arena is gone (a leak or a second
   // release fails the sanitized run)
}

TEST(NodePoolArena, SharedPointersInAnArenaHoldItUntilTheirLastReference)
{
   int alive = 0;
   Qel::SharedPtr<Counted> kept;
   {
      Made made;
      made.arena->hold(2);
      kept = Qel::make_shared_ptr_in<Counted>(*made.arena, alive, 'q');
      Qel::SharedPtr<Counted> copy = Qel::make_shared_ptr_in<Counted>(*made.arena, alive);
      EXPECT_EQ(alive, 2);
      Qel::SharedPtr<Counted> second(copy);
      EXPECT_EQ(second.get_reference_count(), 2);
   }
   // the maker let go and one object went; the other keeps the arena
   EXPECT_EQ(alive, 1);
   EXPECT_EQ(kept->bytes[39], 'q');

   // bind keeps the arena's group for a new object of its own
   kept.bind(new Counted(alive, 'r'));
   EXPECT_EQ(alive, 1);
   EXPECT_EQ(kept->bytes[0], 'r');
   kept = Qel::SharedPtr<Counted>();
   EXPECT_EQ(alive, 0);
}

TEST(NodePoolArena, OnlyTheSoleReferenceToAnArenaBlockIsTakenApartInPlace)
{
   int alive = 0;
   Made made;
   made.arena->hold(1);
   Qel::SharedPtr<Counted> held = Qel::make_shared_ptr_in<Counted>(*made.arena, alive);
   Qel::SharedPtr<Counted> shared(held);
   Qel::SharedPtr<Counted> elsewhere(new Counted(alive));
   Qel::SharedPtr<Counted> none;

   // shared, or not in an arena: nothing changes
   EXPECT_EQ(held.release_in_arena(), nullptr);
   EXPECT_EQ(elsewhere.release_in_arena(), nullptr);
   EXPECT_EQ(none.release_in_arena(), nullptr);
   EXPECT_NE(held.get_rep(), nullptr);
   EXPECT_EQ(held.get_reference_count(), 2);

   shared = Qel::SharedPtr<Counted>();
   Counted *const object = held.get_rep();
   EXPECT_EQ(held.release_in_arena(), made.arena);
   EXPECT_EQ(held.get_rep(), nullptr);
   // the destructor never ran; the caller gives back the block's hold
   EXPECT_EQ(alive, 2);
   EXPECT_EQ(object->bytes[0], 'x');
   object->~Counted();
   Arena::release(made.arena, 1);
   EXPECT_EQ(alive, 1);
}
