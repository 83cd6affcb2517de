/*
 * Reads the values of a text file of tokens on top of TArrayFile. The constructor passes the base
 * its settings, and MakeIndexer supplies the indexer for the array shown. ReadValue and FormatText
 * each take the byte position of one token and cut its text from the file, the rest of it through
 * TextTo. Both call SeekTo before they ask for bytes, and each block from BytesAt is used up
 * before the next is asked for.
 */
#include "plotwell/datafiles/TPAFile.h"

#include "plotwell/datafiles/TPAIndexer.h"

#include <algorithm>

namespace Plotwell
{
   TArrayReaderSettings TPAFile::Settings()
   {
      TArrayReaderSettings settings;
      settings.FileType = ftPRA;
      settings.Waits.ReadyMs = 15000;
      settings.Waits.LocatorMs = 5000;
      settings.Waits.RequestMs = 15000;
      settings.Waits.PollMs = 250;
      settings.Waits.PublishLines = 1000;
      settings.Waits.PublishMs = 0;
      settings.FirstTimeIsNow = false;
      settings.MissingLabelsClearStamp = false;
      settings.RealTimeNamesContain = true;
      settings.LabelsBringStamp = true;
      settings.IdentifiesAtIndex = true;
      settings.StampTexts = TArrayReaderSettings::TStampTexts::ProcessWide;
      settings.GeneratedProcessWide = true;
      settings.NamesOnlyTimeOptionsChange = true;
      settings.ReloadKeepsCount = true;
      settings.TellsIndexingStarted = false;
      return settings;
   }

   TPAFile::TPAFile(): TArrayFile(Settings())
   {
   }

   TPAFile::~TPAFile()
   {
      // Done here because virtual calls no longer reach this class's overrides once its destructor
      // has finished.
      BeginDestroy();
      StopIndexer();
   }

   std::unique_ptr<TTextIndexer> TPAFile::MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner)
   {
      return std::make_unique<TPAIndexer>(std::move(info), owner, FWaits, GetArrayID(), ShowsAllArrays());
   }

   std::string TPAFile::TextTo(std::uint64_t at)
   {
      std::string text;
      for(std::string_view bytes = BytesAt(at); !bytes.empty(); bytes = BytesAt(at))
      {
         auto const stop = std::find_if(bytes.begin(), bytes.end(),
            [](char c) { return TPAReader::IsSeparator(static_cast<std::uint8_t>(c)); });
         text.append(bytes.begin(), stop);
         if(stop != bytes.end())
            break;
         // A token may run on into the next block, so the text gathered so far is kept and reading
         // goes on right behind this one.
         at += bytes.size();
      }
      return text;
   }

   std::string TPAFile::ReadValue(std::uint64_t position)
   {
      // The location's digits up to the sign (a token without one has no
      // value), then the value up to a separator.
      SeekTo(position);
      for(std::uint64_t at = position;;)
      {
         std::string_view const bytes = BytesAt(at);
         auto const stop = std::find_if(bytes.begin(), bytes.end(), [](char c) {
            return TPAReader::IsSeparator(static_cast<std::uint8_t>(c)) || c == '+' || c == '-';
         });
         at += static_cast<std::uint64_t>(stop - bytes.begin());
         if(stop == bytes.end())
         {
            // No bytes are left and no sign came, so there is no value; otherwise at already
            // stands behind this block.
            if(bytes.empty())
               return std::string();
            continue;
         }
         char const sign = *stop;   // before TextTo reads another block over it
         if(sign != '+' && sign != '-')
            return std::string();
         // Here at is the position of the sign: 05-12.50 gives -12.50, and 02+0100. gives 0100
         // once the point is dropped.
         std::string text = (sign == '-' ? "-" : "") + TextTo(at + 1);
         if(!text.empty() && text.back() == '.')
            text.pop_back();
         return text;
      }
   }

   std::string TPAFile::FormatText(std::uint64_t position)
   {
      SeekTo(position);
      return TextTo(position);
   }
}
