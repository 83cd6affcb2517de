#ifndef PLOTWELL_DATAFILES_VIEWFILESUPPORT_H
#define PLOTWELL_DATAFILES_VIEWFILESUPPORT_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iSelectionHolder.h"
#include "plotwell/interfaces/iSelectionStatistics.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/interfaces/ViewMessages.h"
#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/iSubject.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   class iViewFile;

   // File types, numbered as type detection answers them.
   enum TViewFileType : std::uint8_t
   {
      ftUnknown = 0,
      ftTOACI1 = 1,
      ftTOA5 = 2,
      ftTOB1 = 3,
      ftTOB2 = 4,
      ftTOB3 = 5,
      ftQELXML = 6,
      ftCSV = 7,
      ftClassic = 8,
      ftFSF = 9,
      ftPRA = 10,
      ftTWDB = 11
   };

   enum TColumnFormatType : std::uint8_t
   {
      cfInt = 0,
      cfFloat = 1,
      cfDateTime = 2,
      cfString = 3,
      cfBoolean = 4,
      cfBool8 = 5
   };

   // Whether a row can be read at once: a reader that fetches rows on a
   // thread of its own says Loading while the row is on its way (news 234
   // follows), and Unread for a row it can no longer fetch.
   enum class TRowState : std::uint8_t { Ready, Loading, Unread };

   // The station header of table files.
   class iMinimumHeader: public virtual IInterface
   {
   public:
      virtual std::string GetStationName() = 0;
      virtual std::string GetTableName() = 0;

   protected:
      ~iMinimumHeader() = default;
   };

   class iCommonHeader: public virtual iMinimumHeader
   {
   public:
      virtual std::string GetDLDName() = 0;
      virtual std::string GetDLDSignature() = 0;
      virtual std::string GetModelName() = 0;
      virtual std::string GetOSVersion() = 0;
      virtual std::string GetSerialNumber() = 0;

   protected:
      ~iCommonHeader() = default;
   };

   // The station header a file's reader answers: empty texts where its
   // reader has none, or only the station and table.
   struct TStationHeader
   {
      std::string Station, Table, Model, OS, DLDName, DLDSignature, Serial;
   };
   TStationHeader StationHeaderOf(TObject *reader);
}

#endif
