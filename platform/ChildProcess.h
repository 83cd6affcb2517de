#ifndef PLATFORM_CHILDPROCESS_H
#define PLATFORM_CHILDPROCESS_H

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform
{
   // How a child starts beyond its program and arguments.
   struct SpawnOptions
   {
      // A process group of its own, so a signal to the parent's group (a
      // Ctrl-C at the terminal) does not reach it.
      bool new_process_group = false;
      // Where it starts; empty for the parent's own current folder.
      std::string working_directory;
   };

   // A program started from an argument vector, never through a shell, and
   // waited for with time-outs. The child starts with every signal unblocked
   // and SIGPIPE at its default (an ignored signal would stay ignored across
   // the exec). A child that is neither waited for to its end nor ended is
   // handed to a background reaper when this object goes, so none is left as
   // a zombie. One thread uses an object at a time.
   class ChildProcess
   {
   public:
      // Starts file, searched on PATH when it holds no slash; the arguments
      // follow it as argv[1...]. The environment is the process's own unless
      // one is given ("NAME=value" entries). Throws std::system_error with
      // the reason when the program cannot be started.
      ChildProcess(
         std::string const &file, std::vector<std::string> const &arguments,
         std::vector<std::string> const *environment = nullptr, SpawnOptions const &options = {});
      ~ChildProcess();
      ChildProcess(ChildProcess const &) = delete;
      ChildProcess &operator=(ChildProcess const &) = delete;

      pid_t get_pid() const noexcept
      { return pid; }

      // Waits at most the time for the child's end, and reaps it; true once
      // it has ended.
      bool wait_for(std::chrono::milliseconds timeout);
      bool has_ended() const noexcept
      { return status.has_value(); }

      // The exit status of a child that ended by itself; 128 + the signal
      // number for one that a signal ended. 0 until it has ended.
      int get_exit_code() const noexcept;

      // SIGTERM, then SIGKILL when the child has not ended after the grace
      // time; returns once it is reaped.
      void terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(500));

      // The environment of the process with the variable set to the value.
      static std::vector<std::string> environment_with(std::string const &name, std::string const &value);

   private:
      bool reap(bool block);

      pid_t pid = -1;
      int pid_fd = -1;
      std::optional<int> status;
   };
}

#endif
