#include "plotwell/datafiles/TPAFile.h"

#include "plotwell/datafiles/TPAIndexer.h"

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
      BeginDestroy();
      StopIndexer();
   }

   std::unique_ptr<TTextIndexer> TPAFile::MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner)
   {
      return std::make_unique<TPAIndexer>(std::move(info), owner, FWaits, GetArrayID(), ShowsAllArrays());
   }

   std::string TPAFile::ReadValue(std::uint64_t position)
   {
      // A block at a time: the location's digits up to the sign (a token
      // without one has no value), then the value up to a separator.
      SeekTo(position);
      std::uint64_t at = position;
      char sign = 0;
      while(sign == 0)
      {
         std::string_view const bytes = BytesAt(at);
         if(bytes.empty())
            return std::string();
         for(std::size_t i = 0; i < bytes.size() && sign == 0; ++i)
         {
            char const c = bytes[i];
            if(TPAReader::IsSeparator(static_cast<std::uint8_t>(c)))
               return std::string();
            if(c == '+' || c == '-')
            {
               sign = c;
               at += i + 1;
            }
         }
         if(sign == 0)
            at += bytes.size();
      }
      std::string text(sign == '-' ? 1 : 0, '-');
      for(std::string_view bytes = BytesAt(at); !bytes.empty(); bytes = BytesAt(at))
      {
         std::size_t i = 0;
         while(i < bytes.size() && !TPAReader::IsSeparator(static_cast<std::uint8_t>(bytes[i])))
            ++i;
         text.append(bytes.substr(0, i));
         at += i;
         if(i < bytes.size())
            break;
      }
      if(!text.empty() && text.back() == '.')
         text.pop_back();
      return text;
   }

   std::string TPAFile::FormatText(std::uint64_t position)
   {
      std::string text;
      SeekTo(position);
      while(FPos < ReadEnd())
      {
         ReadCharacter();
         if(TPAReader::IsSeparator(FCurrentCharacter))
            break;
         text += static_cast<char>(FCurrentCharacter);
      }
      return text;
   }
}
