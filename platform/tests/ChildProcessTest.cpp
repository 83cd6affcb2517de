/*
 * Runs real programs, mostly sh and sleep, through ChildProcess and checks how they start, end and
 * are reaped. A test usually starts a child, waits with a time limit and then reads the exit code;
 * is_gone asks the kernel whether the pid still exists. Where the outcome comes at an unknown
 * moment, the tests poll instead of sleeping for a fixed time. SignalGuard and the testsupport
 * helpers hold what a test changes in its own process or on disk.
 */
#include "platform/ChildProcess.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::ChildProcess;

namespace
{
   // True once the process is gone for good: reaped, not a zombie.
   bool is_gone(pid_t pid)
   { return ::kill(pid, 0) != 0 && errno == ESRCH; }

   bool becomes_gone(pid_t pid)
   {
      // At most 1000 rounds of 10 ms, about 10 s, but it stops as soon as the pid is gone.
      for(int i = 0; i < 1000 && !is_gone(pid); ++i)
         std::this_thread::sleep_for(10ms);
      return is_gone(pid);
   }

   // Sets a signal's disposition for the test and puts the old one back.
   class SignalGuard
   {
   public:
      SignalGuard(int signal, void (*handler)(int)):
         signal(signal)
      { old = std::signal(signal, handler); }
      // Runs on every way out of the test, a failed ASSERT's return included, so later tests do
      // not inherit the changed disposition.
      ~SignalGuard()
      { std::signal(signal, old); }

   private:
      int signal;
      void (*old)(int);
   };
}

TEST(ChildProcess, ExitCodesAndSignalsAsTheChildEnded)
{
   struct Case
   {
   char const *script = R"sh(echo "$(cut -d' ' -f5 /proc/$$/stat) $$ $(pwd)" > "$0")sh";
      int exit_code;
   };
   // A signal is expected as 128 plus its number, as shells report it: SIGKILL is 9, giving 137,
   // and SIGTERM is 15, giving 143.
   for(auto const &c: {Case{"exit 0", 0}, Case{"exit 3", 3}, Case{"exit 255", 255}, Case{"kill -KILL $$", 128 + SIGKILL},
                       Case{"kill -TERM $$", 128 + SIGTERM}})
   {
      ChildProcess child("sh", {"-c", c.script});
      ASSERT_TRUE(child.wait_for(10s)) << c.script;
      EXPECT_TRUE(child.has_ended());
      EXPECT_EQ(child.get_exit_code(), c.exit_code) << c.script;
      EXPECT_TRUE(is_gone(child.get_pid())) << c.script;
   }
}

// A program that cannot be started must fail in the constructor, with the system's error code, and
// not show up later as an exit code.
TEST(ChildProcess, AMissingProgramThrowsItsReason)
{
   try
   {
      ChildProcess child("no-such-program-of-ours", {});
      FAIL() << "started";
   }
   catch(std::system_error const &e)
   {
      EXPECT_EQ(e.code().value(), ENOENT);
   }
   // A folder exists but cannot be executed. Only the exception's type is checked here, not its
   // code.
   EXPECT_THROW(ChildProcess("/", {}), std::system_error);
}

// The quotes, spaces, dashes and "#" would be changed or lost if the arguments were joined and
// parsed by a shell. The "sh" after the script becomes $0, so the three tested values are $1 to
// $3.
TEST(ChildProcess, ArgumentsArriveAsTheyAre)
{
   // the child compares what it got with what we meant
   ChildProcess child(
      "sh", {"-c", R"(test "$#" = 3 && test "$1" = 'say "hi" now' && test "$2" = '--x' && test "$3" = '#1')", "sh",
             "say \"hi\" now", "--x", "#1"});
   ASSERT_TRUE(child.wait_for(10s));
   EXPECT_EQ(child.get_exit_code(), 0);
}

TEST(ChildProcess, TheChildGetsSigpipeAtItsDefault)
{
   // Must come before the child starts: an ignored signal stays ignored across exec unless the
   // spawning code resets it.
   SignalGuard ignoring(SIGPIPE, SIG_IGN);
   ChildProcess child("sh", {"-c", "kill -PIPE $$; exit 7"});
   ASSERT_TRUE(child.wait_for(10s));
   EXPECT_EQ(child.get_exit_code(), 128 + SIGPIPE) << "an ignored SIGPIPE would have let it exit 7";
}

