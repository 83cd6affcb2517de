/*
 * Reads a TOACI1 table for display: IndexFile parses the two header lines itself, then starts an
 * indexer that finds and splits the data lines, and the row getters look cells up in the index the
 * two share. Rows count from 1 and column 0 is the time stamp. A header that fails a check sends
 * the subscribers a message and no indexer is started.
 */
#include "plotwell/datafiles/TTOACI1File.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TTOA5Indexer.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10;
   }

   TTOACI1Indexer::~TTOACI1Indexer()
   {
      // Stopped here, while this class's SkipHeader and ParseLine can still be called; in the base
      // destructor these overrides are already gone.
      Shutdown();
   }

   std::uint64_t TTOACI1Indexer::SkipHeader(TFileParser &parser)
   {
      return SkipHeaderLines(parser, 2);
   }

   std::unique_ptr<TLineIndex> TTOACI1Indexer::ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start)
   {
      // Commas inside quotes split fields too, and only a CR ends the line.
      return ParseQuotedStampLine(parser, line, start, FExpectedElementCount, false, true);
   }

   TTOACI1File::TTOACI1File()
   {
      SetShortDateFormat("yyyy-mm-dd hh:nn:ss.zzz");
      FCurrentCharacter = ' ';
      FWaits.ReadyMs = 5000;
      FWaits.RequestMs = 15000;
   }

   TTOACI1File::~TTOACI1File()
   {
      BeginDestroy();
      StopIndexer();
   }

   std::unique_ptr<TTextIndexer> TTOACI1File::MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner)
   {
      return std::make_unique<TTOACI1Indexer>(std::move(info), owner, FWaits);
   }

   void TTOACI1File::IndexFile(std::string const &FileName)
   {
      FLoading = true;
      OpenFile(FileName);
      InitializeIndexInfo();
      // The limit bounds how far a file without line ends is read as a header. It is lifted below
      // on success and failure alike.
      SetReadLimit(HeaderReadLimit);
      SeekTo(0);
      GetNextCharacter(true, true);
      FFileTypeString = GetString();
      FIndexInfo->FFileTypeString = FFileTypeString;
      auto const send = [this](std::string const &text) {
         NotifySubscribers(this, ViewFileMessage::HeaderUnreadable, reinterpret_cast<TObserverTag>(text.c_str()));
      };
      bool indexing = false;
      if(!SameText(FFileTypeString, "TOACI1"))
         send(getStrFormat("STR_NotTOACI1File", "TTOACI1File", "%s is not a TOACI1 file.", {FFilename}));
      else if(FSize >= TRLEList::PositionLimit)
         send(getStrFormat("STR_FileTooLarge", "TTOACI1File", "%s is too large.", {FFilename}));
      else
      {
         FFileType = ftTOACI1;
         // On a reload the station, table, field names, column settings and record index of the
         // first load stay in use.
         if(!FReloading)
         {
            std::string *const values[] = {&FStationName, &FTableName};
            for(std::string *value: values)
            {
               GetNextCharacter(true, false);
               if(FCurrentCharacter == ',')
                  GetNextCharacter(true, false);
               *value = GetString();
            }
            if(FCurrentCharacter != CR && FCurrentCharacter != LF)
               NextLine();
            FFieldNames.clear();
            FColumnSettings.Clear();
            FRecordIndex = -1;
            GetNextCharacter(true, true);
            while(FCurrentCharacter != CR && FCurrentCharacter != LF && !AtReadEnd())
            {
               FFieldNames.push_back(GetString());
               // The first match wins, counted from 0: TIMESTAMP,RECORD,Batt gives 1, the same
               // column number that GetElement takes.
               if(FRecordIndex == -1 && (SameText(FFieldNames.back(), "RECORD") || SameText(FFieldNames.back(), "RECNBR")))
                  FRecordIndex = static_cast<std::int32_t>(FFieldNames.size()) - 1;
               FColumnSettings.AddObject(FColumnSettings.Count(), new TColumnSettingsObject);
               GetNextCharacter(true, false);
               if(FCurrentCharacter != ',')
                  break;
               GetNextCharacter(true, false);
            }
         }
         // The parser stopped at the limit though the file goes on, so the header is taken as
         // unreadable.
         if(AtReadEnd() && FSize > FReadLimit)
            send("Error reading TOACI1 File");
         else
            indexing = true;
      }
      SetReadLimit(UINT64_MAX);
      if(!indexing)
         FLoading = false;
      else
      {
         StartIndexer();
         FHeaderColumns = 0;
         FMaxColumns = 0;
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         FAxisType = atRecordNumberAxis;
         FInterval = 1;
         FAxisField = FRecordIndex >= 0 ? static_cast<std::uint32_t>(FRecordIndex) : 0;
         TakeFirstLines();
      }
      NotifySubscribers(this, ViewFileMessage::IndexingStarted, 0);
   }

   void TTOACI1File::FirstLinesTaken()
   {
      if(FirstLinesWalked() >= 3)
      {
         // Stamps are in days, the interval in nanoseconds: rows one second apart give 1000000
         // microseconds, stored as 1000000000. Below 9e15 the product with 1000 still fits 64
         // bits; a larger value or a NaN fails the test and gives 0.
         double const microseconds = std::nearbyint((GetTimeStamp(2) - GetTimeStamp(1)) * 86400000000.0);
         SetInterval(std::fabs(microseconds) < 9e15 ? static_cast<std::int64_t>(microseconds) * 1000 : 0);
      }
   }

   std::string TTOACI1File::GetElement(std::uint32_t row, std::int32_t column)
   {
      if(row == 0 || row > FTotalLines || column < 0)
         return std::string();
      if(column == 0)
         return GetTimeStampString(row);
      TIndexInfo::TCellCopy cell;
      // The index holds one offset per comma and the stamp has none, so column 1 uses offset 0. A
      // line with too few fields yields an empty string.
      if(!FindCell(row, std::min(row + 100, FTotalLines), column - 1, cell) || !cell.HasOffset)
         return std::string();
      return ReadField(cell.LineStart + cell.Offset, false, ',', false);
   }

   TDateTime TTOACI1File::GetTimeStamp(std::uint32_t row)
   {
      return StampOfRow(row, row + 1, TableStampSettings("hh:mm:ss.zzz"));
   }

   bool TTOACI1File::PassStampSettings(TFormatSettings &settings)
   {
      settings = TableStampSettings("hh:mm:ss.zzz");
      return true;
   }

   std::uint32_t TTOACI1File::GetRecordNumber(std::uint32_t row)
   {
      // Without a record column the numbers are made up from the rows, row 1 being record 0.
      if(FRecordIndex < 0)
         return row - 1;
      std::int64_t value = 0;
      // A row past the end reads the last line's number, and text that is no number gives 0.
      if(!TryStrToInt64(Trim(GetElement(std::min(row, FTotalLines), FRecordIndex)), value))
         return 0;
      return static_cast<std::uint32_t>(value);
   }
}
