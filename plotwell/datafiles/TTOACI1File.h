#ifndef PLOTWELL_DATAFILES_TTOACI1FILE_H
#define PLOTWELL_DATAFILES_TTOACI1FILE_H

#include "plotwell/datafiles/TIndexedTextFile.h"
#include "plotwell/datafiles/TTextIndexer.h"

#include <string>

namespace Plotwell
{
   // The indexer of a TOACI1 file: two header lines, lines end at CR (an LF
   // after it starts the next line), commas split fields even inside quotes.
   class TTOACI1Indexer: public TTextIndexer
   {
   public:
      using TTextIndexer::TTextIndexer;
      ~TTOACI1Indexer() override;

   protected:
      std::uint64_t SkipHeader(TFileParser &parser) override;
      std::unique_ptr<TLineIndex> ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start) override;
      std::uint8_t FixedDelimiter() const override { return 13; }
   };

   // The reader of TOACI1 files, the older table-oriented ASCII format:
   // "TOACI1", station and table; the field names (the first the time
   // stamp, "RECORD" or "RECNBR" the record number); then one line per
   // record, the quoted time stamp first.
   class TTOACI1File: public TIndexedTextFile, public iMinimumHeader
   {
   public:
      TTOACI1File();
      ~TTOACI1File() override;

      void IndexFile(std::string const &FileName) override;
      std::string GetElement(std::uint32_t row, std::int32_t column) override;
      TDateTime GetTimeStamp(std::uint32_t row) override;
      std::uint32_t GetRecordNumber(std::uint32_t row) override;

      std::string GetStationName() override { return FStationName; }
      std::string GetTableName() override { return FTableName; }
      std::int32_t RecordIndex() const noexcept { return FRecordIndex; }

   protected:
      std::unique_ptr<TTextIndexer> MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner) override;
      bool ParsesRowsHere() const override { return true; }
      void FirstLinesTaken() override;
      // Commas inside quotes split fields too, and only a CR ends a line.
      TLineFields LineFields() const override { return TLineFields{true, ',', false, true, true}; }
      bool PassStampSettings(TFormatSettings &settings) override;

   private:
      std::string FStationName, FTableName;
      std::int32_t FRecordIndex = -1;
   };
}

#endif