TEST(ChildProcess, TerminateEndsAndReapsTheChild)
{
   ChildProcess child("sleep", {"30"});
   // With no time to wait, this only asks whether the child has ended; sleep still runs.
   EXPECT_FALSE(child.wait_for(0ms));
   child.terminate();
   EXPECT_TRUE(child.has_ended());
   EXPECT_TRUE(is_gone(child.get_pid()));

   // one that ignores SIGTERM gets SIGKILL after the grace time
   testsupport::ScratchDir dir;
   auto const ready = (dir / "trapped").string();
   ChildProcess stubborn("sh", {"-c", "trap '' TERM; : > \"$0\"; while :; do sleep 1; done", ready});
   // The script makes the file after setting its trap. Without this wait SIGTERM could come before
   // the trap, and the child would end with 143 instead of 137.
   for(int i = 0; i < 1000 && !std::filesystem::exists(ready); ++i)
      std::this_thread::sleep_for(10ms);
   ASSERT_TRUE(std::filesystem::exists(ready));
   stubborn.terminate(100ms);
   EXPECT_TRUE(stubborn.has_ended());
   EXPECT_EQ(stubborn.get_exit_code(), 128 + SIGKILL);
   EXPECT_TRUE(is_gone(stubborn.get_pid()));
}

TEST(ChildProcess, AChildNobodyWaitsForIsReapedInTheBackground)
{
   // The pids are copied out because the ChildProcess objects are destroyed, without a wait,
   // before the checks.
   pid_t quick = -1, slow = -1;
   {
      ChildProcess a("true", {});
      ChildProcess b("sleep", {"0.2"});
      quick = a.get_pid();
      slow = b.get_pid();
   }
   EXPECT_TRUE(becomes_gone(quick));
   EXPECT_TRUE(becomes_gone(slow));
   // and the reaper starts again for a later one
   pid_t later = -1;
   {
      ChildProcess c("true", {});
      later = c.get_pid();
   }
   EXPECT_TRUE(becomes_gone(later));
}

TEST(ChildProcess, TheEnvironmentCanSetOneVariable)
{
   testsupport::EnvGuard guard("QEL_CHILD_TEST", "old");
   auto const environment = ChildProcess::environment_with("QEL_CHILD_TEST", "8123");
   std::size_t found = 0;
   for(auto const &entry: environment)
      found += entry.rfind("QEL_CHILD_TEST=", 0) == 0;
   // The variable is already set to "old", so a count of 1 shows that the entry was replaced, not
   // added beside the old one.
   EXPECT_EQ(found, 1u);
   // A non-empty PATH shows that the rest of the environment came along.
   ChildProcess child("sh", {"-c", R"(test "$QEL_CHILD_TEST" = 8123 && test -n "$PATH")"}, &environment);
   ASSERT_TRUE(child.wait_for(10s));
   EXPECT_EQ(child.get_exit_code(), 0);
}

TEST(ChildProcess, OptionsGiveAProcessGroupAndAFolderOfItsOwn)
{
   testsupport::ScratchDir dir;
   auto const out = (dir / "seen").string();
   // prints its process group (field 5 of its stat), its pid and its folder
   char const *script = R"sh(echo "$(cut -d' ' -f5 /proc/$$/stat) $$ $(pwd)" > "$0")sh";
   {
      ChildProcess child("sh", {"-c", script, out}, nullptr, platform::SpawnOptions{true, "/"});
      ASSERT_TRUE(child.wait_for(10s));
      ASSERT_EQ(child.get_exit_code(), 0);
      auto const pid = std::to_string(child.get_pid());
      // A group leader's group id equals its pid, so the line starts with the same number twice.
      EXPECT_EQ(testsupport::read_file(out), pid + " " + pid + " /\n") << "leads a group of its own, started in /";
   }
   ChildProcess plain("sh", {"-c", script, out});
   ASSERT_TRUE(plain.wait_for(10s));
   // Compares the group id with the space after it, so that group 12 does not match 123.
   EXPECT_EQ(testsupport::read_file(out).substr(0, std::to_string(::getpgrp()).size() + 1),
             std::to_string(::getpgrp()) + " ")
      << "without the option it stays in ours";
}
