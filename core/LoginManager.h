#ifndef CORE_LOGINMANAGER_H
#define CORE_LOGINMANAGER_H

#include "core/SecureString.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <list>

namespace Qel
{
   // Splits a server address ("host", "host:port", "[v6-address]:port" or a
   // bare v6 address) into its host and port. The port is 0 when none is
   // given.
   void split_server_address(StrAsc &host, std::uint16_t &port, StrAsc const &server);

   // The host as the name of a folder or file of per-server settings (the
   // login folder, the graph program's file): ":", "/", "\",
   // control characters and a leading "." become "_", so that the name
   // stays one path component inside its folder ("fe80::1" gives
   // "fe80__1", "a/../x" gives "a_.._x").
   StrAsc server_dir_name(StrAsc const &host);

   // The user's logons to Tidewell servers, most recent first, kept in
   // "login.xml" under the Tidewell work directory. Passwords stand in the
   // file only in the library's obfuscated password coding. The file holds
   // them, so it is readable by its owner only and is replaced whole on every
   // save. Used on the GUI thread only.
   class LoginManager
   {
   public:
      struct login_type
      {
         StrAsc server;
         StrUni user_name;
         SecureString password;
         bool save;

         login_type(
            StrAsc const &server_ = StrAsc(),
            StrUni const &user_name_ = StrUni(),
            StrUni const &password_ = StrUni(),
            bool save_ = false);

         // Equal when the server texts are equal without regard to case.
         bool operator==(login_type const &other) const;

         StrAsc get_host() const;

         // 6789 when the server text names no port (or port 0).
         std::uint16_t get_port() const;
      };
      typedef std::list<login_type> logins_type;

      static std::size_t const max_logins = 10;
      static std::uint16_t const default_port = 6789;

      // Takes the work directory of the product and version; starts with the
      // single logon "localhost". The file is not read.
      LoginManager(StrAsc const &product, StrAsc const &version);
      virtual ~LoginManager();

      LoginManager(LoginManager const &) = delete;
      LoginManager &operator=(LoginManager const &) = delete;

      // Replaces the logons with those of the file. Never throws: a missing
      // or bad file keeps what was read before the fault, or "localhost".
      // After a save that failed, the logons in memory stay as they are.
      void load();

      // Writes the file. Throws Win32::OsException "Failed to create the
      // Login File" when it cannot be written; the old file then stays whole.
      void save();

      // Records a logon as the most recent one, dropping an older logon of
      // the same server and the oldest beyond ten, and saves when there is
      // something to remember (save_login, a changed automatic flag) or to
      // forget (the dropped logon's stored account). Throws as save does;
      // the list has changed even then.
      void add_login(
         StrAsc const &server,
         StrUni const &user_name,
         StrUni const &password,
         bool save_login,
         bool automatic_);

      // These throw std::logic_error "No logins available" when the list is
      // empty.
      login_type const &get_default_login() const;
      StrAsc get_default_host() const;
      std::uint16_t get_default_port() const;
      StrUni get_default_user_name() const;
      StrUni get_default_password() const;

      // The settings directory, followed by a directory of the first logon's
      // host (server_dir_name) unless that is the local machine.
      StrAsc get_server_dir() const;

      StrAsc const &get_file_name() const
      { return file_name; }
      StrAsc const &get_settings_dir() const
      { return settings_dir; }

      logins_type const &get_logins() const
      { return logins; }
      logins_type::const_iterator begin() const
      { return logins.begin(); }
      logins_type::const_iterator end() const
      { return logins.end(); }

   private:
      StrAsc file_name;
      logins_type logins;
      // The last save failed: the list is newer than the file, and a load
      // keeps it rather than go back to what the file holds.
      bool unsaved = false;

   public:
      // Log on automatically with the default logon.
      bool automatic;

   private:
      StrAsc settings_dir;
   };
}

#endif
