// The single-instance guard: the first instance, the wake-up of later
// ones, and the mutex of a killed first instance.
#include "tunewright/session/AppExcluder.h"
#include "tunewright/session/Session.h"
#include "tunewright/session/SessionTable.h"
#include "tunewright/session/SessionsFile.h"

#include "messaging/EventReceiver.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Qel::Win32::AppExcluder;

namespace
{
   // Counts the wake-ups that reach the first instance, leaving other events alone.
   class Receiver: public Qel::EventReceiver
   {
   public:
      void receive(Qel::SharedPtr<Qel::Event> &event) override
      {
         if(event->get_type() == AppExcluder::comm_event_signalled::event_id)
            ++signals;
      }
      int signals = 0;
   };

   class AppExcluderTest: public testsupport::DispatchFixture
   {
   protected:
      // Declared before runtime_dir, whose initialiser reads its path. Members are destroyed in
      // reverse order, so the guard also goes before the directory it names.
      testsupport::ScratchDir runtime;
      testsupport::EnvGuard runtime_dir{"XDG_RUNTIME_DIR", runtime.str().c_str()};
   };
}

TEST(AppExcluderKey, IsTheProgramsNameUpToItsFirstDotInLowerCase)
{
   EXPECT_EQ(AppExcluder::key_of_program("/opt/bin/TuneWright.exe"), Qel::StrAsc("tunewright"));
   EXPECT_EQ(AppExcluder::key_of_program("tunewright"), Qel::StrAsc("tunewright"));
   // The cut is at the first dot, not the last: "A.b.c" gives "a" and not "a.b".
   EXPECT_EQ(AppExcluder::key_of_program("/x/A.b.c"), Qel::StrAsc("a"));
   EXPECT_NE(AppExcluder(nullptr, "").get_key().length(), 0u);
}

TEST_F(AppExcluderTest, ALaterInstanceWakesTheFirst)
{
   Receiver receiver;
   AppExcluder first(&receiver, "twtest");
   first.start();
   EXPECT_TRUE(first.get_first_instance());
   struct stat info{};
   // The key names a directory below XDG_RUNTIME_DIR, and only its owner may enter it.
   ASSERT_EQ(::stat((runtime.str() + "/twtest").c_str(), &info), 0);
   EXPECT_EQ(info.st_mode & 0777, 0700u);
   {
      AppExcluder later(nullptr, "twtest");
      // Starting is all a later instance does to wake the first; no separate call sends the
      // signal.
      later.start();
      EXPECT_FALSE(later.get_first_instance());
   }
   // The event arrives through the dispatch loop, so the loop has to be pumped before the count
   // can rise.
   EXPECT_TRUE(platform::pump_until([&] { return receiver.signals >= 1; }, std::chrono::seconds(5)));
   first.stop();
}

TEST_F(AppExcluderTest, TheMutexOfAKilledFirstInstanceIsFree)
{
   // Through the pipe the child reports that it holds the mutex. Without that the parent could
   // start its own guard first and take the mutex itself.
   int ready[2];
   ASSERT_EQ(::pipe(ready), 0);
   pid_t const child = ::fork();
   ASSERT_GE(child, 0);
   if(child == 0)
   {
      AppExcluder held(nullptr, "twkill");
      held.start();
      // Sends 1 only when the child really became the first instance. It then pauses, so that the
      // guard stays alive until the kill and its destructor never runs.
      char const byte = held.get_first_instance() ? 1 : 0;
      (void)!::write(ready[1], &byte, 1);
      ::pause();
      ::_exit(0);
   }
   char byte = 0;
   ASSERT_EQ(::read(ready[0], &byte, 1), 1);
   ASSERT_EQ(byte, 1);
   {
      // While the child lives the mutex must be refused; otherwise the success after the kill
      // would prove nothing. The kill is followed by waitpid, so the child is surely gone before
      // the next guard starts.
      AppExcluder second(nullptr, "twkill");
      second.start();
      EXPECT_FALSE(second.get_first_instance());
   }
   ::kill(child, SIGKILL);
   ::waitpid(child, nullptr, 0);
   AppExcluder next(nullptr, "twkill");
   next.start();
   EXPECT_TRUE(next.get_first_instance()) << "the abandoned mutex is taken";
   ::close(ready[0]);
   ::close(ready[1]);
}

