#ifndef TESTSUPPORT_HELDPROGRAM_H
#define TESTSUPPORT_HELDPROGRAM_H

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport
{
   // Two pipes in a directory, by which a stand-in program (a shell script)
   // is held at a point the test chooses, with no sleep on either side: at
   // hold_lines() the script says through one pipe that it has come there,
   // then waits for a line the test writes into the other. A script may also
   // note its process id, so that a test can tell which were ended.
   class HeldProgram
   {
   public:
      explicit HeldProgram(std::filesystem::path const &dir):
         started(dir / "held-started"),
         released(dir / "held-release"),
         pids(dir / "held-pids")
      {
         if(::mkfifo(started.c_str(), 0600) != 0 || ::mkfifo(released.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the pipes of a held program");
      }

      // The script's lines (sh) that announce and wait.
      std::string hold_lines() const
      {
         return "echo started > '" + started.string() + "'\nread line < '" + released.string() + "'\n";
      }

      // The script's line (sh) that notes its process id.
      std::string note_pid_line() const
      { return "echo $$ >> '" + pids.string() + "'\n"; }

      // The process ids the scripts noted, in the order they started.
      std::vector<pid_t> started_pids() const
      {
         std::vector<pid_t> rtn;
         std::ifstream in(pids);
         for(pid_t pid; in >> pid;)
            rtn.push_back(pid);
         return rtn;
      }

      // Whether a process has ended and been reaped.
      static bool is_gone(pid_t pid)
      { return ::kill(pid, 0) != 0 && errno == ESRCH; }

      // Waits, blocking this thread, for the word of a program that has come
      // to its hold; false after timeout_ms without one.
      bool has_started(int timeout_ms = 10000) const
      {
         int const fd = ::open(started.c_str(), O_RDONLY | O_NONBLOCK);
         if(fd < 0)
            return false;
         pollfd ready{fd, POLLIN, 0};
         char line[16];
         bool const heard = ::poll(&ready, 1, timeout_ms) == 1 && ::read(fd, line, sizeof(line)) > 0;
         ::close(fd);
         return heard;
      }

      // Lets a program that has said it started go on.
      bool release() const
      {
         int const fd = ::open(released.c_str(), O_WRONLY);
         if(fd < 0)
            return false;
         bool const written = ::write(fd, "go\n", 3) == 3;
         ::close(fd);
         return written;
      }

      // Whether a program waits at its hold (reads the release pipe); one
      // that does is let go by asking.
      bool is_held() const
      {
         int const fd = ::open(released.c_str(), O_WRONLY | O_NONBLOCK);
         if(fd >= 0)
            ::close(fd);
         return fd >= 0;
      }

   private:
      std::filesystem::path const started;
      std::filesystem::path const released;
      std::filesystem::path const pids;
   };
}

#endif
