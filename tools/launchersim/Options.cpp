/*
 * Turns the command line into Options and a typed line into a Command. Both parsers just fill
 * plain structs; nothing is sent or started here, so main acts on the result. Bad input surfaces
 * as std::invalid_argument, which main prints together with the matching help text. A typed line
 * is read through one position that next_word moves forward and rest_of takes up where it stopped,
 * so the parts must be read in the order in which they are typed.
 */
#include "tools/launchersim/Options.h"

#include "tools/launchersim/Protocol.h"
#include "tools/tdwlsim/Options.h"

#include <stdexcept>

namespace launchersim
{
   namespace
   {
      using tdwlsim::parse_number;

      bool is_blank(char c)
      { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

      // The next word of the line, from the position on.
      std::string next_word(std::string const &line, std::size_t &position)
      {
         while(position < line.size() && is_blank(line[position]))
            ++position;
         std::size_t const start = position;
         while(position < line.size() && !is_blank(line[position]))
            ++position;
         // The position now stands on the blank right after the word, which rest_of counts on. At
         // the end of the line the word comes back empty, and done() takes that as nothing left.
         return line.substr(start, position - start);
      }

      // The rest of the line after one blank.
      std::string rest_of(std::string const &line, std::size_t position)
      {
         // Skips just the one blank that ended the last word, so further blanks belong to the
         // text: after "file 7" in "file 7 my data.dat" the rest is "my data.dat".
         if(position < line.size())
            ++position;
         std::string rtn = line.substr(std::min(position, line.size()));
         // A line that ended in CR LF still carries its CR, which must not become part of a file
         // or style name.
         while(!rtn.empty() && (rtn.back() == '\r' || rtn.back() == '\n'))
            rtn.pop_back();
         return rtn;
      }
   }

   char const *usage()
   {
      return "usage: launchersim [--port N] [--refuse] [--working-directory DIR]\n"
             "                  [--server HOST:PORT] [--mode N] [--application-directory DIR]\n"
             "                  [--record] [--run PROGRAM [ARGUMENT...]]\n";
   }

   char const *commands_help()
   {
      return "commands: hide | restore | show | order N | close | fastcap ID VALUE TEXT |\n"
             "          file ID NAME | forward ID KIND | acknowledge TRANSACTION OUTCOME |\n"
             "          style NAME | quit\n";
   }

   Options parse_options(std::vector<std::string> const &arguments)
   {
      Options options;
      // Makes the tail on first use, so the reply has one only if an option asks for it. The
      // fields not named keep their defaults: --mode 3 alone gives mode 3 with the default host
      // and port 6789.
      auto tail = [&]() -> Registration::Tail & {
         if(!options.registration.tail)
            options.registration.tail.emplace();
         return *options.registration.tail;
      };
      tdwlsim::OptionCursor option(arguments);
      while(option.next())
      {
         std::string const name = option.name();
         if(name == "--port")
            options.port = parse_number<std::uint16_t>(option.value(), "port");
         else if(name == "--refuse")
            options.registration.accept = false;
         else if(name == "--working-directory")
            options.registration.working_directory = option.value();
         else if(name == "--server")
         {
            std::string const &server = option.value();
            // Splits at the last colon, so a host may itself contain colons. "box:7001" gives host
            // "box" and port 7001; ":7001" is refused for its empty host.
            auto const colon = server.rfind(':');
            if(colon == std::string::npos || colon == 0)
               throw std::invalid_argument("invalid server \"" + server + "\": expected HOST:PORT");
            tail().host = server.substr(0, colon);
            tail().port = parse_number<std::uint32_t>(server.substr(colon + 1), "server port");
         }
         else if(name == "--mode")
            tail().mode = parse_number<std::uint32_t>(option.value(), "mode");
         else if(name == "--application-directory")
            tail().application_directory = option.value();
         else if(name == "--record")
            options.record = true;
         else if(name == "--run")
         {
            // Takes everything that follows, so options of launchersim must come before --run; in
            // "--run prog --refuse" the last word goes to the program.
            options.run = option.rest();
            if(options.run.empty())
               throw std::invalid_argument("option --run needs a program");
         }
         else if(name == "--help")
            options.help = true;
         else
            throw std::invalid_argument("unknown option \"" + name + "\"");
      }
      return options;
   }

   std::optional<Command> parse_command(std::string const &line)
   {
      std::size_t position = 0;
      std::string const word = next_word(line, position);
      if(word.empty())
         return std::nullopt;
      Command command;
      // Each call uses up the next word, so the calls below must follow the order of the command's
      // syntax.
      auto number = [&](char const *what) { return parse_number<std::uint32_t>(next_word(line, position), what); };
      auto done = [&]() {
         if(!next_word(line, position).empty())
            throw std::invalid_argument("too much after \"" + word + "\"");
      };
      if(word == "hide" || word == "restore" || word == "show")
      {
         command.kind = Command::Kind::order;
         // These words are shorthands: "show" gives the same command as "order 2".
         command.order = word == "hide" ? protocol::order::hide
            : word == "restore"         ? protocol::order::restore
                                        : protocol::order::show;
         done();
      }
      else if(word == "order")
      {
         command.kind = Command::Kind::order;
         command.order = number("order");
         done();
      }
      else if(word == "close")
      {
         command.kind = Command::Kind::close;
         done();
      }
      else if(word == "fastcap")
      {
         command.kind = Command::Kind::forward;
         command.request_id = number("request id");
         command.forward_kind = protocol::kind::fastcap_connect;
         // Read into a local first: C++ leaves the order of evaluating arguments open, and rest_of
         // must start after this number. "fastcap 7 12 my host" gives id 7, value 12 and the text
         // "my host".
         auto const value = number("value");
         command.payload = Launcher::fastcap_payload(value, rest_of(line, position));
      }
      else if(word == "file")
      {
         command.kind = Command::Kind::forward;
         command.request_id = number("request id");
         command.forward_kind = protocol::kind::open_file;
         command.payload = Launcher::file_payload(rest_of(line, position));
      }
      else if(word == "forward")
      {
         // The payload stays empty here, whatever the kind; fastcap and file are the commands that
         // fill one.
         command.kind = Command::Kind::forward;
         command.request_id = number("request id");
         command.forward_kind = number("kind");
         done();
      }
      else if(word == "acknowledge")
      {
         command.kind = Command::Kind::acknowledge;
         // The transaction travels in request_id, where main picks it up for acknowledge_forward.
         command.request_id = number("transaction");
         command.outcome = number("outcome");
         done();
      }
      else if(word == "style")
      {
         command.kind = Command::Kind::style;
         // The name runs to the end of the line and may hold blanks, so there is nothing left for
         // done() to check.
         command.style = rest_of(line, position);
         if(command.style.empty())
            throw std::invalid_argument("style needs a name");
      }
      else if(word == "quit")
      {
         command.kind = Command::Kind::quit;
         done();
      }
      else
         throw std::invalid_argument("unknown command \"" + word + "\"");
      return command;
   }
}
