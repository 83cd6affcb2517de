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
      std::string text;
      SeekTo(position);
      // The location's digits up to the sign; a token without one has no value.
      for(;;)
      {
         ReadCharacter();
         if(FPos > ReadEnd() || TPAReader::IsSeparator(FCurrentCharacter))
            return text;
         if(FCurrentCharacter == '+' || FCurrentCharacter == '-')
            break;
      }
      if(FCurrentCharacter == '-')
         text += '-';
      while(FPos < ReadEnd())
      {
         ReadCharacter();
         if(TPAReader::IsSeparator(FCurrentCharacter))
            break;
         text += static_cast<char>(FCurrentCharacter);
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
