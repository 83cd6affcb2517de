#ifndef TESTSUPPORT_PLOTWELL_HEADEREDVIEWFILE_H
#define TESTSUPPORT_PLOTWELL_HEADEREDVIEWFILE_H

#include "testsupport/plotwell/MemoryViewFile.h"

#include "plotwell/datafiles/TCommonHeader.h"

#include <cstdint>
#include <string>

namespace testsupport::plotwell
{
   // The station header a table file's reader answers.
   struct StationHeader
   {
      std::string station, table, model, os, dld_name, dld_signature, serial;
   };

   // An in-memory table file whose reader answers the station header, as
   // the readers of table files do.
   class HeaderedViewFile: public MemoryViewFile, public Plotwell::TCommonHeader
   {
   public:
      HeaderedViewFile(std::string const &name, Plotwell::TViewFileType type, StationHeader const &header)
         : MemoryViewFile(name, type)
      {
         FStationName = header.station;
         FTableName = header.table;
         FModelName = header.model;
         FOSVersion = header.os;
         FDLDName = header.dld_name;
         FDLDSignature = header.dld_signature;
         FSerialNumber = header.serial;
      }

      // The size the file reports, in bytes.
      void SetFileSize(std::uint64_t bytes) noexcept { FSize = bytes; }
   };
}

#endif
