#ifndef ZARVELGRAPH_APP_LOGIC_STARTOPTIONS_H
#define ZARVELGRAPH_APP_LOGIC_STARTOPTIONS_H

#include "core/StrAsc.h"

#include <iosfwd>

namespace ZarvelGraph
{
   using Qel::StrAsc;

   // ZarvelGraph's command line: "--Name=value" (or ":value"), names in any
   // letter case.
   struct StartOptions
   {
      bool help = false;
      bool write_strings = false;
      StrAsc strings_dir;
      // A login was given: any of Server, User and Password.
      bool login_given = false;
      StrAsc server = "localhost";
      StrAsc user_name;  // UTF-8
      StrAsc password;   // UTF-8
      // Not empty when the command line did not read: the exception's text.
      StrAsc error;

      // Never throws (but for allocation).
      static StartOptions parse(char const *command_line);
   };

   // One line per option.
   void write_usage(std::ostream &out);
}

#endif
