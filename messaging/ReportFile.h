#ifndef MESSAGING_REPORTFILE_H
#define MESSAGING_REPORTFILE_H

#include <cstdio>
#include <string>

namespace Qel
{
   // The failure report file: reports of failures caught at the message
   // window's dispatch boundary, appended one after the other. The process-wide
   // name and version text are set (if at all) at start-up, before any report.

   // Keeps at most 259 characters.
   void set_report_file_name(char const *name);

   // The program's own path with ".rpt" in place of its extension, worked out
   // once, unless a name was set.
   std::string get_report_file_name();

   // Keeps at most 259 characters; empty until set.
   void set_version_info(char const *text);
   std::string get_version_info();

   // Opens the report for appending and writes its header; the caller writes
   // the body and closes the file. When the file beside the program cannot be
   // opened (that directory is seldom writable here) the report goes to
   // $XDG_DATA_HOME/<program>.rpt (default ~/.local/share). Null when neither
   // can be opened.
   std::FILE *open_report_file();
}

#endif
