#ifndef PLOTWELL_RUNTIME_TFILEUTILS_H
#define PLOTWELL_RUNTIME_TFILEUTILS_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform
{
   class ChildProcess;
}

namespace Plotwell
{
   // The exit code a process reports while it still runs.
   constexpr std::uint32_t STILL_ACTIVE = 259;

   // A started program, owned by whoever holds the handle. Dropping the
   // handle leaves the program running; it is reaped when it ends, never
   // left behind as a zombie. One thread uses a handle at a time.
   class TProcessHandle
   {
   public:
      explicit TProcessHandle(std::unique_ptr<platform::ChildProcess> child_);
      ~TProcessHandle();
      TProcessHandle(TProcessHandle const &) = delete;
      TProcessHandle &operator=(TProcessHandle const &) = delete;

      pid_t ProcessId() const noexcept;
      // STILL_ACTIVE while it runs, then its exit code (128 + the signal
      // for one a signal ended).
      std::uint32_t ExitCode();
      // True once it has ended within the time.
      bool WaitFor(std::chrono::milliseconds timeout);

   private:
      std::unique_ptr<platform::ChildProcess> child;
   };

   // Starting other programs, from an argument vector and never through a
   // shell; a start that fails says why in a readable message.
   class TFileUtils
   {
   public:
      static std::unique_ptr<TProcessHandle> ExecuteFile(
         std::string const &FileName, std::string const &params, bool hideWindow);

      // A FileName without a folder is taken from this program's own folder,
      // never from the current one. params are split at blanks outside
      // double quotes and the quotes dropped: `a "b c"` gives a and b c.
      // The child gets a process group of its own; it has no window to
      // hide, so hideWindow changes nothing. Raises EOSError with the
      // message of StartErrorMessage when the program cannot start.
      static std::unique_ptr<TProcessHandle> ExecuteFile_CreateProcess(
         std::string const &FileName, std::string const &params, bool hideWindow);

      // An executable file starts as above, in its own folder (a bare name
      // that is no file here is looked for on PATH); anything else goes to
      // the desktop's program for it, which takes no params. True once
      // something started.
      static bool ExecuteFile_ShellExecuteEx(std::string const &FileName, std::string const &params, bool hideWindow);

      static std::vector<std::string> SplitParams(std::string_view params);

      // The message of a start error by the system's code (2 file not
      // found, 4 too many open files, 5 access denied, ...), FileName put
      // in; a code without a message of its own gives its number.
      static std::string StartErrorMessage(std::int32_t code, std::string const &FileName);
      // The code of those messages that an error number of the start
      // means; 0 for one without (its message is then its own number).
      static std::int32_t StartErrorCode(int error_number) noexcept;
   };
}

#endif
