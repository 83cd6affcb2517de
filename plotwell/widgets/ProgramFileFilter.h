#ifndef PLOTWELL_WIDGETS_PROGRAMFILEFILTER_H
#define PLOTWELL_WIDGETS_PROGRAMFILEFILTER_H

#include <cstdint>
#include <string>

namespace Plotwell
{
   // The file-type filter of the program-file open dialog, in the open
   // dialog's form: description and pattern pairs, each part ended by "|".
   // Wiring files and a device type's own program files have no entries
   // yet: showWire and stationType are kept for when they do.
   std::string ProgramFileFilter(bool showObj, bool showWire, std::int32_t stationType);

   // The filter as the toolkit's file dialog takes it: without the
   // trailing "|", which it would read as one more, empty, part.
   std::string ToolkitFileFilter(std::string const &filter);
}

#endif
