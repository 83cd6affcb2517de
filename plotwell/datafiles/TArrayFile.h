#ifndef PLOTWELL_DATAFILES_TARRAYFILE_H
#define PLOTWELL_DATAFILES_TARRAYFILE_H

#include "plotwell/datafiles/FSLLabelFile.h"
#include "plotwell/datafiles/TIndexedTextFile.h"
#include "plotwell/datafiles/iArrayTimeOptions.h"
#include "plotwell/datafiles/iCDFFile.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // Where the array readers differ in their shared frame.
   struct TArrayReaderSettings
   {
      TViewFileType FileType = ftFSF;
      TIndexWaits Waits;
      // The first time of generated stamps after construction: now, or 0.
      bool FirstTimeIsNow = true;
      // A label file that does not exist also hides the time-stamp column.
      bool MissingLabelsClearStamp = true;
      // A real-time name contains "year", "day", ... rather than begins with it.
      bool RealTimeNamesContain = false;
      // Without a year field the year is missing (-1), not the fixed one (0).
      bool NoYearIsMissing = false;
      // A label file brings the time-stamp column also without real-time
      // fields (empty under dtmNone).
      bool LabelsBringStamp = false;
      // The real-time columns are identified again at every IndexFile, and
      // the time-stamp column is set whenever one id is shown.
      bool IdentifiesAtIndex = false;
      // How a real-time stamp's text is written: with the file's date-time
      // format, or with the process-wide formats (the date part as
      // ResetDateTimeStrings gives it, or the reader's own).
      enum class TStampTexts
      {
         FileFormat,
         ProcessWide,
         ProcessWideOwnDate
      };
      TStampTexts StampTexts = TStampTexts::FileFormat;
      // ResetDateTimeStrings sets the process-wide formats; else it does nothing.
      bool ResetsFormats = true;
      // A generated stamp's text follows the process-wide formats, and the
      // first time goes to "trace" at each one.
      bool GeneratedProcessWide = false;
      // ArrayTimeOptionsChange only brings the "Time" name in line (and the
      // formats when it was inserted), never hides the column.
      bool NamesOnlyTimeOptionsChange = false;
      // Reload keeps the count, and also the names and the time-stamp column.
      bool ReloadKeepsCount = false;
      bool ReloadKeepsNames = false;
      // IndexFile ends with 222; else loading ends with the indexer's 220 alone.
      bool TellsIndexingStarted = true;
   };

   // The frame of the array-file readers. An array file interleaves the
   // records (arrays) of several tables, each beginning with its array id,
   // without names or time stamps; the file shows the records of one id, or
   // of all under the id 9999 (then each record's id is its first value).
   // Column names come from an FSL label file, or are (1), (2), ...; time
   // stamps are taken from the records' real-time values, generated from a
   // first time and an interval, or left out (iArrayTimeOptions). The format
   // gives the indexer (a TTextIndexer with the format's own locator) and
   // the text of a value. Every operation belongs to the GUI thread.
   class TArrayFile: public TIndexedTextFile, public iCDFFile, public iArrayTimeOptions
   {
   public:
      static constexpr std::uint32_t AllArraysID = 9999;

      explicit TArrayFile(TArrayReaderSettings const &settings);
      ~TArrayFile() override;

      // iCDFFile
      std::uint32_t GetArrayID() override { return FArrayID; }
      void SetArrayID(std::uint32_t id) override;
      std::string GetFSLFilename() override { return FFslFilename; }
      // Reads the label file when it exists, else clears the label state.
      void SetFSLFilename(std::string const &name) override;
      void ArrayTimeOptionsChange() override;
      void InvalidateDateTimeStrings() override;

      void SetAllArrays(bool all);
      bool GetAllArrays() const noexcept { return FAllArrays; }
      bool GetHasFSLFile() const noexcept { return FHasFSLFile; }
      double GetTableInterval() const noexcept { return FTableInterval; }
      std::string const &GetTableUnits() const noexcept { return FTableUnits; }

      // The label state from the label file (when all arrays are shown only
      // whether it exists), and cleared.
      void ReadFSLFile(std::string const &name);
      void ClearFSLFile();
      // The column references (and the method) from the field names.
      void IdentifyRealtimeColumns();

      // iViewFile
      void IndexFile(std::string const &FileName) override;
      std::string GetElement(std::uint32_t row, std::int32_t column) override;
      double GetElementDouble(std::uint32_t row, std::int32_t column) override;
      std::uint32_t GetRecordNumber(std::uint32_t row) override { return row; }
      using TIndexedTextFile::GetRowIndex;
      std::uint32_t GetRowIndex(TDateTime time) override { return RowOfTime(time, false); }
      TDateTime GetTimeStamp(std::uint32_t row) override;
      std::string GetTimeStampString(std::uint32_t row) override;
      void ResetDateTimeStrings() override;
      // Rebuilds the index; keeps the id, the label file, the column
      // references and the method; then 225 and 217.
      void Reload() override;
      void IndexNewRecords() override { Reload(); }
      void ReloadIfChanged() override {}

      // iArrayTimeOptions
      std::int32_t GetDayColumn() override { return FDayColumn; }
      std::int32_t GetSecondColumn() override { return FSecondColumn; }
      std::int32_t GetTimeColumn() override { return FTimeColumn; }
      std::int32_t GetYearColumn() override { return FYearColumn; }
      void SetDayColumn(std::int32_t column) override { FDayColumn = column; }
      void SetSecondColumn(std::int32_t column) override { FSecondColumn = column; }
      void SetTimeColumn(std::int32_t column) override { FTimeColumn = column; }
      void SetYearColumn(std::int32_t column) override { FYearColumn = column; }
      std::int32_t GetFixedDay() override { return FFixedDay; }
      std::int32_t GetFixedSeconds() override { return FFixedSeconds; }
      double GetFixedTime() override { return FFixedTime; }
      std::int32_t GetFixedYear() override { return FFixedYear; }
      void SetFixedDay(std::int32_t day) override { FFixedDay = day; }
      void SetFixedSeconds(std::int32_t seconds) override { FFixedSeconds = seconds; }
      void SetFixedTime(double time) override { FFixedTime = time; }
      void SetFixedYear(std::int32_t year) override { FFixedYear = year; }
      TDateTime GetFirstTime() override { return FFirstTime; }
      double GetDataInterval() override { return FDataInterval; }
      void SetFirstTime(TDateTime time) override { FFirstTime = time; }
      void SetDataInterval(double days) override { FDataInterval = days; }
      TDateTimeMethod GetDateTimeMethod() override { return FDateTimeMethod; }
      void SetDateTimeMethod(TDateTimeMethod method) override;
      TDateTimeMethod UpdateTimeStamps() override { return FDateTimeMethod; }

   protected:
      // The text of the value whose first byte is at the position.
      virtual std::string ReadValue(std::uint64_t position) = 0;
      // The text a column's format is told from; the value's text by default.
      virtual std::string FormatText(std::uint64_t position) { return ReadValue(position); }
      // A format's own line on "trace" when the column formats are told; none when empty.
      virtual std::string DetectTrace() const { return std::string(); }
      void HandleNews(std::uint32_t news, std::intptr_t data) override;
      // A file of thousands of arrays opens a window for each it shows:
      // their indexers share the host's threads.
      bool IndexesOnHost() const override { return true; }
      // A record not parsed yet is parsed here, through the indexer's
      // scanner of this thread, so no read waits for a worker.
      bool ParsesRowsHere() const override { return true; }
      std::uint32_t RowsParsedTogether() const override { return 32; }
      // All arrays: by the flag or by the id 9999.
      bool ShowsAllArrays() const noexcept { return FAllArrays || FArrayID == AllArraysID; }

      TArrayReaderSettings const FSettings;
      std::int32_t FRecordIndex = -1;
      bool FHasRecordNumber = false;

   private:
      enum class TLabels
      {
         None,         // no label file
         Unreadable,   // it does not begin as a label file: no names
         Missing,      // it does not describe the shown array: numbered names
         Found
      };

      // What the first records tell (the first time, the names, the width,
      // the formats): at IndexFile when they were read there, else at the
      // news of them; once either way.
      void TakeFirstRecords();
      void DetectDataTypes();
      void NumberColumns(std::uint32_t count);
      // The time-stamp column shown or not; the highest column index follows.
      bool ShowTimeColumn(bool show);
      // The widest record's values (the label file's when nothing is parsed).
      std::uint32_t WidestRecord() const;
      void UpdateMaxColumns();
      // The value's text, or with for_format the text its column's format is told from.
      std::string ElementOf(TIndexInfo::TLineCopy const &line, std::int32_t value, bool for_format = false);
      double ValueOf(TIndexInfo::TLineCopy const &line, std::int32_t column);
      // The real-time stamp of a parsed record and its text; 0 and empty
      // when it has no valid date.
      TDateTime RealTimeStamp(TIndexInfo::TLineCopy const &line, std::string &text);
      // A stamp written with the process-wide formats: the date part, then
      // the time part; at an exact midnight the midnight text instead (none
      // when empty).
      std::string ProcessWideText(TDateTime stamp, std::string const &date_format, char const *midnight) const;

      bool FFirstRecordsTaken = false;
      std::uint32_t FArrayID = 0;
      bool FAllArrays = false;
      std::string FFslFilename;
      bool FHasFSLFile = false;
      TLabels FLabels = TLabels::None;
      std::int32_t FLabelCount = 0;
      double FTableInterval = 0;
      std::string FTableUnits;

      TDateTimeMethod FDateTimeMethod = dtmNone;
      std::int32_t FYearColumn = -1;
      std::int32_t FDayColumn = 0;
      std::int32_t FTimeColumn = 0;
      std::int32_t FSecondColumn = 0;
      std::int32_t FFixedYear = 1;
      std::int32_t FFixedDay = 0;
      double FFixedTime = 0;
      std::int32_t FFixedSeconds = 0;
      TDateTime FFirstTime = 0;
      double FDataInterval = 1.0 / 86400;
   };

   // The local date and time now.
   TDateTime NowDateTime();
}

#endif
