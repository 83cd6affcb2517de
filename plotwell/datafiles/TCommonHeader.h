#ifndef PLOTWELL_DATAFILES_TCOMMONHEADER_H
#define PLOTWELL_DATAFILES_TCOMMONHEADER_H

#include "plotwell/datafiles/ViewFileSupport.h"

#include <string>

namespace Plotwell
{
   // The station header texts of a table file's first line, as the readers
   // that have one keep and answer them.
   class TCommonHeader: public iCommonHeader
   {
   public:
      std::string GetStationName() override { return FStationName; }
      std::string GetTableName() override { return FTableName; }
      std::string GetDLDName() override { return FDLDName; }
      std::string GetDLDSignature() override { return FDLDSignature; }
      std::string GetModelName() override { return FModelName; }
      std::string GetOSVersion() override { return FOSVersion; }
      std::string GetSerialNumber() override { return FSerialNumber; }

   protected:
      ~TCommonHeader() = default;

      std::string FStationName, FModelName, FSerialNumber, FOSVersion, FDLDName, FDLDSignature, FTableName;
   };
}

#endif
