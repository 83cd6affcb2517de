/*
 * Checks the reference-counted pointer through what can be seen from outside: the held object, the
 * count, and the messages Base objects write when destroyed. Objects get the address of a local
 * log, and the tests compare that log after a pointer lets go, so the log is declared before the
 * pointers and outlives them. Derived and Other are siblings under Base, which gives converting
 * copies one cast that succeeds and one that must fail. Later tests cover concurrent copies,
 * assignment from inside the held object, moves and objects made by make_shared_ptr.
 */
#include "core/SharedPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

using Qel::SharedPtr;

namespace
{
   // Makes deletion observable: the destructor appends "delete " and the name to the log. With a
   // null log it stays silent.
   struct Base
   {
      explicit Base(std::vector<std::string> *log_ = nullptr, char const *name_ = ""):
         log(log_),
         name(name_)
      { }
      // Virtual because a SharedPtr<Base> is also given Derived objects, which may then be deleted
      // through a Base pointer.
      virtual ~Base()
      {
         if(log != nullptr)
            log->push_back(std::string("delete ") + name);
      }
      // Not owned; it must outlive the object, since the destructor writes to it.
      std::vector<std::string> *log;
      std::string name;
   };

   struct Derived: Base
   {
      using Base::Base;
      // Exists only in Derived, so reading 7 through a converted pointer shows that the cast
      // reached the real object.
      int value = 7;
   };

   // A cast target only: no Other object is created, so a non-null conversion to it has to fail.
   struct Other: Base
   {
      using Base::Base;
   };

   namespace Deep
   {
      // Long enough that the message prefix and this name together pass 255 characters.
      struct AnExtremelyLongNameThatGoesOnAndOnToOverflowTheTextBufferOfTheExceptionSoThatWeCanSeeTheCut0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789
      { };
   }
}

TEST(SharedPtr, NullPointerHasItsOwnCountAndThrowsOnUse)
{
   SharedPtr<Derived> null;
   EXPECT_EQ(null.get_rep(), nullptr);
   EXPECT_EQ(null.get_reference_count(), 1);
   // Copying a null pointer shares its count just as copying a held object does, hence 2.
   SharedPtr<Derived> copy(null);
   EXPECT_EQ(null.get_reference_count(), 2);

   SharedPtr<Derived> other_null;
   other_null = null; // the same (null) object: nothing changes
   // Both sides already hold null, so other_null keeps its own count of 1 and does not join the
   // other one, which stays at 2.
   EXPECT_EQ(other_null.get_reference_count(), 1);
   EXPECT_EQ(null.get_reference_count(), 2);

   EXPECT_THROW((void)null->value, Qel::SharedPtrException<Derived>);
   EXPECT_THROW((void)*null, std::exception);
   try
   {
      (void)null->value;
   }
   catch(Qel::SharedPtrException<Derived> &e)
   {
      // The type name carries "class" in front although Derived is a struct; a scalar such as int
      // gets no such word.
      EXPECT_STREQ(e.what(), "attempt to reference null pointer of type class (anonymous namespace)::Derived");
      Qel::SharedPtrException<Derived> const copied(e);
      EXPECT_STREQ(copied.what(), e.what());
   }
}

TEST(SharedPtr, ExceptionTextIsCutAt255Characters)
{
   using Long = Deep::AnExtremelyLongNameThatGoesOnAndOnToOverflowTheTextBufferOfTheExceptionSoThatWeCanSeeTheCut0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789;
   Qel::SharedPtrException<Long> const e;
   EXPECT_EQ(std::strlen(e.what()), 255u);
   // rfind with position 0 can match only at the start, so a result of 0 means the text begins
   // with this prefix.
   EXPECT_EQ(std::string(e.what()).rfind("attempt to reference null pointer of type class (anonymous namespace)::Deep::", 0), 0u);
   Qel::SharedPtrException<int> const scalar;
   EXPECT_STREQ(scalar.what(), "attempt to reference null pointer of type int");
}

