#ifndef TESTSUPPORT_HELDPROGRAM_H
#define TESTSUPPORT_HELDPROGRAM_H

#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport
{
   // Two pipes in a directory, by which a stand-in program (a shell script)
   // is held at a point the test chooses, with no sleep on either side: at
   // hold_lines() the script says through one pipe that it has come there,
   // then waits for a line the test writes into the other.
   class HeldProgram
   {
   public:
      explicit HeldProgram(std::filesystem::path const &dir):
         started(dir / "held-started"),
         released(dir / "held-release")
      {
         if(::mkfifo(started.c_str(), 0600) != 0 || ::mkfifo(released.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the pipes of a held program");
      }

      // The script's lines (sh) that announce and wait.
      std::string hold_lines() const
      {
         return "echo started > '" + started.string() + "'\nread line < '" + released.string() + "'\n";
      }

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
   };
}

#endif
