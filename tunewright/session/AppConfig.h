#ifndef TUNEWRIGHT_SESSION_APPCONFIG_H
#define TUNEWRIGHT_SESSION_APPCONFIG_H

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <map>

namespace Tunewright
{
   namespace AppConfigHelpers
   {
      // A session window's last geometry; -1 for a value not known.
      struct SessionParams
      {
         std::int32_t width = -1;
         std::int32_t height = -1;
         std::int32_t xpos = -1;
         std::int32_t ypos = -1;
         bool maximised = false;
         // Read and written back; nothing changes it.
         std::int32_t sash_pos = -1;
      };
   }

   // The program's paths and the geometry of every session window ever
   // shown, kept in "tunewright.xml" of the settings folder. GUI thread only.
   class AppConfig
   {
   public:
      // The keys compare without regard to letter case, as StrAsc does.
      using sessions_type = std::map<Qel::StrAsc, Qel::SharedPtr<AppConfigHelpers::SessionParams>>;

      // Builds the paths, makes the settings folder and reads the settings
      // file; a failure on the way keeps what was reached, silently.
      AppConfig();
      // Writes the settings file when anything changed.
      virtual ~AppConfig();

      void set_session_geometry(
         Qel::StrAsc const &key, std::int32_t xpos, std::int32_t ypos, std::int32_t width, std::int32_t height,
         bool maximised);
      // Null when the key was never stored.
      Qel::SharedPtr<AppConfigHelpers::SessionParams> find_session(Qel::StrAsc const &key) const;

      // Reads the settings file into the entries; stops silently at the
      // first fault, keeping the entries read until then.
      void load_sessions();
      // The reading of load_sessions, from a stream.
      static void read_sessions(std::istream &in, sessions_type &sessions);
      // Replaces the settings file whole (see platform::replace_file); false,
      // with the reason in get_save_problem(), when it cannot be written.
      bool save_sessions();
      Qel::StrAsc const &get_save_problem() const noexcept
      { return save_problem; }

      Qel::StrAsc const &get_work_dir() const noexcept
      { return work_dir; }
      Qel::StrAsc const &get_sessions_file() const noexcept
      { return sessions_file; }
      Qel::StrAsc const &get_settings_file() const noexcept
      { return settings_file; }
      sessions_type const &get_sessions() const noexcept
      { return sessions; }
      bool get_changed() const noexcept
      { return changed; }

   private:
      Qel::StrAsc sessions_file;
      sessions_type sessions;
      bool changed;
      Qel::StrAsc save_problem;
      Qel::StrAsc work_dir;
      Qel::StrAsc settings_file;
   };
}

#endif