TEST(SharedPtr, LastReferenceDeletesTheObject)
{
   std::vector<std::string> log;
   {
      SharedPtr<Base> a(new Base(&log, "a"));
      {
         SharedPtr<Base> b(a);
         SharedPtr<Base> c;
         // c leaves its own null count and joins the one shared by a and b, which makes 3.
         c = b;
         EXPECT_EQ(a.get_reference_count(), 3);
      }
      EXPECT_EQ(a.get_reference_count(), 1);
      EXPECT_TRUE(log.empty());
      // a held the last reference to the first object, so the assignment itself deletes it, before
      // the scope ends.
      a = SharedPtr<Base>(new Base(&log, "b"));
      EXPECT_EQ(log, std::vector<std::string>{ "delete a" });
      SharedPtr<Base> &same = a;
      // Self-assignment at a count of 1: dropping the old reference before taking the new one
      // would delete the object.
      a = same;
      EXPECT_EQ(a.get_reference_count(), 1);
   }
   EXPECT_EQ(log, (std::vector<std::string>{ "delete a", "delete b" }));
}

TEST(SharedPtr, BindGivesAFreshCountWhenShared)
{
   std::vector<std::string> log;
   SharedPtr<Base> a(new Base(&log, "old"));
   SharedPtr<Base> b(a);
   Base *const old = a.get_rep();
   // Binding the object already held changes nothing. Treating it as new would give one object two
   // separate counts and delete it twice.
   a.bind(old);
   EXPECT_EQ(a.get_reference_count(), 2);

   // a leaves the shared count, so 2 becomes 1 and 1. The old object lives on because b still
   // holds it.
   a.bind(new Base(&log, "new"));
   EXPECT_EQ(a.get_reference_count(), 1);
   EXPECT_EQ(b.get_reference_count(), 1);
   EXPECT_EQ(b.get_rep(), old);
   EXPECT_TRUE(log.empty());

   // the last reference: the old object goes, count and lock are reused
   b.bind(new Base(&log, "newer"));
   EXPECT_EQ(log, std::vector<std::string>{ "delete old" });
   EXPECT_EQ(b.get_reference_count(), 1);
   // Binding null deletes the held object too, and the pointer still reports a count of 1.
   b.bind(nullptr);
   EXPECT_EQ(log, (std::vector<std::string>{ "delete old", "delete newer" }));
   EXPECT_EQ(b.get_reference_count(), 1);
}

TEST(SharedPtr, ConvertingCopyChecksTheClass)
{
   std::vector<std::string> log;
   SharedPtr<Base> base(new Derived(&log, "d"));
   // Going from base to derived class is checked at run time. On success the new pointer joins the
   // same count.
   SharedPtr<Derived> derived(base);
   EXPECT_EQ(derived->value, 7);
   EXPECT_EQ(base.get_reference_count(), 2);

   SharedPtr<Base> up(derived);
   EXPECT_EQ(base.get_reference_count(), 3);

   try
   {
      SharedPtr<Other> wrong(base);
      FAIL() << "no exception";
   }
   catch(std::bad_cast &e)
   {
      EXPECT_STREQ(e.what(), "bad cast");
   }
   // The failed conversion must not leave a reference behind, or the object would never be
   // deleted.
   EXPECT_EQ(base.get_reference_count(), 3);

   SharedPtr<Base> null_base;
   // Null has no class to check, so it converts even to Other and shares the source's count.
   SharedPtr<Other> null_other(null_base);
   EXPECT_EQ(null_other.get_rep(), nullptr);
   EXPECT_EQ(null_base.get_reference_count(), 2);

   SharedPtr<Base> assigned;
   assigned = derived;
   // The four holders are base, derived, up and assigned.
   EXPECT_EQ(base.get_reference_count(), 4);
   EXPECT_TRUE(log.empty());
}

TEST(SharedPtr, CopiesOnManyThreadsKeepTheCount)
{
   std::vector<std::string> log;
   SharedPtr<Base> shared(new Base(&log, "x"));
   std::vector<std::thread> threads;
   for(int t = 0; t < 4; ++t)
   {
      // Capturing by value gives each closure its own reference. Each pass adds two references and
      // drops them again, so four threads of 2000 passes make 16000 increments on one count, and a
      // lost update would show in the final value.
      threads.emplace_back([shared]() {
         for(int i = 0; i < 2000; ++i)
         {
            SharedPtr<Base> copy(shared);
            SharedPtr<Base> again;
            again = copy;
         }
      });
   }
   // The threads must end before the count is read, as their captured copies are counted too.
   for(auto &t: threads)
      t.join();
   EXPECT_EQ(shared.get_reference_count(), 1);
   EXPECT_TRUE(log.empty());
}

