/*
 * Starts programs and turns failed starts into readable errors. Both ways of starting end in
 * start, which splits the parameters, spawns the child and translates a system_error into an
 * EOSError through StartErrorCode and StartErrorMessage. ExecuteFile_CreateProcess lets that error
 * through, while ExecuteFile_ShellExecuteEx first resolves the name with executable_for, falls
 * back to the desktop and reports failure as false.
 */
#include "plotwell/runtime/TFileUtils.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/OpenWithDesktop.h"

#include "platform/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace Plotwell
{
   namespace
   {
      struct TStartMessage
      {
         std::int32_t code;
         char const *text;
      };

      // StartErrorCode yields only 2, 4, 5, 8 and 11 of these codes; the other rows serve callers
      // that pass a code to StartErrorMessage directly. A text without %s is returned as it
      // stands.
      constexpr TStartMessage start_messages[] = {
         {2, "The system cannot find the file: %s"},
         {4, "The system cannot %s. There are too many open files."},
         {5, "Access denied.  Unable to open %s."},
         {8, "Not enough storage is available to open %s."},
         {11, "The program has an incorrect format: %s"},
         {15, "The system cannot find the drive specified: %s"},
         {21, "The device is not ready. Cannot open %s."},
         {25, "The drive cannot locate a specific area or track on the disk."},
         {26, "The specified disk or diskette cannot be accessed."},
         {107, "Program stopped because alternate diskette was not inserted."},
         {191, "Cannot run %s in Windows NT mode."},
         {192, "The operating system cannot run %s."},
         {193, "%s is not a valid Windows NT application."},
      };

      std::string own_directory()
      {
         // The link names the running binary itself, so the folder depends on neither the current
         // directory nor the way the program was called.
         std::error_code ignored;
         return fs::read_symlink("/proc/self/exe", ignored).parent_path().string();
      }

      bool is_executable_file(fs::path const &path)
      {
         // Directories usually carry execute permission as well, hence the test for a regular
         // file. With the error_code overload a missing path gives false instead of an exception.
         std::error_code ignored;
         return fs::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
      }

      // What the shell would run for a name: the file itself, else for a
      // bare name the first executable of that name on PATH; empty for none.
      fs::path executable_for(std::string const &name)
      {
         std::error_code ignored;
         // The path must be absolute because the child starts in the program's own folder, where a
         // relative name would no longer lead to it.
         if(is_executable_file(name))
            return fs::absolute(name, ignored);
         char const *path = std::getenv("PATH");
         // A name that exists but is not executable, such as a document, also ends here, so the
         // caller hands it to the desktop rather than starting a namesake from PATH.
         if(name.find('/') != std::string::npos || path == nullptr || fs::exists(name, ignored))
            return fs::path();
         std::string_view rest(path);
         while(!rest.empty())
         {
            std::size_t const colon = rest.find(':');
            std::string_view const folder = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            fs::path const candidate = fs::path(folder) / name;
            // Empty and relative PATH entries are skipped, as they would mean the current folder.
            if(!folder.empty() && folder.front() == '/' && is_executable_file(candidate))
               return candidate;
         }
         return fs::path();
      }

      std::unique_ptr<TProcessHandle> start(
         std::string const &program, std::string const &params, std::string const &folder)
      {
         platform::SpawnOptions options;
         // With a group of its own the child does not receive signals sent to this program's
         // group, such as Ctrl+C in a terminal.
         options.new_process_group = true;
         options.working_directory = folder;
         try
         {
            return std::make_unique<TProcessHandle>(std::make_unique<platform::ChildProcess>(
               program, TFileUtils::SplitParams(params), nullptr, options));
         }
         catch(std::system_error const &error)
         {
            // an error number of no row must not borrow a row's text by its number
            int const number = error.code().value();
            std::int32_t const code = TFileUtils::StartErrorCode(number);
            // EIO, for example, is number 5 on Linux, which in the table means access denied.
            // Having no code, it is raised with its bare number as the text.
            if(code == 0)
               throw EOSError(IntToStr(number), number);
            throw EOSError(TFileUtils::StartErrorMessage(code, program), code);
         }
      }
   }

   TProcessHandle::TProcessHandle(std::unique_ptr<platform::ChildProcess> child_): child(std::move(child_)) {}

   TProcessHandle::~TProcessHandle() = default;

   pid_t TProcessHandle::ProcessId() const noexcept
   {
      return child->get_pid();
   }

   std::uint32_t TProcessHandle::ExitCode()
   {
      // A zero timeout only polls. STILL_ACTIVE, 259, lies above the 0 to 255 of a POSIX exit
      // status, so it cannot be confused with a real one.
      if(!child->wait_for(std::chrono::milliseconds(0)))
         return STILL_ACTIVE;
      return static_cast<std::uint32_t>(child->get_exit_code());
   }

   bool TProcessHandle::WaitFor(std::chrono::milliseconds timeout)
   {
      return child->wait_for(timeout);
   }

   std::unique_ptr<TProcessHandle> TFileUtils::ExecuteFile(
      std::string const &FileName, std::string const &params, bool hideWindow)
   {
      return ExecuteFile_CreateProcess(FileName, params, hideWindow);
   }

   std::unique_ptr<TProcessHandle> TFileUtils::ExecuteFile_CreateProcess(
      std::string const &FileName, std::string const &params, bool)
   {
      std::string const program = FileName.find('/') == std::string::npos ? own_directory() + "/" + FileName : FileName;
      return start(program, params, std::string());
   }

   bool TFileUtils::ExecuteFile_ShellExecuteEx(std::string const &FileName, std::string const &params, bool)
   {
      fs::path const program = executable_for(FileName);
      if(program.empty())
         return OpenWithDesktop(FileName);
      // Only EOSError, a failed start, becomes false; other exceptions still reach the caller.
      try
      {
         start(program.string(), params, program.parent_path().string());
         return true;
      }
      catch(EOSError const &)
      {
         return false;
      }
   }

   std::vector<std::string> TFileUtils::SplitParams(std::string_view params)
   {
      std::vector<std::string> rtn;
      std::string current;
      // Kept apart from the text so that an empty pair of quotes still counts: `a "" b` gives
      // three parameters, the second one empty.
      bool in_token = false;
      bool quoted = false;
      for(char const c: params)
      {
         if(c == '"')
         {
            // Quotes may open inside a token: `x"y z"` gives the single parameter xy z. An
            // unclosed quote runs to the end of the text.
            quoted = !quoted;
            in_token = true;
         }
         else if(!quoted && (c == ' ' || c == '\t'))
         {
            if(in_token)
               rtn.push_back(std::move(current));
            // A moved-from string has unspecified content, so it must be cleared before the next
            // token.
            current.clear();
            in_token = false;
         }
         else
         {
            current += c;
            in_token = true;
         }
      }
      if(in_token)
         rtn.push_back(std::move(current));
      return rtn;
   }

   std::string TFileUtils::StartErrorMessage(std::int32_t code, std::string const &FileName)
   {
      for(auto const &entry: start_messages)
         if(entry.code == code)
         {
            // Works on a copy, as the table is constant. Code 5 with /opt/x gives "Access denied.
            // Unable to open /opt/x."
            std::string text = entry.text;
            std::size_t const at = text.find("%s");
            if(at != std::string::npos)
               text.replace(at, 2, FileName);
            return text;
         }
      return IntToStr(code);
   }

   std::int32_t TFileUtils::StartErrorCode(int error_number) noexcept
   {
      switch(error_number)
      {
      case ENOENT:
      case ENOTDIR:
         return 2;
      case EMFILE:
      case ENFILE:
         return 4;
      case EACCES:
      case EPERM:
         return 5;
      case ENOMEM:
         return 8;
      case ENOEXEC:
         return 11;
      default:
         return 0;
      }
   }
}
