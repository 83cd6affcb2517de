/*
 * Supplies what the array-file frame needs for a file of two-byte binary words: the settings, the
 * indexer, and the text of single values and of whole lines. ReadValue decodes the word at a byte
 * position and leaves the formatting to the FSFWord functions. GetLine instead goes from a row
 * number through the index to the record's start and copies the bytes undecoded.
 */
#include "plotwell/datafiles/TFSFFile.h"

#include "plotwell/datafiles/TFSFIndexer.h"
#include "plotwell/datafiles/TFSFWords.h"

#include <algorithm>
#include <string_view>

namespace Plotwell
{
   // Static because the constructor calls it to build the base class, before this object's own
   // part exists.
   TArrayReaderSettings TFSFFile::Settings()
   {
      TArrayReaderSettings settings;
      settings.FileType = ftFSF;
      settings.Waits.ReadyMs = 15000;
      settings.Waits.LocatorMs = 50000;
      settings.Waits.RequestMs = 15000;
      settings.Waits.PollMs = 25;
      settings.Waits.PublishLines = 5000;
      settings.FirstTimeIsNow = true;
      settings.MissingLabelsClearStamp = true;
      settings.RealTimeNamesContain = false;
      return settings;
   }

   TFSFFile::TFSFFile(): TArrayFile(Settings())
   {
   }

   TFSFFile::~TFSFFile()
   {
      // Done while the object is still a TFSFFile: after this body, virtual calls no longer reach
      // the overrides here.
      BeginDestroy();
      StopIndexer();
   }

   std::unique_ptr<TTextIndexer> TFSFFile::MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner)
   {
      return std::make_unique<TFSFIndexer>(std::move(info), owner, FWaits, GetArrayID(), ShowsAllArrays());
   }

   std::string TFSFFile::ReadValue(std::uint64_t position)
   {
      SeekTo(position);
      ReadCharacter();
      // Copied because the next read replaces FCurrentCharacter. The first byte is the high one:
      // 0x20 then 0x7B make 0x207B.
      std::uint8_t const b1 = FCurrentCharacter;
      ReadCharacter();
      if(FPos > ReadEnd())
         return std::string();
      auto const word = static_cast<std::uint16_t>(b1 << 8 | FCurrentCharacter);
      switch(FSFWord::Kind(word))
      {
      case FSFWord::TKind::LowRes: return FSFWord::LowResText(word);
      case FSFWord::TKind::HighId:
      case FSFWord::TKind::ArrayId: return FSFWord::HighIdText(word);
      case FSFWord::TKind::TextRun:
      {
         // The run's bytes begin right after its word. One without a closing 0xFF ends at the read
         // end and keeps what was collected.
         std::string bytes;
         for(;;)
         {
            ReadCharacter();
            if(FPos > ReadEnd() || FCurrentCharacter == 0xFF)
               break;
            bytes += static_cast<char>(FCurrentCharacter);
         }
         return FSFWord::RunText(bytes);
      }
      case FSFWord::TKind::PassedOver:
      case FSFWord::TKind::TwoWordStart: break;
      }
      ReadCharacter();
      std::uint8_t const b3 = FCurrentCharacter;
      ReadCharacter();
      return FSFWord::TwoWordText(word, b3, FCurrentCharacter);
   }

   std::string TFSFFile::GetLine(std::uint32_t row)
   {
      TIndexInfo::TLineCopy line;
      // Row 0, a missing index and a row the index can't copy all give an empty line.
      if(row == 0 || !FIndexInfo || !FIndexInfo->CopyLine(static_cast<std::int32_t>(row), line))
         return std::string();
      // A block at a time: in binary words a 0x0D may come only far on.
      std::string text;
      for(std::uint64_t at = line.LineStart;;)
      {
         std::string_view const bytes = BytesAt(at);
         if(bytes.empty())
            break;
         std::size_t const end = bytes.find('\x0D');
         // Without a 0x0D, end is npos and the minimum takes the whole block.
         text.append(bytes.data(), std::min(end, bytes.size()));
         if(end != std::string_view::npos)
            break;
         at += bytes.size();
      }
      return text;
   }
}
