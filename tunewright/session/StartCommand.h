#ifndef TUNEWRIGHT_SESSION_STARTCOMMAND_H
#define TUNEWRIGHT_SESSION_STARTCOMMAND_H

#include "core/LocalStringLoader.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <optional>

namespace Tunewright
{
   inline constexpr char const strings_product[] = "tunewright";
   inline constexpr char const strings_version[] = "1.01";

   // The application's texts (section "MyApp").
   enum app_strings_id : std::uint32_t
   {
      app_socket_error = 1,
      app_startup_failure = 2,
      app_zarvel_graph_error = 3,
      app_library_error = 4,
      app_library_error_2 = 5,
      app_library_error_title = 6,
      app_command_line_error = 7,
      app_print_settings = 8
   };
   Qel::LocalStringLoader const &app_strings();

   // What the program does before its display: --help, --write-strings and
   // a command line that does not read end it here, with the exit code,
   // after writing to out (help) or err (the rest); none when it goes on.
   // error receives the text of a command line that did not read.
   std::optional<int> run_before_gui(char const *command_line, std::ostream &out, std::ostream &err, Qel::StrAsc &error);

   // One line per option.
   void write_usage(std::ostream &out);
}

#endif
