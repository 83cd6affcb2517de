/*
 * Splits server addresses and keeps a list of logons, newest first, that is mirrored in an XML
 * file. load fills the list from the file; add_login puts a logon at the front and calls save when
 * the file has to change; the get_default functions and get_server_dir read the front entry. save
 * builds the whole document in memory, then has a new file put in place of the old one. The
 * unsaved flag ties save to load: while it is set, load leaves the list alone.
 */
#include "core/LoginManager.h"

#include "core/Ascii.h"
#include "core/PasswordCoding.h"
#include "core/FileUtils.h"
#include "core/OsException.h"
#include "core/RegistryManager.h"
#include "core/SharedPtr.h"
#include "core/Trace.h"
#include "core/xml/Element.h"

#include "platform/StaleTemporaries.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Qel
{
   namespace
   {
      char const *const create_failed = "Failed to create the Login File";

      using Ascii::is_digit;
      using Ascii::is_hex_digit;
      using Ascii::is_space;

      bool is_true_text(StrUni const &value)
      { return value == L"true" || value == L"1"; }

      // Creates the missing directories of a path readable by their owner
      // only: the store in them holds passwords.
      void create_private_directory_path(StrAsc const &dir)
      {
         // Collected before anything is created, since afterwards new directories could not be
         // told from old ones. The walk goes upwards and stops at the first path that exists, so
         // directories already there keep their mode.
         std::vector<std::string> missing;
         for(std::filesystem::path p(dir.c_str()); !p.empty() && !file_exists(p.c_str()); p = p.parent_path())
         {
            // A path ending in "/" has an empty last part; its parent is the same directory
            // without the slash, so skipping it keeps the directory from being listed twice.
            if(p.filename().empty())
               continue;
            missing.push_back(p.string());
         }
         create_directory_path(dir.c_str());
         for(auto const &name: missing)
            ::chmod(name.c_str(), 0700);
      }

      constexpr std::chrono::seconds stale_after{600};

      // Writes bytes to a new file beside name, readable by its owner only,
      // then renames it over name, so that a failed write never leaves a
      // truncated store behind.
      void replace_file(StrAsc const &dir, StrAsc const &name, std::string const &bytes)
      {
         // The name is appended directly, so dir has to end in "/"; the constructor sees to that
         // for settings_dir.
         std::string temp_name(dir.c_str());
         temp_name += "login.xml";
         // No lock keeps two programs' saves apart: only a temporary older
         // than any save takes is a killed one's.
         platform::remove_stale_temporaries(temp_name, stale_after);
         // Added only after the cleanup, which is given the plain name without the pattern.
         temp_name += ".XXXXXX";
         replace_file_contents(name.c_str(), temp_name, bytes.data(), bytes.size(), create_failed);
      }
   }

   // Tries the bracketed form first, then reads "host:port", and turns to a bare IPv6 address only
   // when a second colon follows the digits. "2001:15::1" first gives host "2001" and port 15; the
   // second colon then resets the port and the address is put together again.
   void split_server_address(StrAsc &host, std::uint16_t &port, StrAsc const &server)
   {
      host.clear();
      port = 0;
      char const *p = server.c_str();
      char const *const end = p + server.length();
      auto add_digit = [&port](char c) {
         port = static_cast<std::uint16_t>(port * 10u + static_cast<unsigned>(c - '0'));
      };

      if(p < end && *p == '[')
      {
         // Without a closing bracket the rest of the text becomes the host and the port stays 0.
         for(++p; p < end && *p != ']'; ++p)
            host.append_char(*p);
         if(p < end)
            ++p;
         if(p < end && *p == ':')
         {
            for(++p; p < end && is_digit(*p); ++p)
               add_digit(*p);
         }
         return;
      }

      // White space ends the host as well, and then no port is read: "alpha beta:70" gives "alpha"
      // and 0.
      while(p < end && *p != ':' && !is_space(*p))
         host.append_char(*p++);
      if(p >= end || *p != ':')
         return;
      char const *const first_colon = p;
      for(++p; p < end && is_digit(*p); ++p)
         add_digit(*p);
      if(p < end && *p == ':')
      {
         // A second colon: an IPv6 address without brackets.
         port = 0;
         // Puts back what was taken for a port, with both colons: for "2001:15::1" this appends
         // ":15:", and the loop below adds ":1".
         host.append(first_colon, static_cast<std::uint32_t>(p + 1 - first_colon));
         for(++p; p < end && (is_hex_digit(*p) || *p == ':' || *p == '.'); ++p)
            host.append_char(*p);
      }
   }

   LoginManager::login_type::login_type(
      StrAsc const &server_, StrUni const &user_name_, StrUni const &password_, bool save_):
      server(server_),
      user_name(user_name_),
      password(password_),
      save(save_)
   { }

   // Compares the server text as entered, not the parsed host and port, so "localhost" and
   // "localhost:6789" are different entries. The account plays no part, which lets add_login
   // replace a logon whose user has changed.
   bool LoginManager::login_type::operator==(login_type const &other) const
   { return server == other.server; }

   StrAsc LoginManager::login_type::get_host() const
   {
      StrAsc host;
      std::uint16_t port;
      split_server_address(host, port, server);
      return host;
   }

   std::uint16_t LoginManager::login_type::get_port() const
   {
      StrAsc host;
      std::uint16_t port;
      split_server_address(host, port, server);
      // The default is put in only here; the server text, and with it the file, stays without a
      // port.
      return port == 0 ? default_port : port;
   }

   LoginManager::LoginManager(StrAsc const &product, StrAsc const &version):
      automatic(false)
   {
      get_work_dir(settings_dir, product, version);
      // Later names are made by plain appending, so the slash must be there: "/home/u/work" leads
      // to "/home/u/work/sys/inifiles/login.xml".
      if(settings_dir.last() != '/')
         settings_dir.append_char('/');
      settings_dir.append("sys/inifiles/");
      file_name = settings_dir;
      file_name.append("login.xml");
      logins.push_back(login_type("localhost"));
   }

   LoginManager::~LoginManager()
   { }

   // Clears the list and then appends server elements in file order, which is the order save wrote
   // them in. An error on the way ends in the catch block. The automatic flag keeps its former
   // value when the file is missing or its root has another name.
   void LoginManager::load()
   {
      if(unsaved)
      {
         trace("login store not read: its last save failed");
         return;
      }
      logins.clear();
      try
      {
         std::ifstream in(file_name.c_str(), std::ios::binary);
         if(!in)
            throw std::runtime_error("no login file");
         SharedPtr<Xml::Element> root(new Xml::Element(L"login"));
         root->input(in);
         if(root->get_name() == L"login")
         {
            automatic = root->has_attribute(L"automatic") && is_true_text(root->attribute(L"automatic"));
            for(auto &child: *root)
            {
               if(!(child->get_name() == L"server"))
                  continue;
               login_type login(child->get_attr_str(L"name"));
               auto const user = child->find(L"username");
               if(user != child->end())
                  login.user_name = (*user)->get_cdata_wstr();
               // save writes the account as a pair or not at all, so the password is looked for
               // only beside a user name. Setting save makes the next write keep the account.
               if(login.user_name.length() > 0)
               {
                  StrAsc decoded;
                  decode_password(decoded, child->find_elem(L"password")->get_cdata_str());
                  StrUni text;
                  text.set_utf8(decoded);
                  login.password = text;
                  // Both temporaries held the password in plain form, so they are wiped once
                  // login.password has it.
                  SecureString::wipe(decoded);
                  SecureString::wipe(text);
                  login.save = true;
               }
               logins.push_back(login);
            }
         }
      }
      catch(std::exception &e)
      {
         // a store that does not read leaves the logins read so far (or the
         // default one): the program asks for a logon instead
         trace("login store not read: %s", e.what());
      }
      // Keeps the list from being empty, which get_default_login would answer with an exception.
      if(logins.empty())
         logins.push_back(login_type("localhost"));
   }

   void LoginManager::save()
   {
      SharedPtr<Xml::Element> root(new Xml::Element(L"login"));
      root->set_attr_bool(automatic, L"automatic");
      for(auto const &login: logins)
      {
         SharedPtr<Xml::Element> server(root->add_element(L"server"));
         server->set_attr_str(login.server, L"name");
         // A logon not marked for saving is still listed by server, but without its account.
         if(login.save && login.user_name.length() > 0)
         {
            StrAsc encoded;
            encode_password(encoded, login.password);
            server->add_element(L"username", login.user_name);
            server->add_element(L"password")->set_cdata_str(encoded);
         }
      }
      std::ostringstream out;
      root->output(out, true, 0, true, false);
      out << "\r\n\r\n";

      StrAsc dir;
      get_path_from_file_name(dir, file_name.c_str());
      // Set before the steps that can throw and cleared after the last one, so an exception on the
      // way leaves it set and load then keeps the newer list.
      unsaved = true;
      create_private_directory_path(dir);
      replace_file(settings_dir, file_name, out.str());
      unsaved = false;
   }

   void LoginManager::add_login(
      StrAsc const &server,
      StrUni const &user_name,
      StrUni const &password,
      bool save_login,
      bool automatic_)
   {
      // Nothing to remember, nothing to forget: the file stays as it was.
      bool changes_file = save_login || automatic != automatic_;
      // The old flag was compared just above, so it may be overwritten only now.
      automatic = automatic_;
      // Built before any entry is erased, since the arguments may refer to strings inside the
      // list.
      login_type const login(server, user_name, password, save_login);
      for(auto li = logins.begin(); li != logins.end(); ++li)
      {
         if(*li == login)
         {
            // A stored account being dropped needs a write even when save_login is false;
            // otherwise it would remain in the file. The entry must be read before it is erased.
            changes_file = changes_file || li->save;
            logins.erase(li);
            // erase has invalidated li, so the loop cannot go on.
            break;
         }
      }
      logins.push_front(login);
      while(logins.size() > max_logins)
         logins.pop_back();
      if(changes_file)
         save();
   }

   // The reference points into the list: a later load or add_login may remove the entry behind it.
   LoginManager::login_type const &LoginManager::get_default_login() const
   {
      if(logins.empty())
         throw std::logic_error("No logins available");
      return logins.front();
   }

   StrAsc LoginManager::get_default_host() const
   { return get_default_login().get_host(); }

   std::uint16_t LoginManager::get_default_port() const
   { return get_default_login().get_port(); }

   StrUni LoginManager::get_default_user_name() const
   { return get_default_login().user_name; }

   StrUni LoginManager::get_default_password() const
   { return get_default_login().password; }

   StrAsc server_dir_name(StrAsc const &host)
   {
      // A host name comes from the user or a stored file: nothing in it may
      // lead out of the folder it names.
      StrAsc rtn;
      for(std::uint32_t i = 0; i < host.length(); ++i)
      {
         char const c = host[i];
         // Where char is signed, bytes from 0x80 up would be negative and pass for control
         // characters; unsigned, they are kept.
         unsigned char const b = static_cast<unsigned char>(c);
         // With separators replaced, only a leading dot could still form "." or ".."; ".." becomes
         // "_.".
         bool const unsafe = c == ':' || c == '/' || c == '\\' || b < 0x20 || b == 0x7f || (i == 0 && c == '.');
         rtn.append_char(unsafe ? '_' : c);
      }
      return rtn;
   }

   // Only the host counts, not the port, so logons to two ports of one host share a directory. A
   // first logon to "fe80::1" adds "fe80__1/".
   StrAsc LoginManager::get_server_dir() const
   {
      StrAsc rtn(settings_dir);
      if(!logins.empty())
      {
         StrAsc host(logins.front().get_host());
         if(!(host == "localhost") && !(host == "::1") && !(host == "127.0.0.1"))
         {
            rtn += server_dir_name(host);
            rtn.append_char('/');
         }
      }
      return rtn;
   }
}
