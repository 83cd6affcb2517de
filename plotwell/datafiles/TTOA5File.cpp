/*
 * Opens a TOA5 file, reads its header and serves cells, stamps and record numbers by row.
 * IndexFile checks the type word and size, lets ReadHeader fill the names, units and processing
 * lists under a read limit, then lifts the limit and starts the indexer. FirstLinesTaken derives
 * column types and the record interval from the first rows. Later calls find cells through the
 * index and read their text from the file. FRecordIndex, set by the header, links the record
 * column to GetRecordNumber and survives a reload.
 */
#include "plotwell/datafiles/TTOA5File.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/runtime/QelDateTimeScan.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/datafiles/TTOA5Indexer.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10;
   }

   TTOA5File::TTOA5File()
   {
      SetShortDateFormat("yyyy-mm-dd hh:nn:ss.zzz");
      FCurrentCharacter = ' ';
      FFieldNames.reserve(16);
   }

   TTOA5File::~TTOA5File()
   {
      // Done here rather than left to the base, since this class's members and overrides are gone
      // once this destructor has finished.
      BeginDestroy();
      StopIndexer();
   }

   std::unique_ptr<TTextIndexer> TTOA5File::MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner)
   {
      return std::make_unique<TTOA5Indexer>(std::move(info), owner, FWaits);
   }

   void TTOA5File::SendHeaderError(std::string const &text)
   {
      // The tag is the bare character pointer, and callers pass temporaries, so a subscriber that
      // needs the text after the call must copy it.
      NotifySubscribers(this, ViewFileMessage::HeaderUnreadable, reinterpret_cast<TObserverTag>(text.c_str()));
   }

   void TTOA5File::ReadHeader()
   {
      FHasTimeStamp = false;
      FHasRecordNumber = false;
      bool comma_missing = false;
      // The order is that of the values in the file; the type word before them has already been
      // taken by IndexFile.
      std::string *const environment[] = {&FStationName, &FModelName, &FSerialNumber, &FOSVersion, &FDLDName,
         &FDLDSignature, &FTableName};
      for(std::string *value: environment)
         *value = NextHeaderValue(comma_missing);
      // The rest of the environment line, then the field names.
      if(FCurrentCharacter != CR && FCurrentCharacter != LF)
         NextLine();
      FFieldNames.clear();
      FColumnSettings.Clear();
      ReadValueLine(FFieldNames, [this](std::string const &name) {
         if(FRecordIndex == -1 && SameText(name, "RECORD"))
         {
            // The name is already in the list when this runs, so its index is the size less one:
            // RECORD as second name gives 1. Only the first RECORD counts.
            FRecordIndex = static_cast<std::int32_t>(FFieldNames.size()) - 1;
            FHasRecordNumber = true;
         }
         else if(!FHasTimeStamp && SameText(name, "TIMESTAMP"))
            FHasTimeStamp = true;
         FColumnSettings.AddObject(FColumnSettings.Count() + 1, new TColumnSettingsObject);
      });
      FFieldUnits.clear();
      ReadValueLine(FFieldUnits);
      FProcessStrings.clear();
      FProcessFieldList.Clear();
      ReadValueLine(FProcessStrings, [this](std::string const &processing) {
         FProcessFieldList.Recognize(processing, static_cast<std::uint32_t>(FProcessStrings.size() - 1));
      });
      // A header that does not end within the first MiB is no header.
      if(comma_missing || (AtReadEnd() && FSize > FReadLimit))
         SendHeaderError(getStr("STR_ErrorReadingTOA5File", "TTOA5File", "Error reading TOA5 File"));
   }

   void TTOA5File::IndexFile(std::string const &FileName)
   {
      FLoading = true;
      // ReadHeader sets the index only while it is -1, so a fresh load must reset it. A reload
      // does not call ReadHeader and has to keep the earlier value.
      if(!FReloading)
         FRecordIndex = -1;
      OpenFile(FileName);
      InitializeIndexInfo();
      SetReadLimit(HeaderReadLimit);
      SeekTo(0);
      GetNextCharacter(true, true);
      FFileTypeString = GetString();
      FIndexInfo->FFileTypeString = FFileTypeString;
      bool indexing = false;
      if(!SameText(FFileTypeString, "TOA5"))
      {
         SendHeaderError(getStrFormat("STR_NotTOA5File", "TTOA5File", "%s is not a TOA5 file.", {FFilename}));
         FLoading = false;
      }
      else if(FSize >= TRLEList::PositionLimit)
      {
         FFileType = ftTOA5;
         SendHeaderError(getStrFormat("STR_FileTooLarge", "TTOA5File", "%s is too large.", {FFilename}));
         FLoading = false;
      }
      else
      {
         FFileType = ftTOA5;
         if(!FReloading)
            ReadHeader();
         // Must be worked out before the limit is lifted, because the test compares against it. A
         // header that was cut is not indexed.
         bool const header_cut = AtReadEnd() && FSize > FReadLimit;
         SetReadLimit(UINT64_MAX);
         if(header_cut)
            FLoading = false;
         else
            indexing = true;
      }
      SetReadLimit(UINT64_MAX);
      if(indexing)
      {
         StartIndexer();
         // Signed, so that an empty name list gives -1 and then 0 columns instead of wrapping. The
         // first name is not counted: five names make four columns.
         std::int64_t const names = static_cast<std::int64_t>(FFieldNames.size()) - 1;
         FHeaderColumns = static_cast<std::uint32_t>(std::max<std::int64_t>(names, 0));
         FMaxColumns = FHeaderColumns;
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         FAxisType = atRecordNumberAxis;
         FInterval = 1;
         FAxisField = FRecordIndex >= 0 ? static_cast<std::uint32_t>(FRecordIndex) : 0;
         TakeFirstLines();
      }
      NotifySubscribers(this, ViewFileMessage::IndexingStarted, 0);
   }

   void TTOA5File::FirstLinesTaken()
   {
      std::int32_t const walked = FirstLinesWalked();
      if(walked > 0)
         DetectColumnTypes();
      SettleColumns();
      FProcessFieldList.Clip(FMaxColumns);
      if(FHasTimeStamp && walked > 2)
      {
         // Whole microseconds: a day count holds no finer digits.
         double const days = GetTimeStamp(2) - GetTimeStamp(1);
         // Rows one second apart differ by 1/86400 day, which gives 1000000 microseconds and an
         // interval of 1000000000 ns.
         double const microseconds = std::nearbyint(days * 86400000000.0);
         // The bound keeps the product with 1000 inside 64 bits (9e18); a larger or NaN difference
         // gives interval 0.
         SetInterval(std::fabs(microseconds) < 9e15 ? static_cast<std::int64_t>(microseconds) * 1000 : 0);
      }
   }

   // Guesses each column's format from row 1 alone. The order of the tests matters: a quoted time
   // has both a colon and quotes and must count as a time. What matches no test, an empty field
   // included, becomes an integer.
   void TTOA5File::DetectColumnTypes()
   {
      TIndexInfo::TLineCopy line;
      if(!FIndexInfo->CopyLine(1, line))
         return;
      for(std::size_t k = 0; k < line.Offsets.size(); ++k)
      {
         auto *settings = static_cast<TColumnSettingsObject *>(FColumnSettings.GetObjectById(static_cast<std::int32_t>(k + 1)));
         if(settings == nullptr)
            continue;
         std::string const raw = ReadField(line.LineStart + line.Offsets[k], false);
         if(raw.find(':') != std::string::npos)
            settings->FFormatType = cfDateTime;
         else if(raw.find('"') != std::string::npos)
         {
            std::string bare;
            // Quotes and signs are dropped so that a quoted "-INF" compares as INF and the column
            // stays numeric.
            for(char c: raw)
               if(c != '"' && c != '-' && c != '+')
                  bare += c;
            settings->FFormatType = SameText(bare, "NAN") || SameText(bare, "INF") ? cfFloat : cfString;
         }
         else if(raw.find('.') != std::string::npos)
            settings->FFormatType = cfFloat;
         else
            settings->FFormatType = cfInt;
      }
   }

   std::string TTOA5File::GetElement(std::uint32_t row, std::int32_t column)
   {
      if(row == 0 || row > FTotalLines || column < 0)
         return std::string();
      if(column == 0 && FHasTimeStamp)
         return GetTimeStampString(row);
      TIndexInfo::TCellCopy cell;
      // Offsets are recorded after each comma, so column 1 uses offset 0 of the index; column 0
      // has none and starts with the line.
      if(!FindCell(row, std::min(row + 100, FTotalLines), column - 1, cell))
         return std::string();
      std::uint64_t offset = 0;
      if(column > 0)
      {
         if(!cell.HasOffset)
            return std::string();
         offset = cell.Offset;
      }
      // A start of the cell past 0x7F is decoded as the cell is, judged in
      // the same read up to a window past the bound.
      TUtf8Check judged;
      std::string const bytes = ReadField(cell.LineStart + offset, offset == 0, ',', true, &judged);
      // A whole cell, or plain ASCII, can be decoded from its own bytes. A cut one may end inside
      // a multi-byte character, so the wider check decides.
      if(FFieldLimit == SIZE_MAX || !FFieldCut
         || std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
         return Utf8OrCp1252(bytes);
      return judged.Valid() ? Utf8OrCp1252(bytes) : Cp1252ToUtf8(bytes);
   }

   // Without a RECORD column the rows are numbered from 0, so row 1 gives 0. With one, text that
   // is no integer gives 0, and a larger number keeps its low 32 bits: 4294967297 becomes 1.
   std::uint32_t TTOA5File::GetRecordNumber(std::uint32_t row)
   {
      if(FRecordIndex < 0)
         return row - 1;
      std::int64_t value = 0;
      if(!TryStrToInt64(Trim(GetElement(row, FRecordIndex)), value))
         return 0;
      return static_cast<std::uint32_t>(value);
   }

   TDateTime TTOA5File::GetTimeStamp(std::uint32_t row)
   {
      return StampOfRow(row, row + 1, TableStampSettings("hh:mm:ss.zzzz"));
   }

   bool TTOA5File::PassStampSettings(TFormatSettings &settings)
   {
      // The same format as in GetTimeStamp; change both together, or stamps will be read in two
      // ways.
      settings = TableStampSettings("hh:mm:ss.zzzz");
      return true;
   }
}
