#ifndef PLOTWELL_DATAFILES_TDFTFILE_H
#define PLOTWELL_DATAFILES_TDFTFILE_H

#include "plotwell/datafiles/TCommonHeader.h"
#include "plotwell/datafiles/TDFTRLEList.h"
#include "plotwell/datafiles/TDFTTOBIndexingThread.h"
#include "plotwell/datafiles/TField.h"
#include "plotwell/datafiles/TQELDFTDll.h"
#include "plotwell/datafiles/TViewFile.h"
#include "plotwell/datafiles/TobValues.h"
#include "plotwell/runtime/TEvent.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The reader of the binary table files TOB1, TOB2 and TOB3. The data-file
   // library opens the file, formats its header as TOB1 text and each record
   // as a TOB1 binary record; the reader parses that header and decodes the
   // values from the formatted record. Of the file itself it reads only what
   // finds records: TOB1's record size, TOB2/TOB3's frame geometry, and for
   // TOB2/TOB3 a walk over the frames on a thread of its own, whose count
   // grows the table while it runs. Records are read one at a time, on
   // demand; the last one read stays.
   class TDFTFile: public TViewFile, public TCommonHeader
   {
   public:
      explicit TDFTFile(TViewFileType type = ftTOB3, TDftExports const &exports = TDftExports::Ours());
      ~TDFTFile() override;

      // Opens the file through the library, reads the headers, and counts
      // TOB1 records at once or starts the frame walk and waits (bounded)
      // for its first records; then 222. Raises TFileLoadException when the
      // file is refused.
      void IndexFile(std::string const &FileName) override;
      // Keeps the name only; the library opens the file.
      void OpenFile(std::string const &FileName) override { FFilename = FileName; }
      void CloseFile() override;

      // A row above the count, or one whose record cannot be read, reads as
      // empty text and NaN. A failed seek raises TFileLoadException.
      std::string GetElement(std::uint32_t row, std::int32_t column) override;
      double GetElementDouble(std::uint32_t row, std::int32_t column) override;
      TDateTime GetTimeStamp(std::uint32_t row) override;
      std::string GetTimeStampString(std::uint32_t row) override;
      std::uint32_t GetRecordNumber(std::uint32_t row) override;
      // The records in file order, each read once and its field decoded:
      // no text, and no seek but where a record cannot be read.
      bool ReadColumn(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnTake const &take) override;
      // The same, each frame's values (TOB1: a block's) in runs.
      bool ReadColumnRuns(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnRunTake const &take) override;
      std::uint32_t GetRowIndex(std::uint32_t record_number) override { return RowOfRecord(record_number); }
      std::uint32_t GetRowIndex(TDateTime time) override { return RowOfTime(time, false); }
      std::string GetFieldName(std::int32_t index) override;
      std::string GetFieldUnits(std::int32_t index) override;
      std::string GetProcessString(std::int32_t index) override;
      std::string GetLine(std::uint32_t) override { return std::string(); }

      // Counts again: TOB1 at once, TOB2/TOB3 by a new walk (not while one
      // loads). The library opens the file anew, so records written since
      // can be read.
      void Reload() override;
      void ReloadIfChanged() override;
      void IndexNewRecords() override { Reload(); }


      // For tests, fuzzing and benchmarks.
      void SetFirstRecordsWait(std::uint32_t ms) noexcept { FFirstRecordsWaitMs = ms; }
      TField const *FieldOfColumn(std::int32_t column) const noexcept;
      std::size_t FieldCount() const noexcept { return FFields.size(); }
      std::int32_t RecordIndex() const noexcept { return FRecordIndex; }
      bool HasRecordNumbers() const noexcept { return FHasRecordNumbers; }
      std::uint32_t RecordSize() const noexcept { return FRecordSize; }
      std::uint32_t FrameSize() const noexcept { return FFrameSize; }
      std::uint32_t RecordsPerFrame() const noexcept { return FRecordsPerFrame; }
      std::uint64_t DataPosition() const noexcept { return FDataPosition; }
      TDFTTOBIndexingThread *IndexingThread() const noexcept { return FTOB3IndexingThread.get(); }
      std::size_t FrameIndexBytes();
      // The most a column pass reads of the file at once (at least 64 bytes).
      void SetPassBlockBytes(std::size_t bytes) noexcept { FPassBlockBytes = std::max<std::size_t>(bytes, 64); }

   private:
      // Where each value field lies in the file's own records (TOB1: not the
      // stamp's two words, which the library does not format), by value
      // field, as this reader reads the header; empty when it cannot.
      struct TFileField
      {
         std::string Name;
         TFieldDataType Type = dtIEEE4;
         std::uint32_t Offset = 0;
         std::uint32_t Width = 0;
         bool Reversed = false;   // IEEE8B: formatted with its bytes turned
      };

      static std::intptr_t MessageCatcher(platform::WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);
      void HandleNews(std::uint32_t news, std::uint32_t count);

      void OpenLibrary();
      void RefreshSize();
      void TakeFormatBuffer(std::vector<std::uint8_t> &into);
      // The file's own header through the character reader, from its first token.
      void BeginOwnHeader();
      void EndOwnHeader();
      // The rest of line 1: station to DLD signature (and the table name).
      void ReadEnvironment(bool with_table);
      void ReadTob1Header();
      void ReadTobHeader();
      void ReadFormattedHeader();
      // The own lines (not formatted) give places their fields' places.
      void ReadFieldLines(bool formatted, std::vector<TFileField> *places = nullptr);
      void MakeColumnSettings();
      void SetIntervalFromRecords();
      void StartFrameIndexing(bool wait);
      void StopFrameIndexing();
      std::uint32_t CountTob1Records() const;

      // The row's record in the buffer; false when it cannot be read.
      bool ReadFileRecord(std::uint32_t row);
      // The field's bytes in the buffered record; none when they lie outside it.
      std::uint8_t const *FieldBytes(TField const &field) const;

      std::unique_ptr<TQELDFTDll> FDFTDLL;
      Dft::THandle FFileHandle = nullptr;
      std::uint32_t FFormatOptions = 2;
      std::vector<std::uint8_t> FormatBuffer;   // the formatted record, copied
      std::vector<std::uint8_t> HeaderBuffer;   // the formatted header, copied
      std::uint32_t FBufferRecordNumber = 0;
      std::int64_t FLastRecordTimeStamp = 0;
      std::uint32_t FLastRow = 999999999;
      bool FBufferValid = false;

      std::vector<TField> FFields;   // by column
      std::vector<TFileField> FValueFields;
      // Whether those places are the library's fields, name for name (-1: not asked yet).
      int FPlacesAgree = -1;
      bool PlacesAgree();
      // The field of the row's record as the library formats it; NaN when it cannot be read.
      double LibraryValue(std::uint32_t row, TField const &field);
      // Rows from to to as the library reads them, in runs.
      bool TakeLibraryRows(std::uint64_t from, std::uint64_t to, TField const &field, TColumnRunTake const &take);
      // The number of a place (at most 8 bytes wide) in the file's record;
      // here, so that a pass decodes the common IEEE4 without a call.
      static double PlaceValue(TFileField const &place, std::uint8_t const *record) noexcept
      {
         if(place.Type == dtIEEE4)
         {
            std::uint32_t const bits = LoadLE32(record + place.Offset);
            float value = 0;
            std::memcpy(&value, &bits, 4);
            return value;
         }
         std::uint8_t bytes[8];
         std::memcpy(bytes, record + place.Offset, place.Width);
         if(place.Reversed)
            std::reverse(bytes, bytes + place.Width);
         return TobFieldNumber(place.Type, bytes);
      }
      // The columns before the first value field: the stamp, and TOB3's record number.
      std::size_t ValueFieldColumn() const noexcept;
      // Whether the library formats the record of row as the bytes of its
      // place in the file give it, and (frames) reads it at the unrolled
      // data position: its position after it is that one record further.
      bool RecordAgrees(std::uint32_t row, std::uint8_t const *record, std::uint64_t position = UINT64_MAX);
      // A pass straight over the file's records from first on. Gives the
      // row from which the library is to read the rest (past last: none);
      // false when take said to stop.
      bool ReadTob1Column(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnRunTake const &take,
         std::uint64_t &rest);
      // TOB2/TOB3: the records of each frame as the frame index places them,
      // where the frame's footer holds them as the library reads it; each
      // other row through the library.
      bool ReadFramesColumn(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnRunTake const &take,
         std::uint64_t &rest);
      std::size_t FPassBlockBytes = std::size_t(1) << 20;
      std::int32_t FRecordIndex = -1;

      std::string FTableRecordInterval, FResolution;
      std::int64_t FTableRecordIntervalValue = 0;
      std::uint32_t FFrameSize = 0;
      std::uint32_t FTableSize = 0;
      std::uint16_t FValidationStamp = 0;
      std::int32_t FRingRecord = 0;
      std::int64_t FRemovalTime = 0;

      std::uint32_t FRecordSize = 0;
      std::uint32_t FRecordsPerFrame = 0;
      std::uint32_t FHeaderSize = 0;
      std::uint32_t FFooterSize = 0;
      std::uint64_t FDataPosition = 0;
      bool FUseBuffer = true;
      bool FHasRecordNumbers = true;

      // Filled by the frame indexing thread while the reader reads it.
      platform::RecursiveMutex FRLEListCriticalSection;
      std::unique_ptr<TDFTRLEList> FRLEList QEL_GUARDED_BY(FRLEListCriticalSection);
      std::unique_ptr<TDFTTOBIndexingThread> FTOB3IndexingThread;
      TEvent LCEvent;
      std::uint32_t FFirstRecordsWaitMs = 5000;
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
   };
}

#endif
