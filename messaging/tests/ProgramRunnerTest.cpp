/*
 * Runs real shell commands and small scripts through the program runner and checks the outcome,
 * exit code, message and process id it leaves. Without a thread, start() comes back with the
 * result already set; with one, the result arrives as an event while the message loop is pumped.
 * Process ids are probed afterwards to show that programs were ended and reaped, or deliberately
 * left running. Where a test needs to control how long a program lives, the program waits on
 * something the test holds.
 */
#include "messaging/ProgramRunner.h"

#include "messaging/EventReceiver.h"
#include "testsupport/DispatchFixture.h"

#include "core/SharedPtr.h"
#include "platform/MessageLoop.h"
#include "testsupport/Files.h"
#include "testsupport/HeldProgram.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using Qel::StrAsc;
using Qel::Win32::ProgramRunner;

namespace
{
   // Signal 0 sends nothing and only asks whether the process exists. A zombie still exists, so
   // ESRCH means that the process was reaped as well as ended. The test for a positive pid matters
   // because 0 and negative values address process groups.
   bool is_gone(pid_t pid)
   { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

   // Polls for up to about 10 seconds (1000 waits of 10 ms). The last call tells a process that
   // went away from a loop that ran out.
   bool becomes_gone(pid_t pid)
   {
      for(int i = 0; i < 1000 && !is_gone(pid); ++i)
         std::this_thread::sleep_for(10ms);
      return is_gone(pid);
   }

   // No receiver and both flags false: start() runs the program in the calling thread and waits
   // for it, so the results can be read as soon as it returns.
   ProgramRunner synchronous(char const *file, char const *parameters, std::uint32_t timeout = 10000, char const *verb = "")
   { return ProgramRunner(nullptr, file, parameters, timeout, 0, false, false, verb); }

   struct Ended
   {
      std::uint32_t outcome;
      std::string message;
      std::uint32_t exit_code;
      ProgramRunner *runner;
   };

   class EndReceiver: public Qel::EventReceiver
   {
   public:
      void receive(Qel::SharedPtr<Qel::Event> &event) override
      {
         if(event->get_type() != ProgramRunner::event_program_ended::event_id)
            return;
         // The cast relies on the event id checked just above; another event type must not get
         // this far.
         auto const *ended = static_cast<ProgramRunner::event_program_ended *>(event.get_rep());
         heard.push_back(Ended{ended->outcome, ended->message.c_str(), ended->exit_code, ended->runner});
      }
      std::vector<Ended> heard;
   };

   using ProgramRunnerTest = testsupport::DispatchFixture;
}

TEST(ProgramRunner, ExitCodesOfProgramsThatEnd)
{
   struct Case
   {
      char const *file;
      char const *parameters;
      std::uint32_t exit_code;
   };
   // Both quotation marks and braces keep the shell command together as one parameter. The last
   // case has the shell kill itself, and an end by signal is reported as 128 plus the signal
   // number, here 128 + 9 = 137.
   for(auto const &c: {Case{"false", "", 1}, Case{"true", "", 0}, Case{"sh", "-c \"exit 42\"", 42},
                       Case{"sh", "-c {kill -KILL $$}", 128 + SIGKILL}})
   {
      auto runner = synchronous(c.file, c.parameters);
      runner.start();
      EXPECT_EQ(runner.get_outcome(), ProgramRunner::outcome_ended) << c.file << " " << c.parameters;
      EXPECT_EQ(runner.get_exit_code(), c.exit_code) << c.file << " " << c.parameters;
      EXPECT_EQ(runner.get_message().length(), 0u);
      EXPECT_TRUE(is_gone(runner.get_process_id()));
   }
}

TEST(ProgramRunner, TheParametersReachTheProgramAsSplitTokens)
{
   testsupport::ScratchDir dir;
   auto const script = dir / "check";
   // The script does the checking itself: it exits with 0 only if it got exactly three arguments
   // with the expected text. The braces must vanish while the quotation marks inside them stay,
   // and #1 must arrive as an ordinary word.
   testsupport::write_file(
      script, "#!/bin/sh\n"
              "test \"$#\" = 3 && test \"$1\" = 'say \"hi\" now' && test \"$2\" = --x && test \"$3\" = '#1'\n");
   // The script is started directly and not through sh, so it needs execute permission.
   std::filesystem::permissions(script, std::filesystem::perms::owner_all);
   auto runner = synchronous(script.c_str(), "{say \"hi\" now} --x #1");
   runner.start();
   EXPECT_EQ(runner.get_outcome(), ProgramRunner::outcome_ended) << runner.get_message().c_str();
   EXPECT_EQ(runner.get_exit_code(), 0u);
}

TEST(ProgramRunner, AProgramThatRunsTooLongIsEndedAtTheTimeOut)
{
   auto const started = std::chrono::steady_clock::now();
   // The program would sleep for 10 seconds against a limit of 1000 ms, so an end within 2 seconds
   // can only come from the time-out.
   auto runner = synchronous("sleep", "10", 1000);
   runner.start();
   auto const took = std::chrono::steady_clock::now() - started;
   EXPECT_EQ(runner.get_outcome(), ProgramRunner::outcome_not_ended);
   EXPECT_EQ(runner.get_exit_code(), 0u);
   EXPECT_LT(took, 2s);
   // The runner counts whole milliseconds of the tick count: its second can
   // end up to a millisecond before the steady clock's.
   EXPECT_GE(took, 1s - 1ms);
   EXPECT_TRUE(is_gone(runner.get_process_id())) << "ended and reaped";
}

TEST(ProgramRunner, StartFailuresCarryTheirText)
{
   struct Case
   {
      char const *file;
      char const *parameters;
      char const *verb;
      std::string message;
   };
   // A message joins the text, the error number and its description with the separator ","
   // including the quotation marks. Number 2 is ENOENT and 22 is EINVAL. The unmatched quotation
   // mark and brace fail although the program exists, since the parameters are split before
   // anything is started.
   for(auto const &c: {
          Case{"no-such-program-of-ours", "", "", "program start failed\",\"2\",\"No such file or directory"},
          Case{"true", "", "print", "program start failed\",\"22\",\"unsupported verb"},
          Case{"true", "\"open", "", "program start failed\",\"22\",\"Unmatched quotation marks in input"},
          Case{"true", "}", "open", "program start failed\",\"22\",\"Unmatched braces in input"},
       })
   {
      auto runner = synchronous(c.file, c.parameters, 10000, c.verb);
      runner.start();
      EXPECT_EQ(runner.get_outcome(), ProgramRunner::outcome_start_failed) << c.file;
      EXPECT_EQ(std::string(runner.get_message().c_str()), c.message);
      EXPECT_EQ(runner.get_process_id(), 0);
   }
   auto open = synchronous("true", "", 10000, "Open");
   // The verb is compared without regard to case: "Open" starts the program just as "open" and an
   // empty verb do.
   open.start();
   EXPECT_EQ(open.get_outcome(), ProgramRunner::outcome_ended);
}

TEST(ProgramRunner, AProgramNotWaitedForIsLeftRunningAndReapedLater)
{
   // the program runs until the test lets it end
   testsupport::ScratchDir dir;
   auto const go = (dir / "go").string();
   // The word after the command becomes $0 in the shell, so the loop waits for the file named by
   // go. The path is not quoted, so it must contain no blanks.
   auto const parameters = "-c {while [ ! -e \"$0\" ]; do sleep 0.02; done} " + go;
   ProgramRunner runner(nullptr, "sh", parameters.c_str(), 10000, 0, false, true, "open");
   runner.start();
   EXPECT_EQ(runner.get_outcome(), ProgramRunner::outcome_not_ended);
   EXPECT_EQ(runner.get_exit_code(), 0u);
   pid_t const pid = runner.get_process_id();
   ASSERT_GT(pid, 0);
   EXPECT_FALSE(is_gone(pid)) << "left running";
   testsupport::write_file(go, "");
   // Creating the file ends the loop. The pid only disappears once the child has been waited for,
   // so this also shows that reaping goes on after start() has returned.
   EXPECT_TRUE(becomes_gone(pid)) << "no zombie left";
}

TEST_F(ProgramRunnerTest, AThreadedRunReportsThroughItsEvent)
{
   EndReceiver receiver;
   ProgramRunner runner(&receiver, "sh", "-c {exit 5}", 10000, 0, true, false, "");
   runner.start();
   ASSERT_TRUE(platform::pump_until([&] { return !receiver.heard.empty(); }, 10s));
   ASSERT_EQ(receiver.heard.size(), 1u);
   EXPECT_EQ(receiver.heard[0].outcome, ProgramRunner::outcome_ended);
   EXPECT_EQ(receiver.heard[0].exit_code, 5u);
   EXPECT_EQ(receiver.heard[0].message, "");
   EXPECT_EQ(receiver.heard[0].runner, &runner);

   ProgramRunner failing(&receiver, "no-such-program-of-ours", "", 10000, 0, true, false, "");
   // In a threaded run a failed start is reported by event too, as a second entry with the same
   // receiver.
   failing.start();
   ASSERT_TRUE(platform::pump_until([&] { return receiver.heard.size() == 2; }, 10s));
   EXPECT_EQ(receiver.heard[1].outcome, ProgramRunner::outcome_start_failed);
   EXPECT_EQ(receiver.heard[1].message.rfind("program start failed", 0), 0u);
}

TEST_F(ProgramRunnerTest, DestroyingAThreadedRunnerEndsItsProgram)
{
   EndReceiver receiver;
   pid_t pid = 0;
   auto const started = std::chrono::steady_clock::now();
   {
      auto runner = std::make_unique<ProgramRunner>(&receiver, "sleep", "30", ProgramRunner::no_timeout, 0, true, false, "");
      runner->start();
      // start() may return before the thread has launched the program, so this waits up to 5
      // seconds for the pid. Destroying the runner earlier could leave no process to check.
      for(int i = 0; i < 1000 && runner->get_process_id() == 0; ++i)
         std::this_thread::sleep_for(5ms);
      pid = runner->get_process_id();
      ASSERT_GT(pid, 0);
   }
   // The program sleeps for 30 seconds and has no time-out, so finishing this early shows that the
   // destructor ended it.
   EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
   EXPECT_TRUE(is_gone(pid));
   ASSERT_TRUE(platform::pump_until([&] { return !receiver.heard.empty(); }, 10s));
   // The event is delivered after the runner is gone. Its runner pointer dangles by now and must
   // not be followed.
   EXPECT_EQ(receiver.heard[0].outcome, ProgramRunner::outcome_not_ended);
}

TEST_F(ProgramRunnerTest, AStopRequestEndsTheProgramAndTheJobReportsWithoutBeingWaitedFor)
{
   testsupport::HeldProgram const held(dir);
   auto const script = dir / "held.sh";
   testsupport::write_file(script, "#!/bin/sh\n" + held.hold_lines() + "exit 7\n");
   std::filesystem::permissions(script, std::filesystem::perms::owner_all);
   EndReceiver receiver;
   ProgramRunner runner(&receiver, script.c_str(), "", ProgramRunner::no_timeout, 0, true, false, "");
   runner.start();
   ASSERT_TRUE(held.has_started());
   // The script can say it started before the runner's thread has stored
   // its process id.
   ASSERT_TRUE(platform::pump_until([&] { return runner.get_process_id() > 0; }, 10s));
   pid_t const pid = runner.get_process_id();
   runner.request_stop();
   // the caller goes on; the job's end comes as its event
   ASSERT_TRUE(platform::pump_until([&] { return !receiver.heard.empty(); }, 10s));
   EXPECT_EQ(receiver.heard[0].outcome, ProgramRunner::outcome_not_ended);
   // The script would exit with 7 if it reached its last line; 0 is what a program that was
   // stopped reports.
   EXPECT_EQ(receiver.heard[0].exit_code, 0u);
   EXPECT_TRUE(is_gone(pid)) << "the program was ended before the report";
}
