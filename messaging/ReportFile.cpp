/*
 * Keeps the process-wide name and version text of a failure report and opens the report file with
 * a time-stamped header. The setters and getters go through one state object guarded by a mutex
 * and copy strings in and out. open_report_file() fetches both texts through the getters, so the
 * lock is not held while the report is opened or written.
 */
#include "messaging/ReportFile.h"

#include "platform/Mutex.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Qel
{
   namespace
   {
      std::size_t constexpr max_text = 259;

      struct ReportState
      {
         platform::Mutex lock;
         std::string name QEL_GUARDED_BY(lock);
         std::string version QEL_GUARDED_BY(lock);
      };

      ReportState &state()
      {
         // The object is never deleted, so a report written while static objects are being
         // destroyed still finds a live mutex and strings.
         static ReportState *const rtn = new ReportState;
         return *rtn;
      }

      std::string program_file()
      {
         // The error_code overload keeps a failed lookup from throwing; the name then becomes
         // "program.rpt", relative to the current directory.
         std::error_code error;
         auto const path = std::filesystem::read_symlink("/proc/self/exe", error);
         return error ? std::string("program") : path.string();
      }

      // Only the file name of the report is kept: "/opt/app/tool.rpt" with HOME=/root and no
      // XDG_DATA_HOME gives "/root/.local/share/tool.rpt". A relative XDG_DATA_HOME is passed
      // over, and an empty result means there is no second place to try.
      std::string fallback_name(std::string const &report)
      {
         std::string base;
         if(char const *xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
            base = xdg;
         else if(char const *home = std::getenv("HOME"); home != nullptr && *home != 0)
            base = std::string(home) + "/.local/share";
         else
            return std::string();
         return base + "/" + std::filesystem::path(report).filename().string();
      }
   }

   void set_report_file_name(char const *name)
   {
      platform::LockGuard guard(state().lock);
      // Null counts as empty, and an empty name makes the next get_report_file_name() work out the
      // default again.
      state().name = std::string(name ? name : "").substr(0, max_text);
   }

   std::string get_report_file_name()
   {
      platform::LockGuard guard(state().lock);
      std::string &name = state().name;
      if(name.empty())
      {
         std::filesystem::path path(program_file());
         path.replace_extension(".rpt");
         name = path.string().substr(0, max_text);
      }
      return name;
   }

   void set_version_info(char const *text)
   {
      platform::LockGuard guard(state().lock);
      state().version = std::string(text ? text : "").substr(0, max_text);
   }

   std::string get_version_info()
   {
      platform::LockGuard guard(state().lock);
      return state().version;
   }

   std::FILE *open_report_file()
   {
      std::string const name = get_report_file_name();
      std::FILE *rtn = std::fopen(name.c_str(), "a");
      if(rtn == nullptr)
      {
         std::string const other = fallback_name(name);
         if(!other.empty())
         {
            // A failure here needs no handling of its own, since the fopen that follows then fails
            // too and the caller gets null.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(other).parent_path(), ignored);
            rtn = std::fopen(other.c_str(), "a");
         }
      }
      if(rtn == nullptr)
         return nullptr;
      std::time_t const now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      char when[64];
      asctime_r(&local, when);
      // The text from asctime_r ends in a newline, so the format adds none after it.
      std::fprintf(rtn, "\n\n////////////////////////////////////////////////////////////\nCurrent time: %s", when);
      std::string const version = get_version_info();
      if(!version.empty())
         std::fprintf(rtn, "Version info: %s\n", version.c_str());
      return rtn;
   }
}
