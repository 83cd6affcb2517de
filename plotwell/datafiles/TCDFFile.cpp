#include "plotwell/datafiles/TCDFFile.h"

#include "plotwell/datafiles/TCDFIndexer.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Trace.h"

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10;
   }

   TArrayReaderSettings TCDFFile::Settings()
   {
      TArrayReaderSettings settings;
      settings.FileType = ftClassic;
      settings.Waits.ReadyMs = 150000;
      settings.Waits.LocatorMs = 500000;
      settings.Waits.RequestMs = 15000;
      settings.Waits.PollMs = 25;
      settings.Waits.PublishLines = 0;
      settings.Waits.PublishMs = 1000;
      settings.FirstTimeIsNow = false;
      settings.MissingLabelsClearStamp = true;
      settings.RealTimeNamesContain = false;
      settings.NoYearIsMissing = true;
      settings.StampTexts = TArrayReaderSettings::TStampTexts::ProcessWideOwnDate;
      settings.ResetsFormats = false;
      settings.NamesOnlyTimeOptionsChange = true;
      settings.ReloadKeepsCount = true;
      settings.ReloadKeepsNames = true;
      return settings;
   }

   TCDFFile::TCDFFile(): TArrayFile(Settings())
   {
   }

   TCDFFile::~TCDFFile()
   {
      if(TraceListening("trace"))
         trace("TCDFFile.Destroy " + FFilename);
      BeginDestroy();
      StopIndexer();
   }

   std::unique_ptr<TTextIndexer> TCDFFile::MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner)
   {
      return std::make_unique<TCDFIndexer>(std::move(info), owner, FWaits, GetArrayID(), ShowsAllArrays());
   }

   std::string TCDFFile::DetectTrace() const
   {
      return "$" + IntToHex(reinterpret_cast<std::uintptr_t>(this), 16) + " procedure tcdffile.detectdatatypes Entering";
   }

   std::string TCDFFile::ReadValue(std::uint64_t position)
   {
      // Only a record's start may lie on a line end; a value after a comma
      // that meets one is empty, and never the next line's first field.
      // The byte before tells which, and it matters only when the value
      // reads as empty: a value with text is read once.
      if(position > 0)
         if(std::string text = ReadField(position, false, ',', false); !text.empty())
            return text;
      bool at_line_start = position == 0;
      if(!at_line_start)
      {
         SeekTo(position - 1);
         ReadCharacter();
         at_line_start = FCurrentCharacter != ',';
      }
      return ReadField(position, at_line_start, ',', false);
   }

   std::string TCDFFile::GetLine(std::uint32_t row)
   {
      TIndexInfo::TLineCopy line;
      if(row == 0 || !FIndexInfo || !FIndexInfo->CopyLine(static_cast<std::int32_t>(row), line))
         return std::string();
      std::uint64_t start = line.LineStart;
      for(;; ++start)
      {
         SeekTo(start);
         ReadCharacter();
         if(FPos > ReadEnd() || (FCurrentCharacter != CR && FCurrentCharacter != LF))
            break;
      }
      return ReadLineText(start);
   }

   void TCDFFile::HandleNews(std::uint32_t news, std::intptr_t data)
   {
      // Counts that come in after the indexer has gone are stale.
      if(news == IndexerNews::LinesCounted && !FIndexer)
         return;
      TArrayFile::HandleNews(news, data);
   }
}
