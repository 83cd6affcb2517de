/*
 * Checks the runtime's trees and lists: order, lookup by key or position, ownership of objects and
 * growth of storage. The large tree test runs random operations against a std::map and compares
 * the two; the others use small lists whose contents can be followed by hand. Objects that are to
 * be freed carry a counter, which shows whether a container deleted them exactly as often as it
 * should. Objects on the stack go only into containers that do not own them.
 */
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TQelIntList.h"
#include "plotwell/runtime/TQelLongWordList.h"
#include "plotwell/runtime/TRBTree.h"
#include "plotwell/runtime/TqelInt64List.h"
#include "plotwell/runtime/TqelMethodIntList.h"
#include "plotwell/runtime/TqelObjectList.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace Plotwell;

namespace
{
   // Raises the counter on destruction when one is given. The counter must outlive the object,
   // which is why tests declare it before the container.
   struct Tagged: TObject
   {
      explicit Tagged(int tag_, int *freed_ = nullptr): tag(tag_), freed(freed_) {}
      ~Tagged() override
      {
         if(freed)
            ++*freed;
      }
      int tag;
      int *freed;
   };

   // Gives -1 for null, so a failed lookup can be compared like a tag. The cast holds only because
   // these tests store nothing but Tagged objects.
   int tag_of(TObject *object)
   {
      return object != nullptr ? static_cast<Tagged *>(object)->tag : -1;
   }

   TEST(RBTree, RandomAddsAndRemovesAgreeWithAnOrderedMap)
   {
      // A fixed seed makes a failing run repeat with the same standard library.
      std::mt19937 random(20240611);
      std::uniform_int_distribution<std::int32_t> keys(0, 0x7FFFFFFF);
      // Owns every object for the whole test. The tree does not own them, so a removed item stays
      // valid for comparison.
      std::vector<std::unique_ptr<Tagged>> objects;
      std::map<std::int32_t, TObject *> model;
      // Holds each key of the model once, so that a random one can be picked by position. Removal
      // copies the last key over the gap and pops the end, which avoids shifting the rest.
      std::vector<std::int32_t> present;
      TRBTree tree;
      for(int step = 0; step < 100000; ++step)
      {
         bool const remove = !present.empty() && random() % 3 == 0;
         if(remove)
         {
            std::size_t const which = random() % present.size();
            std::int32_t const key = present[which];
            present[which] = present.back();
            present.pop_back();
            ASSERT_EQ(tree.Remove(key), model[key]);
            model.erase(key);
         }
         else
         {
            // Every tenth step, unless it removes, adds a key already in the tree. The tree must
            // then keep the first object, just as emplace leaves the model unchanged.
            std::int32_t const key = step % 10 == 0 && !present.empty() ? present[random() % present.size()] : keys(random);
            objects.push_back(std::make_unique<Tagged>(step));
            tree.Add(key, objects.back().get());
            // Only a key that is really new is noted. A second copy in the list would later be
            // removed twice, and the second time the model would no longer have it.
            if(model.emplace(key, objects.back().get()).second)
               present.push_back(key);
         }
         ASSERT_EQ(tree.GetCount(), static_cast<std::int32_t>(model.size()));
         // Probes a random, mostly absent key about a hundred times in the run; every key still
         // present is looked up after the loop.
         if(step % 997 == 0)
         {
            std::int32_t probe = keys(random);
            TObject *found = nullptr;
            ASSERT_EQ(tree.Find(probe, found), model.count(probe) == 1);
         }
      }
      for(auto const &[key, object]: model)
      {
         TObject *found = nullptr;
         ASSERT_TRUE(tree.Find(key, found));
         ASSERT_EQ(found, object);
      }
      // Next must visit the nodes in ascending key order, in step with the map. The end of the map
      // is checked before each comparison, so a tree with too many nodes fails instead of reading
      // past it.
      tree.Reset();
      auto expected = model.begin();
      while(tree.HasNext())
      {
         TObject *const item = tree.Next();
         ASSERT_NE(expected, model.end());
         EXPECT_EQ(tree.CurrentId(), expected->first);
         EXPECT_EQ(item, expected->second);
         ++expected;
      }
      EXPECT_EQ(expected, model.end());
      EXPECT_EQ(tree.Next(), nullptr);   // back before the first node
      EXPECT_EQ(tree.Last(), model.rbegin()->second);
      EXPECT_EQ(tree.LastValue(), model.rbegin()->first);
   }

