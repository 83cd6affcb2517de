/*
 * Sorts the program's parameters into files and options in one pass from left to right, and holds
 * the help text. Reading stops at a help option or at the first parameter in error, so the result
 * then holds just the files that came before it.
 */
#include "plotwell/app/PlotwellCommandLine.h"

#include "plotwell/runtime/AsciiText.h"

#include <string_view>

namespace Plotwell
{
   namespace
   {
      // "--workdir=DIR" and "-workdir=DIR" in any case; the value may be empty.
      bool IsWorkDirOption(std::string_view option, bool &hasValue)
      {
         // The caller has already seen a leading "-", so there is at least one character to
         // remove.
         option.remove_prefix(option.substr(0, 2) == "--" ? 2 : 1);
         std::size_t const equals = option.find('=');
         hasValue = equals != std::string_view::npos;
         // Without "=", equals is npos and substr takes the whole text, so a bare "--workdir"
         // matches too and the caller can report the absent value.
         return SameText(option.substr(0, equals), "workdir");
      }
   }

   TPlotwellCommandLine ReadPlotwellCommandLine(std::vector<std::string> const &Parameters)
   {
      TPlotwellCommandLine rtn;
      bool optionsEnded = false;
      for(std::string const &parameter: Parameters)
      {
         // The empty test must come before front(), which needs a character; an empty parameter
         // counts as a file.
         if(optionsEnded || parameter.empty() || parameter.front() != '-')
         {
            rtn.Files.push_back(parameter);
            continue;
         }
         if(parameter == "--")
         {
            optionsEnded = true;
            continue;
         }
         if(parameter == "--help" || parameter == "-h")
         {
            rtn.Help = true;
            return rtn;
         }
         bool hasValue = false;
         if(IsWorkDirOption(parameter, hasValue))
         {
            if(!hasValue)
            {
               rtn.Error = "plotwell: " + parameter + " needs its folder: " + parameter + "=DIR (see --help)";
               return rtn;
            }
            // The folder is checked for form only and is not kept in the result; "--workdir=" with
            // nothing after it passes.
            continue;
         }
         rtn.Error = "plotwell: unknown option " + parameter + " (see --help)";
         return rtn;
      }
      return rtn;
   }

   std::string PlotwellUsage()
   {
      return "Usage: plotwell [OPTION]... [FILE]...\n"
             "Shows datalogger data files as tables and graphs. The first FILE opens as a\n"
             "table once the window has appeared.\n"
             "While Plotwell runs, a later start hands its FILEs to the running Plotwell,\n"
             "which opens each one that exists as a table and comes to the front; the\n"
             "later start then ends (1 when a FILE could not be handed over).\n"
             "\n"
             "Options:\n"
             "  --workdir=DIR  the work folder, its settings in DIR/sys/inifiles/ (also\n"
             "                 -workdir=DIR, in any letter case); the plain forms\n"
             "                 workdir=DIR and /workdir=DIR name it too, and count as FILEs\n"
             "  -h, --help     shows this text and ends\n"
             "  --             ends the options: every parameter after it is a FILE\n";
   }
}
