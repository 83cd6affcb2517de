#ifndef PLOTWELL_DATAFILES_FILETYPEDETECTION_H
#define PLOTWELL_DATAFILES_FILETYPEDETECTION_H

#include "plotwell/datafiles/ViewFileSupport.h"

#include <string>

namespace Plotwell
{
   // The type of a data file from its first bytes alone (never its name):
   // the XML, final-storage, printable-ASCII, comma-delimited array and CSV
   // tests in turn, then a first quoted token naming a table format wins.
   // Only the first MiB is looked at. A missing file is ftUnknown; one that
   // exists but cannot be opened raises EFOpenError. Database tables are
   // never detected.
   TViewFileType GetFileType(std::string const &FileName);

   // The most of a file that detection and the header readers look at.
   constexpr std::uint64_t HeaderReadLimit = 1 << 20;
}

#endif
