/*
 * Deals with command lines that need no display and holds the application's texts and the help
 * text. run_before_gui looks for a help request first, then lets a Session parse the line, and
 * either hands control back to the caller with no value or ends the program with 0 or 1. A parse
 * that throws leaves its text in error and on err.
 */
#include "tunewright/session/StartCommand.h"

#include "tunewright/session/Session.h"

#include "core/CommandLine.h"
#include "core/Trace.h"
#include "platform/DataProtection.h"

#include <exception>
#include <ostream>

namespace Tunewright
{
   namespace
   {
      Qel::LocalStringLoader::default_type const rows[] = {
         {app_socket_error, "Socket initialization error = ", nullptr, 0},
         {app_startup_failure, "ZarvelGraph Startup Failure", nullptr, 0},
         {app_zarvel_graph_error, "Zarvel Graph Error", nullptr, 0},
         {app_library_error, "There was a critical error reading the settings library:\n\n", nullptr, 0},
         {app_library_error_2, "Zarvel settings will not be displayed.", nullptr, 0},
         {app_library_error_title, "Zarvel Settings Library Read Error", nullptr, 0},
         {app_command_line_error, "Command Line parsing error", nullptr, 0},
         {app_print_settings, "Print Settings", nullptr, 0},
         {0, nullptr, nullptr, 0}};
      Qel::LocalStringLoader const strings(strings_product, strings_version, "MyApp", rows);

      // --help is no session option: it is looked for alone, any letter case.
      bool asks_for_help(char const *command_line)
      {
         try
         {
            // Whole arguments are compared, so "--HELP" matches while "--helpful" does not.
            for(auto const &argument: Qel::CommandLine::split_arguments(Qel::StrUni(command_line).c_str()))
               if(argument.compare("--help", false) == 0 || argument.compare("-h", false) == 0)
                  return true;
         }
         catch(std::exception const &e)
         {
            // a line that does not split asks for no help: the session's own reading reports it
            Qel::trace("command line not split: %s", e.what());
         }
         // Also reached after a failed split, so the Session in run_before_gui parses the same
         // line and its exception becomes the reported error.
         return false;
      }
   }

   Qel::LocalStringLoader const &app_strings()
   { return strings; }

   void write_usage(std::ostream &out)
   {
      // The port 6789 is typed in here and not taken from Session::default_port, so a change of
      // one needs a change of the other.
      out << "Usage: tunewright [OPTION]...\n"
             "Edits the settings of a datalogger station through a Tidewell server, one\n"
             "window per server and station. A later start hands its station to the\n"
             "program already running and ends.\n"
             "\n"
             "  --server-address={HOST}  the server (default localhost)\n"
             "  --server-port=PORT       its port (default 6789)\n"
             "  --station={NAME}         the station to open; without one the program\n"
             "                           waits, windowless, for a later start\n"
             "  --user-name={NAME}       the logon name\n"
             "  --password={TEXT}        the logon password; note that the command line,\n"
             "                           and with it the password, shows in the process list\n"
             "  --write-strings=DIR      writes the program's string files into DIR and ends\n"
             "  --help                   shows this text\n"
             "\n"
             "Values with blanks go in braces. Windows settings are kept in tunewright.xml\n"
             "of ZarvelGraph's work folder (sys/inifiles/).\n";
   }

   std::optional<int> run_before_gui(char const *command_line, std::ostream &out, std::ostream &err, Qel::StrAsc &error)
   {
      // the password of the command line is held from here
      platform::keep_out_of_core_dumps();
      // Help goes before the parsing, so that "--bogus --help" prints the text and returns 0 and
      // does not end as an unknown option.
      if(asks_for_help(command_line))
      {
         write_usage(out);
         return 0;
      }
      try
      {
         // This session serves to check the line and read its options. It is never started, so no
         // window comes of it, and it is dropped when the block ends.
         Session const session(command_line);
         if(!session.get_write_strings())
            return std::nullopt;
         // An exception thrown while the files are written ends in the handlers below as well,
         // with the exit code 1.
         Qel::LocalStringLoader::write_default_strings(session.get_strings_dir(), false);
         return 0;
      }
      catch(Qel::CommandLine::ExcUnknownOption const &e)
      {
         // Comes before the general handler because only this type carries the option's name,
         // which is added after the message.
         error = Qel::StrAsc(e.what()) + ": " + e.get_option_name();
      }
      catch(std::exception const &e)
      {
         error = e.what();
      }
      err << strings.get_string(app_command_line_error) << error << "\n"
          << "tunewright --help lists the options.\n";
      return 1;
   }
}
