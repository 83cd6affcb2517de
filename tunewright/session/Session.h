#ifndef TUNEWRIGHT_SESSION_SESSION_H
#define TUNEWRIGHT_SESSION_SESSION_H

#include "core/SecureString.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <iosfwd>

class Session;

// The window that shows a session: the program's session dialog.
class SessionWindow
{
public:
   virtual ~SessionWindow() = default;
   // Restores, raises and asks for the user's attention.
   virtual void bring_to_front() = 0;
   // A later start named this session again (after bring_to_front), with
   // the session of its command line: a window whose session has ended
   // takes that logon and connects again.
   virtual void start_again(Session const &)
   { }
};

// Makes and shows the window of a session; the program installs one.
class SessionWindowMaker
{
public:
   virtual ~SessionWindowMaker() = default;
   virtual SessionWindow *show_session(Session &session) = 0;
};

// One server and station for which the program shows one window, taken from
// a command line: the process's own, or a line of the sessions file.
// GUI thread only.
class Session
{
public:
   static constexpr std::uint16_t default_port = 6789;

   // Parses the command line (UTF-8) and builds the key. Throws the
   // parser's exceptions (an unknown option) and std::invalid_argument
   // "invalid server port". With from_sessions_file the password is in its
   // protected form; one that cannot be turned back throws
   // std::invalid_argument.
   explicit Session(char const *command_line, bool from_sessions_file = false);
   virtual ~Session() = default;

   // Writes the session as one line of the sessions file, the password
   // protected (std::runtime_error when it cannot be); std::invalid_argument
   // for a value holding "}" or a line break, which the line cannot carry.
   void format_command_line(std::ostream &out) const;

   // Shows the session's window, or brings it to the front when it has one
   // and hands it the later start's session of the same key (this one when
   // none is given). Nothing without an installed window maker.
   void start(Session const *later = nullptr);

   // The server port, user name and password of a later start of the same
   // key replace these.
   void take_logon(Session const &later);

   static void set_window_maker(SessionWindowMaker *maker);

   Qel::StrAsc const &get_key() const noexcept
   { return key; }
   Qel::StrAsc const &get_server_address() const noexcept
   { return server_address; }
   std::uint16_t get_server_port() const noexcept
   { return server_port; }
   Qel::StrUni const &get_station() const noexcept
   { return station; }
   Qel::StrUni const &get_user_name() const noexcept
   { return user_name; }
   Qel::StrUni const &get_password() const noexcept
   { return password.get(); }
   bool get_write_strings() const noexcept
   { return write_strings; }
   Qel::StrAsc const &get_strings_dir() const noexcept
   { return strings_dir; }
   SessionWindow *get_dialog() const noexcept
   { return dialog; }
   // The window is going; the session is dropped after it.
   void forget_dialog() noexcept
   { dialog = nullptr; }

   // The port from the option's text: its leading decimal digits as an
   // unsigned 32-bit number (saturating), low 16 bits; std::invalid_argument
   // "invalid server port" for 0.
   static std::uint16_t parse_port(Qel::StrAsc const &text);

private:
   Qel::StrAsc key;
   Qel::StrAsc server_address;
   std::uint16_t server_port;
   Qel::StrUni station;
   Qel::StrUni user_name;
   Qel::SecureString password;
   bool write_strings;
   Qel::StrAsc strings_dir;
   SessionWindow *dialog;
};

#endif