   TEST(RBTree, ARepeatedAddKeepsTheFirstObjectAndItsCount)
   {
      Tagged first(1), second(2);
      TRBTree tree;
      tree.Add(5, &first);
      tree.Add(5, &second);
      TObject *found = nullptr;
      ASSERT_TRUE(tree.Find(5, found));
      EXPECT_EQ(found, &first);
      EXPECT_EQ(tree.GetCount(), 1);
      EXPECT_EQ(tree.Remove(6), nullptr);
      EXPECT_EQ(tree.Remove(5), &first);
      EXPECT_EQ(tree.GetCount(), 0);
   }

   TEST(RBTree, IterationNeedsAResetAndAnEmptyTreeHasNoLast)
   {
      TRBTree64 tree;
      EXPECT_FALSE(tree.HasNext());
      EXPECT_EQ(tree.Last(), nullptr);
      tree.Reset();
      EXPECT_FALSE(tree.HasNext());
      Tagged x(1);
      // The key needs more than 32 bits, so it would become 0 if it were cut to a 32-bit value.
      tree.Add(std::int64_t(1) << 40, &x);
      EXPECT_TRUE(tree.HasNext());   // on the leaf of a tree no longer empty
      tree.Reset();
      EXPECT_TRUE(tree.HasNext());
      EXPECT_EQ(tree.Next(), &x);
      EXPECT_EQ(tree.Current(), &x);
      EXPECT_FALSE(tree.HasNext());
   }

   TEST(RBTree, AnOwningTreeFreesItsItemsOnClear)
   {
      int freed = 0;
      TRBTree tree;
      tree.SetOwnsObjects(true);
      for(int key = 0; key < 10; ++key)
         tree.Add(key, new Tagged(key, &freed));
      tree.Clear();
      EXPECT_EQ(freed, 10);
      EXPECT_EQ(tree.GetCount(), 0);
   }

   TEST(QelIntList, IndexedAndSimpleListsDifferOnlyWhereTheIndexKeepsTheFirstAdded)
   {
      Tagged first(1), second(2);
      for(bool simple: {true, false})
      {
         SCOPED_TRACE(simple ? "simple" : "indexed");
         // Both kinds end up with second in front of first. A simple list scans and finds the
         // front entry, tag 2; an indexed list answers from its index, which kept the object added
         // first, tag 1. IndexOf looks at the entries in both kinds.
         TQelIntList list(simple);
         list.AddObject(7, &first);
         list.InsertObject(0, 7, &second);   // in front of the first one added
         EXPECT_EQ(tag_of(list.GetObjectById(7)), simple ? 2 : 1);
         EXPECT_EQ(list.IndexOf(7), 0);
         list.Delete(1);
         // The index lost the key with the entry; the scan still finds the other.
         EXPECT_EQ(tag_of(list.GetObjectById(7)), simple ? 2 : -1);
         EXPECT_EQ(list.IndexOf(7), 0);
         EXPECT_EQ(list.IndexOfObject(&second), 0);
         EXPECT_EQ(list.IndexOfObject(&first), -1);
      }
   }

