#ifndef PLOTWELL_DATAFILES_TVIEWFILE_H
#define PLOTWELL_DATAFILES_TVIEWFILE_H

#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/TObserverList.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // A reader refuses the file; the text says why and is shown as it is.
   class TFileLoadException: public std::runtime_error
   {
   public:
      using std::runtime_error::runtime_error;
   };

   // The open data file: the base of every reader. It keeps what all
   // formats share (name, type, field names, units and processing, column
   // settings, line count, time axis, selection), a small character reader
   // for the header parsers, and leaves the records to the readers. Freed by
   // its owner (or Release), never by a reference count; observers let go
   // of it when it sends 70, its first act of destruction.
   class TViewFile: public TStaticInterfacedObject, public iViewFile
   {
   public:
      TViewFile();
      ~TViewFile() override;

      // iSubject: each observer once; the pass as TObserverList's.
      void Subscribe(iObserver *Observer) override;
      void UnSubscribe(iObserver *Observer) override;
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

      TObject *FileObject() override { return this; }
      TViewFileType GetFileType() override { return FFileType; }
      void SetFileType(TViewFileType type) override { FFileType = type; }
      // Opens the file read-only; raises EFOpenError when it cannot.
      void OpenFile(std::string const &FileName) override;
      void CloseFile() override;

      // The records: every reader gives its own; these read nothing.
      std::string GetElement(std::uint32_t row, std::int32_t column) override;
      double GetElementDouble(std::uint32_t row, std::int32_t column) override;
      std::vector<double> GetElementArray(std::uint32_t first, std::uint32_t last, std::int32_t column) override;
      std::uint32_t GetRowIndex(std::uint32_t record_number) override;
      std::uint32_t GetRowIndex(TDateTime time) override;
      std::string GetLine(std::uint32_t row) override;
      TDateTime GetTimeStamp(std::uint32_t row) override;
      std::uint32_t GetRecordNumber(std::uint32_t row) override;
      std::string GetTimeStampString(std::uint32_t row) override;
      void Reload() override {}
      void IndexNewRecords() override {}
      void ReloadIfChanged() override {}
      void RequestLines(TLineRequestInfo const &) override {}

      std::uint32_t GetTotalLines() override { return FTotalLines; }
      std::uint32_t GetMaxColumns() override { return FMaxColumns; }
      std::string GetFieldName(std::int32_t index) override;
      std::string GetFieldUnits(std::int32_t index) override;
      std::string GetProcessString(std::int32_t index) override;
      TQelIntList &GetColumnSettings() override { return FColumnSettings; }
      std::int64_t GetInterval() override { return FInterval; }
      TViewAxisType GetAxisType() override { return FAxisType; }
      void SetAxisType(TViewAxisType type) override { FAxisType = type; }
      std::uint32_t GetDataLength() override { return FDataLength; }
      std::uint64_t GetFileSize() override { return FSize; }
      double GetLoadElapsedTime() override { return FLoadElapsedTime; }
      // The bytes the reader itself has read of the file, for the tests of bounded reads.
      std::uint64_t BytesRead() const noexcept { return FFileStream ? FFileStream->BytesRead() : 0; }

      // Lists each row whose record number does not follow the previous
      // one's through the reporter (SetRecordNumberTestReporter).
      void RecordNumberTest() override;

      std::uint32_t GetTopRow() override { return FTopRow; }
      void SetTopRow(std::uint32_t row) override;
      double GetPosition() override;
      void SetPosition(double value) override;
      TProcessFieldList &GetProcessFieldList() override { return FProcessFieldList; }
      std::string GetFilename() override { return FFilename; }
      std::string GetPlainFilename() override;
      iViewSelection *GetSelectedSelection() override;
      void SetSelectedSelection(iViewSelection *selection) override;
      iViewSelection *GetStoredSelectedSelection() override { return FSelectedSelection.get(); }
      void SetStoredSelectedSelection(iViewSelection *selection) override { FSelectedSelection = selection; }
      std::uint32_t GetAxisField() override { return FAxisField; }
      void SetAxisField(std::uint32_t field) override { FAxisField = field; }
      bool GetHasTimeStamp() override { return FHasTimeStamp; }
      bool GetRecordsWrap() override { return FRecordsWrap; }
      TColumnFormatType GetFieldType(std::int32_t index) override;
      void ResetDateTimeStrings() override;
      void Release() override { delete this; }
      bool GetLoading() override { return FLoading; }
      bool GetGraphable() override { return FGraphable; }
      std::string GetFileInfo() override;
      void AddFileInfoLine(std::string const &line) override { FFileInfo.push_back(line); }
      std::string GetDateTimeString() override { return FDateTimeString; }
      void SetDateTimeString(std::string const &format) override { FDateTimeString = format; }

      // Where RecordNumberTest shows its text; until one is set it goes to
      // ShowPlainMessage, the program's plain message box.
      using TReporter = std::function<void(std::string const &text)>;
      static void SetRecordNumberTestReporter(TReporter reporter);

      // For fuzzing, before IndexFile: the reader's indexing and locating run
      // on the calling thread, inside IndexFile and each row request, in
      // place of their own threads; news still comes through the calling
      // thread's queue. A fuzz target runs thousands of files a second, and
      // starting, waiting for and ending threads would cost most of it.
      void SetIndexOnCallingThread(bool on) noexcept { FIndexOnCallingThread = on; }
      bool IndexOnCallingThread() const noexcept { return FIndexOnCallingThread; }

   protected:
      // Sends 70 once; a reader's destructor calls it first, so observers
      // let go while everything still stands.
      void BeginDestroy();

      // The record interval in nanoseconds; the time part of the display
      // format follows it ("hh:mm:ss.zzz" below a second).
      void SetInterval(std::int64_t nanoseconds);
      void SetMaxColumns(std::uint32_t count);

      // The character reader of the header parsers, over a 2048-byte block.
      // Reading stops at the read limit as at the end of the file.
      void ReadCharacter();
      void SeekTo(std::uint64_t position);
      // The bytes the character reader would read from the position to the
      // end of their block (never past the read end); empty at the end.
      // Moves nothing: for scans that go a block at a time.
      std::string_view BytesAt(std::uint64_t position);
      // While one stands, a seek keeps the block held instead of reading it
      // again: a pass over many rows reads the file once as it stands, as a
      // pass over a block of its own does. Bytes that came since are read
      // when the size is refreshed, as elsewhere.
      class TBlockHold
      {
      public:
         explicit TBlockHold(TViewFile &file) noexcept: file(file), was(file.FHoldBlock) { file.FHoldBlock = true; }
         ~TBlockHold() { file.FHoldBlock = was; }
         TBlockHold(TBlockHold const &) = delete;
         TBlockHold &operator=(TBlockHold const &) = delete;

      private:
         TViewFile &file;
         bool const was;
      };
      std::uint8_t GetNextCharacter(bool IgnoreSpaces, bool IgnoreReturns);
      bool Match(std::uint8_t c, bool IgnoreReturns);
      std::string GetString();
      std::string GetName();
      bool AtEndOfLine();
      std::uint8_t NextCharacter();
      void NextLine();
      bool RawMatch(std::string_view set);
      void DoOnError(std::string_view) {}
      void SetReadLimit(std::uint64_t limit) noexcept { FReadLimit = limit; }
      void InvalidateReadBuffer() noexcept { ReloadBuffer = true; }
      // While set, the character reader reads these bytes instead of the
      // file (a header another part formatted); none: the file again.
      void ReadFromMemory(std::uint8_t const *bytes, std::size_t length) noexcept
      {
         FMemory = bytes;
         FMemoryLength = length;
         ReloadBuffer = true;
      }
      // The end of what the character reader may read.
      std::uint64_t ReadEnd() const noexcept
      {
         std::uint64_t const end = FMemory != nullptr ? FMemoryLength : FSize;
         return end < FReadLimit ? end : FReadLimit;
      }
      // One header line of comma-separated quoted values from the next
      // character on, each appended to list and handed to each; then on to
      // the line's end.
      // The next value of a header line: past a comma (comma_missing set
      // when there is none), the quoted value.
      std::string NextHeaderValue(bool &comma_missing);
      void ReadValueLine(std::vector<std::string> &list, std::function<void(std::string const &)> const &each = {});

      // The searches of GetRowIndex over rows 1 to the count, by the
      // reader's record numbers and time stamps: by record number the upper
      // bound when it matches, else the lower; by time the nearer bound,
      // the lower on a tie (with last_row_first, a time at or after the
      // last row's is that row at once).
      std::uint32_t RowOfRecord(std::uint32_t record_number);
      std::uint32_t RowOfTime(TDateTime time, bool last_row_first);
      bool AtReadEnd() const noexcept { return FPos >= ReadEnd(); }

      std::string FFilename;
      std::unique_ptr<TFileStream> FFileStream;
      std::uint64_t FSize = 0;
      std::uint64_t FPos = 0;
      std::uint64_t FReadLimit = UINT64_MAX;
      std::uint8_t FCurrentCharacter = 0;
      std::uint32_t FLineNumber = 0;
      std::string FDateTimeString = "yyyy-mm-dd hh:mm:ss";
      TViewFileType FFileType = ftUnknown;
      std::string FFileTypeString;
      std::vector<std::string> FFieldNames, FFieldUnits, FProcessStrings;
      std::vector<IntfPtr<iViewSelection>> FFileSelections;
      std::uint32_t FTotalLines = 0;
      std::uint32_t FDataLength = 0;
      std::int32_t FNumberOfFrames = 0;
      std::uint32_t FMaxColumns = 0;
      TProcessFieldList FProcessFieldList;
      std::uint32_t FTopRow = 0;
      std::uint32_t FEndGridRow = 0;
      TQelIntList FColumnSettings{false};
      TViewAxisType FAxisType = atRecordNumberAxis;
      std::uint32_t FAxisField = 0;
      std::int64_t FInterval = 0;
      IntfPtr<iViewSelection> FSelectedSelection;
      bool FHasTimeStamp = true;
      bool FRecordsWrap = false;
      bool FGraphable = true;
      bool FLoading = false;
      bool FIndexOnCallingThread = false;
      std::uint32_t FNanoSecondsIndex = 0;
      std::uint32_t FActualRecordNumberIndex = 0;
      double FLoadBeginTime = 0;
      double FLoadElapsedTime = 0;
      std::vector<std::string> FFileInfo;

   private:
      void LoadReadBlock(std::uint64_t block);

      TObserverList FObservers;
      std::unique_ptr<std::uint8_t[]> FReadBuffer;
      std::uint8_t const *FMemory = nullptr;
      std::size_t FMemoryLength = 0;
      bool ReloadBuffer = true;
      bool FHoldBlock = false;
      std::uint64_t FBufferBlock = UINT64_MAX;
      bool destroying = false;
   };
}

#endif
