/*
 * Runs a child process as one job and records how it went. start() calls execute() directly or
 * through the base Thread; execute() lets run_program() do the work, then posts the result to the
 * receiver if that still exists. The wait is cut into short slices so that stop_requested and
 * no_wait, atomics that another thread may set, are noticed while the program runs. The runner has
 * to outlive its job, so the destructor waits for it.
 */
#include "messaging/ProgramRunner.h"

#include "messaging/EventReceiver.h"

#include "core/CommandLine.h"
#include "core/MsgExcept.h"
#include "core/OsException.h"
#include "core/SmallUtils.h"
#include "platform/ChildProcess.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace Qel::Win32
{
   namespace
   {
      // How long one wait lasts before a stop request is looked at again.
      constexpr std::uint32_t wait_slice_ms = 100;
      // What a program ended on a time-out gets between SIGTERM and SIGKILL.
      constexpr std::chrono::milliseconds termination_grace(500);

      char const *const start_failed = "program start failed";

      StrAsc start_failure(int error, char const *description = nullptr)
      {
         if(description != nullptr)
            return OsException(static_cast<std::uint32_t>(error), start_failed, description).what();
         return OsException(static_cast<std::uint32_t>(error), start_failed).what();
      }
   }

   std::uint32_t const ProgramRunner::event_program_ended::event_id =
      Event::registerType("Qel::Win32::ProgramRunner::event_program_ended");

   ProgramRunner::event_program_ended::event_program_ended(
      EventReceiver *receiver, std::uint32_t outcome_, StrAsc const &message_, std::uint32_t exit_code_,
      ProgramRunner *runner_):
      Event(event_id, receiver),
      outcome(outcome_),
      message(message_),
      exit_code(exit_code_),
      runner(runner_)
   { }

   ProgramRunner::ProgramRunner(
      EventReceiver *receiver_, StrAsc const &file_, StrAsc const &parameters_, std::uint32_t timeout_,
      std::int32_t show_command_, bool use_thread_, bool no_wait_, StrAsc const &verb_):
      receiver(receiver_),
      file(file_),
      parameters(parameters_),
      timeout(timeout_),
      show_command(show_command_),
      verb(verb_),
      stop_requested(false),
      use_thread(use_thread_),
      no_wait(no_wait_),
      terminate_on_timeout(true),
      exit_code(0),
      outcome(outcome_not_ended),
      process_id(0)
   { }

   // A derived class whose execute() uses its own members has to wait in its own destructor,
   // because those members are already gone when this one runs.
   ProgramRunner::~ProgramRunner()
   { ProgramRunner::wait_for_end(); }

   void ProgramRunner::start()
   {
      // A flag left over from an earlier stop would skip the wait loop and end the new program at
      // once.
      stop_requested = false;
      if(use_thread)
         Thread::start();
      else
         execute();
   }

   void ProgramRunner::wait_for_end()
   {
      // The flag goes up before the join; otherwise a job with no_timeout would hold the caller
      // until the program ended by itself.
      stop_requested = true;
      Thread::wait_for_end();
   }

   void ProgramRunner::execute()
   {
      run_program();
      if(EventReceiver::is_valid_instance(receiver))
      {
         try
         {
            (new event_program_ended(receiver, outcome, message, exit_code, this))->post(true);
         }
         catch(Event::BadPost &)
         { }
      }
   }

   void ProgramRunner::run_program()
   {
      exit_code = 0;
      // Each early return below sets its own outcome; the wait loop changes this one only when the
      // program ends by itself.
      outcome = outcome_not_ended;
      message.clear();

      if(verb.length() != 0 && !(verb == StrUni(L"open")))
      {
         outcome = outcome_start_failed;
         message = start_failure(EINVAL, "unsupported verb");
         return;
      }
      std::vector<std::string> arguments;
      try
      {
         for(auto const &argument: CommandLine::split_arguments(parameters.c_str()))
            arguments.emplace_back(argument.c_str(), argument.length());
      }
      catch(MsgExcept &e)
      {
         outcome = outcome_start_failed;
         message = start_failure(EINVAL, e.what());
         return;
      }
      std::optional<platform::ChildProcess> child;
      try
      {
         child.emplace(file.to_utf8().c_str(), arguments);
      }
      catch(std::system_error &e)
      {
         outcome = outcome_start_failed;
         message = start_failure(e.code().value());
         return;
      }
      process_id = child->get_pid();

      if(!no_wait)
      {
         std::uint32_t const start_tick = platform::tick_count();
         while(!stop_requested)
         {
            std::uint32_t slice = wait_slice_ms;
            if(timeout != no_timeout)
            {
               std::uint32_t const elapsed = counter_diff(start_tick, platform::tick_count());
               // With a timeout of 250 and prompt wake-ups the slices are 100, 100 and 50, then
               // elapsed reaches 250 and the loop ends. A timeout of 0 leaves before the first
               // wait, so the program is terminated straight away.
               if(elapsed >= timeout)
                  break;
               slice = std::min(slice, timeout - elapsed);
            }
            if(child->wait_for(std::chrono::milliseconds(slice)))
            {
               outcome = outcome_ended;
               break;
            }
            // set_no_wait() may come during the slice just finished; leaving here keeps
            // outcome_not_ended, and the test after the loop then spares the program.
            if(no_wait)
               break;
         }
      }
      // The exit code is read only from a program that ended by itself; after a time-out or stop
      // it stays 0.
      if(outcome == outcome_ended)
         exit_code = static_cast<std::uint32_t>(child->get_exit_code());
      else if(!no_wait && terminate_on_timeout)
         child->terminate(termination_grace);
      // a child left running goes to the background reaper with the object
   }
}