   TEST(QelIntList, PositionsKeysAndText)
   {
      TQelIntList list(false);
      EXPECT_EQ(list.GetText(), "");
      for(int key: {3, 1, 2})
         list.Add(key);
      EXPECT_EQ(list.GetText(), "3,1,2");
      EXPECT_EQ(list.First(), 3);
      EXPECT_EQ(list.Last(), 2);
      // The argument is a key and the result the position it had, or -1 when absent. In 3,1,2 the
      // key 1 happens to stand at position 1.
      EXPECT_EQ(list.Remove(1), 1);
      EXPECT_EQ(list.Remove(1), -1);
      EXPECT_EQ(list.GetText(), "3,2");
      // Two entries are left, so 2 is the first position past the end.
      EXPECT_THROW(list.Get(2), EListError);
      EXPECT_THROW(list.Get(-1), EListError);
      EXPECT_THROW(list.Delete(5), EListError);
      EXPECT_THROW(TQelIntList().First(), EListError);
   }

   TEST(QelIntList, AnOwningListFreesItsObjectsOnClearAndDestruction)
   {
      int freed = 0;
      {
         TQelIntList list(false);
         list.SetOwnsObjects(true);
         list.AddObject(1, new Tagged(1, &freed));
         list.AddObject(2, new Tagged(2, &freed));
         list.Clear();
         EXPECT_EQ(freed, 2);
         // Clear must empty the index as well, or the lookup would return a freed object.
         EXPECT_EQ(list.GetObjectById(1), nullptr);
         // Left in the list on purpose: the end of the block destroys the list, and that must free
         // the third object.
         list.AddObject(3, new Tagged(3, &freed));
      }
      EXPECT_EQ(freed, 3);
   }

   TEST(QelInt64List, SortWithoutAComparisonOrdersByDescendingKey)
   {
      TqelInt64List list;
      for(std::int64_t key: {5, 9, 1})
         list.Add(key);
      list.Sort();
      EXPECT_EQ(list.Get(0), 9);
      EXPECT_EQ(list.Get(1), 5);
      EXPECT_EQ(list.Get(2), 1);

      TqelInt64List empty;
      empty.Sort();
      EXPECT_EQ(empty.Count(), 0);

      std::mt19937 random(7);
      TqelInt64List many;
      // Keys below 100000 keep their differences within 32 bits, so the default order is well
      // defined here.
      for(int i = 0; i < 1000; ++i)
         many.Add(static_cast<std::int64_t>(random() % 100000));
      many.Sort();
      for(int i = 1; i < many.Count(); ++i)
         ASSERT_GE(many.Get(i - 1), many.Get(i));
      // A negative result puts the first entry in front, so this gives ascending order. It
      // compares rather than subtracts because a 64-bit difference may not fit the int result.
      many.Sort([](TqelInt64List::Entry const &a, TqelInt64List::Entry const &b) {
         return a.Value < b.Value ? -1 : a.Value > b.Value ? 1 : 0;
      });
      for(int i = 1; i < many.Count(); ++i)
         ASSERT_LE(many.Get(i - 1), many.Get(i));
   }

   TEST(QelInt64List, SortingKeysThatWrapStaysWithinTheList)
   {
      // Low 32-bit differences of these keys are no order; the sort must
      // still end and keep every entry.
      TqelInt64List list;
      // Keys use all 64 bits, and only the count is checked afterwards; no order is promised for
      // such keys.
      std::mt19937_64 random(3);
      for(int i = 0; i < 500; ++i)
         list.Add(static_cast<std::int64_t>(random()));
      list.Sort();
      EXPECT_EQ(list.Count(), 500);
   }