TEST_F(AppExcluderTest, AGuardThatCannotMakeItsObjectsThrowsFromStart)
{
   ::chmod(runtime.str().c_str(), 0500);
   // Neither "none" nor "deeper" exists, and mode 0500 denies the owner new entries in the
   // directory above them.
   testsupport::EnvGuard other("XDG_RUNTIME_DIR", (runtime.str() + "/none/deeper").c_str());
   AppExcluder guard(nullptr, "twfail");
   EXPECT_THROW(guard.start(), std::runtime_error);
   EXPECT_FALSE(guard.get_first_instance());
   ::chmod(runtime.str().c_str(), 0700);
}

namespace
{
   // The first instance's part of the hand-over: every wake-up reads the
   // sessions file into the table.
   class HandOver: public Qel::EventReceiver, public SessionWindowMaker, public SessionWindow
   {
   public:
      // The window maker is one static pointer for all sessions, so the destructor has to take it
      // back before this object is gone.
      explicit HandOver(Qel::StrAsc const &path):
         file(path)
      { Session::set_window_maker(this); }
      ~HandOver() override
      { Session::set_window_maker(nullptr); }

      void receive(Qel::SharedPtr<Qel::Event> &event) override
      {
         if(event->get_type() != AppExcluder::comm_event_signalled::event_id)
            return;
         table.take_sessions_file(file);
         // Notes how many windows had been shown by the end of each wake-up, which tells one
         // reading of two lines from two readings of one.
         opened_by_wake.push_back(shown.size());
      }
      SessionWindow *show_session(Session &session) override
      {
         shown.push_back(session.get_key().c_str());
         // The object is its own window, so a session started again would add "front" to the same
         // list.
         return this;
      }
      void bring_to_front() override
      { shown.push_back("front"); }

      Tunewright::SessionsFile const file;
      Tunewright::SessionTable table;
      std::vector<std::string> shown;
      std::vector<std::size_t> opened_by_wake;
   };
}

TEST_F(AppExcluderTest, TwoStartsBeforeTheFirstWakesBothOpen)
{
   // Declared before the guard that reports to it, so it is destroyed after it.
   HandOver first_app((runtime.str() + "/tunewright.sessions").c_str());
   AppExcluder first(&first_app, "twboth");
   first.start();
   ASSERT_TRUE(first.get_first_instance());
   // each later start appends its line and sets the signal, as the program
   // does; the first handles nothing until both have
   for(char const *station: {"Stn1", "Stn2"})
   {
      std::ostringstream line;
      Session(("--server-address={h} --station={" + std::string(station) + "}").c_str()).format_command_line(line);
      // The line has to be in the file before the signal is set; a wake-up handled in between
      // would find nothing to read.
      first_app.file.append(line.str().c_str());
      AppExcluder later(nullptr, "twboth");
      later.start();
      EXPECT_FALSE(later.get_first_instance());
   }
   ASSERT_TRUE(platform::pump_until([&] { return !first_app.opened_by_wake.empty(); }, std::chrono::seconds(5)));
   // Nothing was pumped during the loop, so both lines were waiting: the first entry is 2, not 1.
   EXPECT_EQ(first_app.opened_by_wake.front(), 2u) << "the first wake-up read both lines";
   // Delivers whatever is still posted. A further wake-up finds the file taken away and must add
   // neither a window nor a "front" to the list.
   testsupport::deliver_posted();
   EXPECT_EQ(first_app.shown, (std::vector<std::string>{"h_Stn1", "h_Stn2"}));
   EXPECT_EQ(first_app.table.size(), 2u);
   first.stop();
}
