#ifndef PLOTWELL_GRAPHS_TOAEXPORT_H
#define PLOTWELL_GRAPHS_TOAEXPORT_H

#include "plotwell/interfaces/iSelectionHolder.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace Plotwell
{
   class iViewFile;

   // A graph's data as table text rebuilt from its source files: for each
   // file, at its first selection, a header block by the file's type and one
   // line per row the graph shows of it, with every column. Lines end in
   // CR LF; nothing is escaped, as the table readers expect. Rows written
   // are reported to the busy scope. GUI thread only.
   void WriteToaExport(std::ostream &out, TSelectionList const &selections);
   std::string ToaExportText(TSelectionList const &selections);

   // One file's block over the rows first to last (none when last < first).
   void WriteToaBlock(std::ostream &out, iViewFile &file, std::uint32_t first, std::uint32_t last);
}

#endif
