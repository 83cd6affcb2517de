#ifndef PLOTWELL_DATAFILES_VIEWFILESUPPORT_H
#define PLOTWELL_DATAFILES_VIEWFILESUPPORT_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/iSubject.h"

#include <cstdint>
#include <string>
#include <vector>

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

   enum TViewAxisType : std::uint8_t
   {
      atRecordNumberAxis = 0,
      atDateTimeAxis = 1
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

   // What a data file tells its observers (the sender is always the file).
   namespace ViewFileMessage
   {
      constexpr std::uint32_t Destroying = 70;        // data: the file's iViewFile
      constexpr std::uint32_t ConnectionLost = 96;
      constexpr std::uint32_t TopRowChanged = 184;    // data: the file's iViewFile
      constexpr std::uint32_t SelectionSelected = 188;   // data: the iViewSelection
      constexpr std::uint32_t LinesCounted = 195;     // data: the count
      constexpr std::uint32_t PositionChanged = 200;  // data: a TPositionUpdate during the call
      constexpr std::uint32_t Reloaded = 217;         // data: the file's iViewFile
      constexpr std::uint32_t HeaderUnreadable = 219; // data: UTF-8 text during the call
      constexpr std::uint32_t LoadingFinished = 220;  // data: the file object
      constexpr std::uint32_t IndexingStarted = 222;
      constexpr std::uint32_t ColumnsChanged = 225;   // data: the file's iViewFile
      constexpr std::uint32_t DuplicateTimeStamps = 227;
      constexpr std::uint32_t TableInformation = 228; // data: text during the call
   }

   // The graph axis that asks a file for lines; a file only carries it.
   class iAxisModel: public virtual IInterface
   {
   protected:
      ~iAxisModel() = default;
   };

   // A selection of a file's values (of the graphs' subsystem).
   class iViewSelection: public virtual IInterface
   {
   public:
      // The file it belongs to; none when it has none.
      virtual iViewFile *GetViewFile() = 0;

   protected:
      ~iViewSelection() = default;
   };

   class iSelectionHolder: public virtual IInterface
   {
   public:
      virtual std::vector<IntfPtr<iViewSelection>> GetSelections() = 0;

   protected:
      ~iSelectionHolder() = default;
   };

   // What the data files ask of the application controller.
   class iViewController: public virtual iSubject
   {
   public:
      // The selection holder the user last selected; none when there is none.
      virtual iSelectionHolder *GetSelectionHolder() = 0;
      // While graphs scroll the data, a file sends no 184 for top-row changes.
      virtual bool GetGraphScroll() = 0;
      // Booleans of binary files shown as "True" and "False", else as numbers.
      virtual bool GetUseBoolStrings() = 0;

   protected:
      ~iViewController() = default;
   };

   // The process-wide controller; none until the shell sets one. GUI thread only.
   iViewController *ViewControl() noexcept;
   void SetViewControl(iViewController *controller) noexcept;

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
}

#endif
