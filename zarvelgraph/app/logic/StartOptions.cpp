/*
 * Turns the command line into a StartOptions value and prints the matching usage text. Parsing
 * registers the option names first, then reads them one by one; an exception on the way ends up as
 * text in the result, so the caller has to look at the error field.
 */
#include "zarvelgraph/app/logic/StartOptions.h"

#include "core/CommandLine.h"

#include <exception>
#include <ostream>

namespace ZarvelGraph
{
   StartOptions StartOptions::parse(char const *command_line)
   {
      StartOptions rtn;
      try
      {
         Qel::CommandLine parser;
         for(char const *name: {"Server", "WorkDir", "User", "Password", "write-strings", "help"})
            parser.add_expected_option(name);
         parser.parse_command_line(command_line);
         StrAsc value;
         if(parser.get_option_value("help", value))
            rtn.help = true;
         // Writing the strings takes precedence: the login options are not looked at, and
         // login_given stays false.
         if(parser.get_option_value("write-strings", rtn.strings_dir))
         {
            rtn.write_strings = true;
            return rtn;
         }
         if(parser.get_option_value("Server", rtn.server))
            rtn.login_given = true;
         if(parser.get_option_value("User", rtn.user_name))
            rtn.login_given = true;
         if(parser.get_option_value("Password", rtn.password))
            rtn.login_given = true;
      }
      catch(std::exception &e)
      {
         // Drops what was read before the failure, so no half-read login is left beside the error.
         rtn = StartOptions();
         rtn.error = e.what();
         // An empty text would look like success to the caller.
         if(rtn.error.length() == 0)
            rtn.error = "unreadable command line";
      }
      return rtn;
   }

   void write_usage(std::ostream &out)
   {
      out << "Usage: zarvelgraph [--Name=value ...]\n"
          << "  --Server=HOST[:PORT]  the Tidewell server to log on to automatically (default localhost)\n"
          << "  --User=NAME           the account to log on with\n"
          << "  --Password=TEXT       its password; it shows in the process list, so prefer the login dialog\n"
          << "  --WorkDir=DIR         accepted and not used\n"
          << "  --write-strings=DIR   writes the English string files below DIR and ends\n"
          << "  --help                shows this text and ends\n";
   }
}