   TEST(MethodIntList, KeysAndCallbacksInOrder)
   {
      int called = 0;
      TqelMethodIntList<> list;
      list.AddMethod(10, [&](TObject *) { called += 1; });
      list.AddMethod(20, [&](TObject *) { called += 10; });
      // Adds the key 10 again, this time without a callback. IndexOf and Remove take the first
      // match, so position 0 goes and the entry left at the end has an empty method.
      list.Add(10);
      EXPECT_EQ(list.IndexOf(10), 0);
      // The callbacks add different amounts, so a total of 10 proves that only the one for key 20
      // ran.
      list.GetMethod(list.IndexOf(20))(nullptr);
      EXPECT_EQ(called, 10);
      EXPECT_EQ(list.Remove(30), -1);
      EXPECT_EQ(list.Count(), 3);
      EXPECT_EQ(list.Remove(10), 0);
      EXPECT_EQ(list.First(), 20);
      EXPECT_FALSE(static_cast<bool>(list.LastMethod()));
      EXPECT_THROW(list.Get(3), EListError);
   }

   TEST(ObjectList, OrderRemoveAndClone)
   {
      Tagged a(1), b(2), c(3);
      TqelObjectList list;
      list.Add(&a);
      list.Add(&b);
      list.Insert(0, &c);
      list.Add(&b);
      // The list is c, a, b, b. Each Remove takes the first match, so both calls return 2, and the
      // third finds nothing.
      EXPECT_EQ(list.Remove(&b), 2);
      EXPECT_EQ(list.Remove(&b), 2);
      EXPECT_EQ(list.Remove(&b), -1);
      // The clone holds the same pointers in the same order, not copies of the objects.
      auto const copy = list.Clone();
      ASSERT_EQ(copy->Count(), 2);
      EXPECT_EQ(copy->First(), &c);
      EXPECT_EQ(copy->Last(), &a);
   }

   std::vector<std::uint32_t> values_of(TQelLongWordList const &list)
   {
      return std::vector<std::uint32_t>(list.List(), list.List() + list.Count());
   }

   // Clear also drops the storage, so the capacity afterwards depends only on how many values are
   // added.
   void fill(TQelLongWordList &list, std::initializer_list<std::uint32_t> values)
   {
      list.Clear();
      for(std::uint32_t v: values)
         list.Add(v);
   }

   TEST(LongWordList, GrowsByTheRuleAndPacksWithoutShrinking)
   {
      TQelLongWordList list;
      std::vector<std::int32_t> capacities;
      for(int i = 0; i < 120; ++i)
      {
         list.Add(static_cast<std::uint32_t>(i));
         if(capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
      }
      // The steps follow from the full capacity: up to 8 it grows by 4, up to 64 by 16, and above
      // that by a quarter, rounded down. So 60 becomes 76, 76 + 19 gives 95, 95 + 23 gives 118 and
      // 118 + 29 gives 147.
      EXPECT_EQ(capacities, (std::vector<std::int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));

      fill(list, {0, 4, 0, 0, 7});
      std::int32_t const capacity = list.Capacity();
      list.Pack();
      EXPECT_EQ(values_of(list), (std::vector<std::uint32_t>{4, 7}));
      EXPECT_EQ(list.Capacity(), capacity);
      // Raising the count must fill the new places with zeros, not show values left behind by
      // Pack.
      list.SetCount(4);
      EXPECT_EQ(values_of(list), (std::vector<std::uint32_t>{4, 7, 0, 0}));
      // The value is taken out, the ones behind it close up, and it goes in at position 3.
      list.Move(0, 3);
      EXPECT_EQ(values_of(list), (std::vector<std::uint32_t>{7, 0, 0, 4}));
      // Four items are in the list, so a capacity of 2 would cut some off and is refused.
      EXPECT_THROW(list.SetCapacity(2), EListError);
      list.Clear();
      EXPECT_EQ(list.Count(), 0);
      EXPECT_EQ(list.Capacity(), 0);
   }

   // A parsed line hands all its offsets over at once; the list must end as
   // the same number of Adds would leave it, capacity included.
   TEST(LongWordList, AddAllEndsAsAddsOneAtATime)
   {
      struct Case
      {
         std::int32_t capacity;
         std::int32_t count;   // already in the list
         std::size_t added;
      };
      // The rows cover no items, an exact fit (10 into 10), one item too many (11 into 10, which
      // grows to 26) and additions that need several growth steps. Reserving just the final size
      // would give the right items but a different capacity.
      Case const cases[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 9}, {10, 0, 10}, {10, 0, 11}, {10, 3, 200},
         {2, 2, 1500}, {64, 64, 1}, {65, 10, 100000}};
      for(Case const &c: cases)
      {
         SCOPED_TRACE(std::to_string(c.capacity) + " " + std::to_string(c.count) + " " + std::to_string(c.added));
         TQelLongWordList one_by_one;
         TQelLongWordList at_once;
         for(TQelLongWordList *list: {&one_by_one, &at_once})
         {
            list->SetCapacity(c.capacity);
            for(std::int32_t i = 0; i < c.count; ++i)
               list->Add(static_cast<std::uint32_t>(i));
         }
         std::vector<std::uint32_t> items(c.added);
         for(std::size_t i = 0; i < items.size(); ++i)
            items[i] = static_cast<std::uint32_t>(i * 7 % 5);
         for(std::uint32_t item: items)
            one_by_one.Add(item);
         at_once.AddAll(items.data(), items.size());
         EXPECT_EQ(values_of(at_once), values_of(one_by_one));
         EXPECT_EQ(at_once.Capacity(), one_by_one.Capacity());
      }
   }

