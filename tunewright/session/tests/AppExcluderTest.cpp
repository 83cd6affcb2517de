// The single-instance guard: the first instance, the wake-up of later
// ones, and the mutex of a killed first instance.
#include "tunewright/session/AppExcluder.h"

#include "messaging/EventReceiver.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Qel::Win32::AppExcluder;

namespace
{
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
      testsupport::ScratchDir runtime;
      testsupport::EnvGuard runtime_dir{"XDG_RUNTIME_DIR", runtime.str().c_str()};
   };
}

TEST(AppExcluderKey, IsTheProgramsNameUpToItsFirstDotInLowerCase)
{
   EXPECT_EQ(AppExcluder::key_of_program("/opt/bin/TuneWright.exe"), Qel::StrAsc("tunewright"));
   EXPECT_EQ(AppExcluder::key_of_program("tunewright"), Qel::StrAsc("tunewright"));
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
   ASSERT_EQ(::stat((runtime.str() + "/twtest").c_str(), &info), 0);
   EXPECT_EQ(info.st_mode & 0777, 0700u);
   {
      AppExcluder later(nullptr, "twtest");
      later.start();
      EXPECT_FALSE(later.get_first_instance());
   }
   EXPECT_TRUE(platform::pump_until([&] { return receiver.signals >= 1; }, std::chrono::seconds(5)));
   first.stop();
}

TEST_F(AppExcluderTest, TheMutexOfAKilledFirstInstanceIsFree)
{
   int ready[2];
   ASSERT_EQ(::pipe(ready), 0);
   pid_t const child = ::fork();
   ASSERT_GE(child, 0);
   if(child == 0)
   {
      AppExcluder held(nullptr, "twkill");
      held.start();
      char const byte = held.get_first_instance() ? 1 : 0;
      (void)!::write(ready[1], &byte, 1);
      ::pause();
      ::_exit(0);
   }
   char byte = 0;
   ASSERT_EQ(::read(ready[0], &byte, 1), 1);
   ASSERT_EQ(byte, 1);
   {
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
   testsupport::EnvGuard other("XDG_RUNTIME_DIR", (runtime.str() + "/none/deeper").c_str());
   AppExcluder guard(nullptr, "twfail");
   EXPECT_THROW(guard.start(), std::runtime_error);
   EXPECT_FALSE(guard.get_first_instance());
   ::chmod(runtime.str().c_str(), 0700);
}
