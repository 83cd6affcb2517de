#ifndef MESSAGING_PROGRAMRUNNER_H
#define MESSAGING_PROGRAMRUNNER_H

#include "messaging/Event.h"

#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/Thread.h"

#include <atomic>
#include <cstdint>
#include <sys/types.h>

namespace Qel
{
   class EventReceiver;
}

namespace Qel::Win32
{
   // Starts another program, optionally waits for it with a time-out, ends it
   // when the wait runs out and reports the outcome with its exit code:
   // synchronously in the caller's thread, or on a thread of its own with an
   // event to a receiver on the GUI thread.
   //
   // The program is run from an argument vector, never through a shell: the
   // parameters are split at white space, with double quotes and outer braces
   // grouping, and every token is passed as it stands. The verbs "" and
   // "open" run the file as a program; there is no other verb, no expansion
   // of variables and no window to show.
   class ProgramRunner: public Thread
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_ended = 0,        // the program ended by itself; the exit code is valid
         outcome_start_failed = 2, // the message says why
         outcome_not_ended = 3     // time-out or stop (the program was ended), or not waited for
      };

      static constexpr std::uint32_t no_timeout = 0xFFFFFFFF;

      class event_program_ended: public Event
      {
      public:
         static std::uint32_t const event_id;
         event_program_ended(
            EventReceiver *receiver, std::uint32_t outcome, StrAsc const &message, std::uint32_t exit_code,
            ProgramRunner *runner);

         std::uint32_t const outcome;
         StrAsc const message;
         std::uint32_t const exit_code;
         ProgramRunner *const runner;
      };

      // The texts are UTF-8. show_command is kept for callers; nothing shows.
      ProgramRunner(
         EventReceiver *receiver, StrAsc const &file, StrAsc const &parameters, std::uint32_t timeout,
         std::int32_t show_command, bool use_thread, bool no_wait, StrAsc const &verb = StrAsc());
      // Stops the wait (the program is then ended) and waits for the thread.
      ~ProgramRunner() override;

      // Runs the job: on the runner's thread with use_thread, else here,
      // returning once it is done.
      void start() override;

      // Asks the job to stop waiting and waits for the thread to end.
      void wait_for_end() override;

      // Leaves a program that is being waited for running, with outcome 3.
      void set_no_wait() noexcept
      { no_wait = true; }

      // Ends the wait as a time-out does, without waiting for the job: the
      // program is ended within one wait slice and the job reports outcome 3.
      // Safe to call from any thread.
      void request_stop() noexcept
      { stop_requested = true; }

      // Of the last job; read them after a synchronous start, or from the
      // event of a threaded one.
      std::uint32_t get_outcome() const noexcept
      { return outcome; }
      std::uint32_t get_exit_code() const noexcept
      { return exit_code; }
      StrAsc const &get_message() const noexcept
      { return message; }
      std::int32_t get_show_command() const noexcept
      { return show_command; }
      // The last program's process, 0 before one was started.
      pid_t get_process_id() const noexcept
      { return process_id; }

   protected:
      void execute() override;

      // The job without its report: starts the program, waits for it or ends
      // it, and sets the outcome, exit code and message. For a derived job
      // that goes on with the program's work on the same thread.
      void run_program();
      bool is_stop_requested() const noexcept
      { return stop_requested; }

   private:

      EventReceiver *const receiver;
      StrUni const file;
      StrUni const parameters;
      std::uint32_t const timeout;
      std::int32_t const show_command;
      StrUni const verb;
      std::atomic<bool> stop_requested;
      bool const use_thread;
      std::atomic<bool> no_wait;
      bool const terminate_on_timeout;
      std::atomic<std::uint32_t> exit_code;
      std::atomic<std::uint32_t> outcome;
      StrAsc message;
      std::atomic<pid_t> process_id;
   };
}

#endif
