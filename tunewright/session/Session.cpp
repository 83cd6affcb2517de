/*
 * Holds the logon values of one session, read from a command line and written back as a line of
 * the same options. The password is plain on a real command line but protected in the sessions
 * file, so the constructor must be told which it is reading. start opens the window through the
 * shared window maker, or hands a repeated start to the dialog already there.
 */
#include "tunewright/session/Session.h"

#include "core/CommandLine.h"
#include "platform/DataProtection.h"

#include <ostream>
#include <stdexcept>

namespace
{
   char const *const option_names[] = {
      "server-address", "server-port", "user-name", "password", "station", "write-strings"};

   SessionWindowMaker *window_maker = nullptr;
}

Session::Session(char const *command_line, bool from_sessions_file):
   server_address("localhost"),
   server_port(default_port),
   write_strings(false),
   dialog(nullptr)
{
   Qel::CommandLine parser;
   for(auto const *name: option_names)
      parser.add_expected_option(name);
   parser.parse_command_line(command_line);
   Qel::StrAsc value;
   if(parser.get_option_value("server-address", value))
      server_address = value;
   if(parser.get_option_value("server-port", value))
      server_port = parse_port(value);
   if(parser.get_option_value("user-name", value))
      user_name = Qel::StrUni(value);
   if(parser.get_option_value("password", value))
   {
      if(from_sessions_file)
      {
         auto clear = platform::unprotect_data(std::string(value.c_str(), value.length()));
         if(!clear)
            throw std::invalid_argument("the password cannot be read back");
         Qel::StrAsc utf8(clear->data(), static_cast<std::uint32_t>(clear->size()));
         Qel::StrUni text(utf8);
         password = text;
         // The password has been taken over by now, so the intermediate plain copies are wiped.
         Qel::SecureString::wipe(*clear);
         Qel::SecureString::wipe(utf8);
         Qel::SecureString::wipe(text);
      }
      else
         password = Qel::StrUni(value);
   }
   if(parser.get_option_value("station", value))
      station = Qel::StrUni(value);
   if(parser.get_option_value("write-strings", value))
   {
      write_strings = true;
      strings_dir = value;
   }
   // Built from the final values, after the defaults were overridden: "localhost" and "Stn1" give
   // "localhost_Stn1", and no station leaves "localhost_".
   key = server_address + "_" + station.to_utf8();
}

std::uint16_t Session::parse_port(Qel::StrAsc const &text)
{
   std::uint64_t number = 0;
   for(std::uint32_t i = 0; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i)
   {
      number = number * 10 + static_cast<std::uint64_t>(text[i] - '0');
      // The cap keeps long digit strings from overflowing: "99999999999" ends at 4294967295, whose
      // low 16 bits are 65535.
      if(number > 0xFFFFFFFFu)
         number = 0xFFFFFFFFu;
   }
   auto const port = static_cast<std::uint16_t>(number & 0xFFFF);
   // Zero covers an empty text, one without a leading digit, and multiples of 65536. "65616"
   // passes as 80.
   if(port == 0)
      throw std::invalid_argument("invalid server port");
   return port;
}

namespace
{
   // A value that would end its braces or its line early cannot be written
   // back as it was read.
   void check_value(Qel::StrAsc const &value)
   {
      for(std::uint32_t i = 0; i < value.length(); ++i)
         if(value[i] == '}' || value[i] == '\n' || value[i] == '\r')
            throw std::invalid_argument("a session value holds a brace or a line break");
   }
}

void Session::format_command_line(std::ostream &out) const
{
   // Checked before anything is written, so a refused value leaves no half line in the stream.
   for(auto const &value: {server_address, station.to_utf8(), user_name.to_utf8()})
      check_value(value);
   out << "--server-address={" << server_address << "} "
       << "--server-port=" << server_port << " "
       << "--station={" << station.to_utf8() << "}";
   if(user_name.length() != 0)
      out << " --user-name={" << user_name.to_utf8() << "}";
   if(password.length() != 0)
   {
      auto clear = password.get().to_utf8();
      std::string bytes(clear.c_str(), clear.length());
      Qel::SecureString::wipe(clear);
      // This form reads back only with from_sessions_file set.
      out << " --password={" << platform::protect_data(bytes) << "}";
      Qel::SecureString::wipe(bytes);
   }
   out << "\n";
   out.flush();
}

void Session::set_window_maker(SessionWindowMaker *maker)
{ window_maker = maker; }

void Session::take_logon(Session const &later)
{
   // Address and station stay as they are, so key still matches them.
   server_port = later.server_port;
   user_name = later.user_name;
   password = later.password;
}

void Session::start(Session const *later)
{
   if(dialog != nullptr)
   {
      // An open session gets no second window; its dialog starts again with the later values, or
      // with this session's own when none are given.
      dialog->bring_to_front();
      dialog->start_again(later != nullptr ? *later : *this);
      return;
   }
   // Without a maker dialog stays null, and a later call can still open the window.
   if(window_maker != nullptr)
      dialog = window_maker->show_session(*this);
}
