#ifndef PLOTWELL_DATAFILES_TCSVFILE_H
#define PLOTWELL_DATAFILES_TCSVFILE_H

#include "plotwell/datafiles/TIndexedTextFile.h"
#include "plotwell/datafiles/TTextIndexer.h"

#include <string>

namespace Plotwell
{
   // A date-time format split into its separators and its date and time
   // parts, as the reader and the import dialog's check both need it.
   struct TTimeStringParts
   {
      char DateSeparator = '-';
      char TimeSeparator = ':';
      std::string ShortDateFormat, LongTimeFormat;
   };
   TTimeStringParts SplitTimeString(std::string const &format);

   // The indexer of a delimited file: a given number of header lines, lines
   // ending at CR or LF together with the CR, LF and blanks after them.
   class TCSVIndexer: public TTextIndexer
   {
   public:
      TCSVIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
         std::uint8_t delimiter, std::int32_t header_lines);
      ~TCSVIndexer() override;

   protected:
      std::uint64_t SkipHeader(TFileParser &parser) override;
      std::unique_ptr<TLineIndex> ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start) override;
      std::uint8_t FixedDelimiter() const override { return 10; }
      TLineEnds LineEnds() const override { return TLineEnds::Delimited; }
      bool LocatesNewLines() const override { return false; }
      bool JudgesLastLine() const override { return false; }
      std::string DataPositionTrace() const override { return "CSVFile Data Position = "; }
      std::string FirstLinesTrace() const override { return "CSVFile Indexer LineLocate finished"; }
      std::string LocatorFinishedTrace() const override { return "CSV LineLocator Finished"; }

   private:
      // From at on, the first byte of the classes (or the size); the bytes
      // before it go to text, up to its limit. UINT64_MAX when asked to stop.
      std::uint64_t ScanTo(TFileParser &parser, std::uint64_t at, std::uint8_t classes, std::string *text = nullptr);
      // The delimiters from at to the line end; UINT64_MAX when asked to stop.
      std::uint64_t CountDelimiters(TFileParser &parser, std::uint64_t at);

      std::uint8_t const FFileDelimiter;
      std::int32_t const FHeaderLines;
      std::uint8_t FClass[256] = {};   // what each byte is to a line: the bits of the classes
   };

   // The reader of delimited text files of any origin: header lines, one of
   // them the column names, then one record per line, the first field
   // perhaps a time stamp in the format the user states (SetTimeString).
   // The options are set before IndexFile.
   class TCSVFile: public TIndexedTextFile, public iMinimumHeader
   {
   public:
      TCSVFile();
      ~TCSVFile() override;

      void SetFileDelimiter(char delimiter) { FFileDelimiter = delimiter; }
      char GetFileDelimiter() const noexcept { return FFileDelimiter; }
      void SetNumberOfHeaderLines(std::int32_t lines) { FNumberOfHeaderLines = lines < 0 ? 0 : lines; }
      std::int32_t GetNumberOfHeaderLines() const noexcept { return FNumberOfHeaderLines; }
      void SetHeaderLine(std::int32_t line) { FHeaderLine = line < 1 ? 1 : line; }
      std::int32_t GetHeaderLine() const noexcept { return FHeaderLine; }
      void SetHasHeaderLines(bool has) { FHasHeaderLines = has; }
      bool GetHasHeaderLines() const noexcept { return FHasHeaderLines; }
      void SetHeaderDelimiter(char delimiter) { FHeaderDelimiter = delimiter; }
      char GetHeaderDelimiter() const noexcept { return FHeaderDelimiter; }

      // The date-time format of the first column (empty: no time stamps);
      // it gives the separators and the date and time parts.
      void SetTimeString(std::string const &format);
      std::string const &GetTimeString() const noexcept { return FTimeString; }
      char GetDateSeparator() const noexcept { return FDateSeparator; }
      char GetTimeSeparator() const noexcept { return FTimeSeparator; }
      std::string const &GetShortDateFormat() const noexcept { return FShortDateFormat; }
      std::string const &GetLongTimeFormat() const noexcept { return FLongTimeFormat; }

      void IndexFile(std::string const &FileName) override;
      std::string GetElement(std::uint32_t row, std::int32_t column) override;
      using TIndexedTextFile::GetRowIndex;
      std::uint32_t GetRowIndex(TDateTime time) override;
      TDateTime GetTimeStamp(std::uint32_t row) override;
      std::uint32_t GetRecordNumber(std::uint32_t row) override;
      void IndexNewRecords() override {}
      void ReloadIfChanged() override {}

      std::string GetStationName() override { return FStationName; }
      std::string GetTableName() override { return FTableName; }
      std::int32_t RecordIndex() const noexcept { return FRecordIndex; }

   protected:
      std::unique_ptr<TTextIndexer> MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner) override;
      bool ParsesRowsHere() const override { return true; }
      void FirstLinesTaken() override;
      TLineFields LineFields() const override;
      bool PassStampSettings(TFormatSettings &settings) override;
      TDateTime StampOfText(std::string const &text, TFormatSettings const &settings) override;
      void HandleNews(std::uint32_t news, std::intptr_t data) override;

   private:
      void ReadNames();
      std::string ReadName();
      bool DelimiterIsValid();
      void DetectDataTypes();
      TFormatSettings StampSettings() const;

      std::string FStationName, FTableName;
      std::int32_t FRecordIndex = -1;
      bool FHasHeaderLines = true;
      char FFileDelimiter = ',';
      char FHeaderDelimiter = ',';
      std::int32_t FNumberOfHeaderLines = 1;
      std::int32_t FHeaderLine = 1;
      std::string FTimeString;
      char FTimeSeparator = ':';
      char FDateSeparator = '-';
      std::string FLongTimeFormat, FShortDateFormat;
   };
}

#endif