   TEST(LongWordList, AssignOperators)
   {
      // The expected order matters. laOr and laXor keep the list's own items in front and append
      // those found only in the source, 3 and 4. laSrcUnique leaves what the source lacks.
      // laDestUnique leaves what only the source has, in reverse order, hence 4, 3.
      struct Case
      {
         TListAssignOp op;
         std::vector<std::uint32_t> expected;
      };
      // List 1, 2, 5 and source 2, 3, 4.
      Case const cases[] = {
         {laCopy, {2, 3, 4}},
         {laAnd, {2}},
         {laOr, {1, 2, 5, 3, 4}},
         {laXor, {1, 5, 3, 4}},
         {laSrcUnique, {1, 5}},
         {laDestUnique, {4, 3}},
      };
      TQelLongWordList source;
      fill(source, {2, 3, 4});
      for(Case const &c: cases)
      {
         SCOPED_TRACE(static_cast<int>(c.op));
         TQelLongWordList list;
         fill(list, {1, 2, 5});
         list.Assign(source, c.op);
         EXPECT_EQ(values_of(list), c.expected);

         TQelLongWordList other;
         TQelLongWordList a;
         fill(a, {1, 2, 5});
         other.Assign(a, c.op, &source);   // first a copy of a, then the operator with the source
         EXPECT_EQ(values_of(other), c.expected);
      }
      // The same operator with a list shorter than its source: 2 is in both, so again 4 and 3
      // remain.
      TQelLongWordList pair;
      fill(pair, {1, 2});
      pair.Assign(source, laDestUnique);
      EXPECT_EQ(values_of(pair), (std::vector<std::uint32_t>{4, 3}));
   }

   TEST(LongWordList, NotifiesForValuesOtherThanZero)
   {
      struct Watched: TQelLongWordList
      {
         std::vector<std::pair<std::uint32_t, TListNotification>> seen;
         void Notify(std::uint32_t item, TListNotification action) override { seen.emplace_back(item, action); }
      };
      Watched list;
      list.Add(0);
      list.Add(3);
      list.Put(1, 3);   // the same value: nothing
      // Replacing a value reports the old one as deleted first and then the new one as added.
      list.Put(1, 4);
      // Removes the zero, which is not reported; the next call removes the 4, which is.
      list.Delete(0);
      list.Delete(0);
      using Seen = std::vector<std::pair<std::uint32_t, TListNotification>>;
      EXPECT_EQ(list.seen, (Seen{{3, lnAdded}, {3, lnDeleted}, {4, lnAdded}, {4, lnDeleted}}));
   }
}
