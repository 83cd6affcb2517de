#ifndef PLOTWELL_WIDGETS_PROGRAMFILEFILTER_H
#define PLOTWELL_WIDGETS_PROGRAMFILEFILTER_H

#include <cstdint>
#include <string>

namespace Plotwell
{
   // The file-type filter of the program-file open dialog, in the open
   // dialog's form: description and pattern pairs, each part ended by "|".
   // stationType is a datalogger's device-type code; a logger with program
   // files of its own gets them first, one (the Kelvane) only its own.
   std::string ProgramFileFilter(bool showObj, bool showWire, std::int32_t stationType);

   // The filter as the toolkit's file dialog takes it: without the
   // trailing "|", which it would read as one more, empty, part.
   std::string ToolkitFileFilter(std::string const &filter);
}

#endif