namespace
{
   // A list node that owns its successor, so deleting a node releases the one after it.
   struct Node
   {
      explicit Node(int value_):
         value(value_)
      { }
      int value;
      SharedPtr<Node> next;
   };
}

TEST(SharedPtr, AssigningFromInsideTheHeldObjectIsSafe)
{
   SharedPtr<Node> head(new Node(1));
   head->next = SharedPtr<Node>(new Node(2));
   head->next->next = SharedPtr<Node>(new Node(3));
   // The new reference has to be taken before the old one is dropped; in the other order
   // head->next would be read from a deleted node.
   head = head->next; // drops node 1, which holds the source
   EXPECT_EQ(head->value, 2);
   // Node 1 took its own reference to node 2 with it, so head is the only holder left.
   EXPECT_EQ(head.get_reference_count(), 1);
   head = head->next;
   EXPECT_EQ(head->value, 3);
   EXPECT_EQ(head->next.get_rep(), nullptr);
}

TEST(SharedPtr, MovesTakeTheReferenceOverAndJointBlocksDeleteOnce)
{
   std::vector<std::string> log;
   {
      SharedPtr<Base> a(new Base(&log, "a"));
      SharedPtr<Base> b(a);
      SharedPtr<Base> moved(std::move(a));
      // The move hands over a's reference without adding one: b and moved make 2.
      EXPECT_EQ(moved.get_reference_count(), 2);
      EXPECT_EQ(a.get_rep(), nullptr);
      EXPECT_EQ(a.get_reference_count(), 1);
      // one moved from is an ordinary null again once it is copied or bound
      SharedPtr<Base> copy_of_null(a);
      EXPECT_EQ(copy_of_null.get_rep(), nullptr);
      a.bind(new Base(&log, "rebound"));
      EXPECT_EQ(a.get_reference_count(), 1);
      // unheld() is that state from the start, and as usable
      SharedPtr<Base> unheld = SharedPtr<Base>::unheld();
      EXPECT_EQ(unheld.get_rep(), nullptr);
      EXPECT_EQ(unheld.get_reference_count(), 1);
      EXPECT_THROW(*unheld, Qel::SharedPtrException<Base>);
      SharedPtr<Base> copy_of_unheld(unheld);
      // A copy of an unheld pointer reports 1, where the copy of a default null pointer raises the
      // shared count to 2.
      EXPECT_EQ(copy_of_unheld.get_reference_count(), 1);
      unheld = copy_of_null;
      EXPECT_EQ(unheld.get_rep(), nullptr);
      SharedPtr<Base> filled = SharedPtr<Base>::unheld();
      filled = Qel::make_shared_ptr<Base>(&log, "filled");
      EXPECT_EQ(filled.get_reference_count(), 1);

      SharedPtr<Base> joint = Qel::make_shared_ptr<Derived>(&log, "joint");
      EXPECT_EQ(joint.get_reference_count(), 1);
      SharedPtr<Derived> const as_derived(joint);
      EXPECT_EQ(as_derived->value, 7);
      // moved gives up "a", which b still holds, so nothing is deleted. It takes over joint's
      // reference and shares the object with as_derived, hence 2.
      moved = std::move(joint);
      EXPECT_EQ(log, std::vector<std::string>{});
      EXPECT_EQ(moved.get_reference_count(), 2);
      EXPECT_EQ(b.get_reference_count(), 1);

      // the last reference to a joint block rebinds: the object goes, the
      // block stays as the new object's count
      SharedPtr<Base> last = Qel::make_shared_ptr<Base>(&log, "last");
      last.bind(new Base(&log, "after"));
      EXPECT_EQ(log, std::vector<std::string>{ "delete last" });
   }
   // Sorting takes the order of destruction out of the comparison. What remains is that six
   // objects were each deleted exactly once.
   std::sort(log.begin(), log.end());
   EXPECT_EQ(log, (std::vector<std::string>{ "delete a", "delete after", "delete filled", "delete joint", "delete last", "delete rebound" }));
}
