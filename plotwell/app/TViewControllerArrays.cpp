/*
 * Opens the table windows of array files, one per array id plus a combined one. OpenArrayFile
 * fetches the label file name, scans for ids, then takes one of two routes: the classic type hands
 * the work to a finder whose ids reach ArrayIdFoundBy one at a time, while the other types open
 * their windows at once from the scanned list. Ids beyond ArrayWindowsAtOnce are collected for
 * OfferArrays. FArrayIdSearches lists the running finders and FArrayChoices queues what ended ones
 * left to offer; a finder must be listed before it starts, as ids from an unlisted one are
 * ignored.
 */
#include "plotwell/app/TViewController.h"

#include "plotwell/app/FSLAssociations.h"
#include "plotwell/app/ShellMessages.h"
#include "plotwell/datafiles/ArrayIds.h"
#include "plotwell/datafiles/TArrayFile.h"
#include "plotwell/datafiles/TCDFFile.h"
#include "plotwell/datafiles/TFSFFile.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/datafiles/TFindArrayIDObject.h"
#include "plotwell/datafiles/TPAFile.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "ViewController";

      std::string PlainName(std::string const &name)
      {
         return std::filesystem::path(name).filename().string();
      }

      // What every array window loads besides its id: detected again, ","
      // and one header line.
      TTableLoad ArrayLoad(std::string const &Name, std::string const &FSLFilename, std::int32_t ArrayID)
      {
         return {Name, FSLFilename, ArrayID, ftUnknown, ',', 1, {}, 1};
      }

      using TIdScan = std::function<std::unique_ptr<TQelIntList>(TScanProgress const &)>;

      // An id scan may read a whole file (a final-storage file always, the
      // others when a line never ends): it runs on a worker while the GUI
      // thread shows how far it has come and lets the user stop it. None
      // when stopped; what the scan raises reaches the caller.
      std::unique_ptr<TQelIntList> ScanArrayIds(std::string const &Name, TIdScan const &scan)
      {
         // With the error code a file whose size can't be read doesn't raise here: the total goes
         // in as 0 and the scan itself meets the problem.
         std::error_code error;
         std::uintmax_t const size = std::filesystem::file_size(std::filesystem::path(Name), error);
         std::unique_ptr<TQelIntList> ids;
         bool const ended = RunCancellable("Finding arrays in " + PlainName(Name), error ? 0 : static_cast<std::int64_t>(size),
            [&](std::function<bool(std::uint64_t)> const &progress) {
               // Only the position is passed on, since the total was given above; the answer of
               // progress goes back to the scan. The worker fills ids, which is read only after
               // RunCancellable has returned.
               ids = scan([&progress](std::uint64_t at, std::uint64_t) { return progress(at); });
            });
         // Null means stopped, whatever the scan had gathered; a file without arrays gives an
         // empty list instead, so callers must test the pointer before counting.
         if(!ended)
            return nullptr;
         return ids;
      }
   }

   // The caller gets a new reader with its id set but nothing indexed yet, or null for a type that
   // is no array file.
   TViewFile *TViewController::MakeArrayReader(TViewFileType type, std::int32_t ArrayID,
      std::string const &FSLFilename)
   {
      TArrayFile *reader = nullptr;
      switch(type)
      {
         case ftClassic:
            reader = new TCDFFile;
            break;
         case ftFSF:
            reader = new TFSFFile;
            break;
         case ftPRA:
            reader = new TPAFile;
            break;
         default:
            return nullptr;
      }
      reader->SetArrayID(static_cast<std::uint32_t>(ArrayID));
      // A combined reader is not given the label file name, even when the caller passes one.
      if(reader->GetArrayID() == TArrayFile::AllArraysID)
         reader->SetAllArrays(true);
      else
         reader->SetFSLFilename(FSLFilename);
      return reader;
   }

   void TViewController::OpenArrayFile(std::string const &Name, TViewFileType type)
   {
      // Asked before the scan, so a newly chosen label file stays associated even when the user
      // then stops the scan.
      std::string const fsl = GetFSLFilename(Name);
      if(type == ftClassic)
      {
         // The sample decides only whether to go on and whether a combined window opens. Its ids
         // open no windows themselves, as the finder reports them again.
         std::unique_ptr<TQelIntList> const sample =
            ScanArrayIds(Name, [&Name](TScanProgress const &progress) { return GetArrayIds(Name, progress); });
         if(!sample)
            return;
         // The ids come later, one message 1 each, as the finder meets them.
         auto *const finder = new TFindArrayIDObject;
         finder->Subscribe(this);
         // Listed and given its OnGone before FindIds starts it: both ArrayIdFoundBy and
         // ArrayIdSearchGone look the finder up here and do nothing when it is absent.
         FArrayIdSearches.push_back({finder, Name, 0, false, {}});
         finder->SetOnGone([this, finder] { ArrayIdSearchGone(finder); });
         finder->FindIds(Name, fsl);
         ShowProgress("Finding arrays in " + PlainName(Name) + ": 0 found");
         if(sample->Count() >= 2)
         {
            FArrayIdSearches.back().Combined = true;
            OpenCombinedArrays(Name, fsl);
         }
         return;
      }
      std::unique_ptr<TQelIntList> const ids = ScanArrayIds(Name, [&Name, type](TScanProgress const &progress) {
         return type == ftFSF ? GetFSFArrayIds(Name, progress) : GetPRAArrayIds(Name, progress);
      });
      if(!ids)
         return;
      TArrayChoice beyond{Name, fsl, {}};
      // With six ids, those at 0 to 3 open windows and the last two are kept to offer. At most 4 +
      // 1000 ids are used; later ones are left out.
      for(std::int32_t i = 0; i < ids->Count(); ++i)
      {
         std::int32_t const id = ids->Get(i);
         if(i < ArrayWindowsAtOnce)
            OpenTable(Name + "_" + std::to_string(id), ArrayLoad(Name, fsl, id));
         else if(beyond.Ids.size() < OfferedArraysAtMost)
            beyond.Ids.push_back(id);
      }
      // A single array gets no combined window, and an empty list opens nothing at all.
      if(ids->Count() >= 2)
         OpenCombinedArrays(Name, fsl);
      if(!beyond.Ids.empty())
         OfferArrays(beyond);
   }

   void TViewController::OfferArrays(TArrayChoice const &choice)
   {
      if(FShellPrompts == nullptr || FClosing)
         return;
      // An answer counts only if it was among the ids offered. What OpenTable raises reaches the
      // caller and leaves the remaining choices unopened.
      for(std::int32_t const id: FShellPrompts->ChooseArrays(choice.Filename, choice.Ids))
         if(std::find(choice.Ids.begin(), choice.Ids.end(), id) != choice.Ids.end())
            OpenTable(choice.Filename + "_" + std::to_string(id), ArrayLoad(choice.Filename, choice.FSLFilename, id));
   }

   void TViewController::OfferPostedArrays()
   {
      // The queue can be empty although a message was posted, because StopArrayIdSearches clears
      // it without withdrawing the message.
      if(FArrayChoices.empty())
         return;
      // Taken out of the queue before the user is asked, so a call arriving meanwhile gets the
      // next entry and not this one again.
      TArrayChoice const choice = std::move(FArrayChoices.front());
      FArrayChoices.erase(FArrayChoices.begin());
      OfferArrays(choice);
   }

   void TViewController::OpenCombinedArrays(std::string const &Name, std::string const &FSLFilename)
   {
      OpenTable(Name + "_Combined",
         ArrayLoad(Name, FSLFilename, static_cast<std::int32_t>(TArrayFile::AllArraysID)));
   }

   void TViewController::ArrayIdFoundBy(TObject *Sender, TObserverTag tag)
   {
      auto *const finder = dynamic_cast<TFindArrayIDObject *>(Sender);
      auto const search = std::find_if(FArrayIdSearches.begin(), FArrayIdSearches.end(),
         [finder](TArrayIdSearch const &each) { return each.Finder == finder; });
      // Only our own finders' ids, and none while the program closes.
      if(finder == nullptr || search == FArrayIdSearches.end() || FClosing)
         return;
      // The count is raised inside this text, and the test below depends on it: the fourth id
      // makes Found 4 and still opens a window, the fifth goes to Beyond.
      ShowProgress("Finding arrays in " + PlainName(search->Filename) + ": " + std::to_string(++search->Found)
         + " found");
      auto const id = static_cast<std::int32_t>(tag);
      std::string const name = finder->GetFilename();
      // Past the windows at once the ids wait for the user's choice.
      if(search->Found > ArrayWindowsAtOnce)
      {
         if(search->Beyond.size() < OfferedArraysAtMost)
            search->Beyond.push_back(id);
         return;
      }
      try
      {
         OpenTable(name + "_" + std::to_string(id), ArrayLoad(name, finder->GetFSLFilename(), id));
      }
      catch(std::exception const &e)
      {
         // The finder's window is no place to raise: the user hears of it.
         ShowPlainMessage(e.what());
      }
   }

   void TViewController::ArrayIdSearchGone(TFindArrayIDObject *finder)
   {
      auto const search = std::find_if(FArrayIdSearches.begin(), FArrayIdSearches.end(),
         [finder](TArrayIdSearch const &each) { return each.Finder == finder; });
      // Nothing to do for a finder no longer listed, as after StopArrayIdSearches has emptied the
      // list.
      if(search == FArrayIdSearches.end())
         return;
      if(!search->Beyond.empty() && !FClosing)
      {
         // The finder goes from within its own window's message: ask later.
         FArrayChoices.push_back({search->Filename, finder->GetFSLFilename(), std::move(search->Beyond)});
         platform::post_message(FMessageHWnd, WM_ARRAYCHOICE, 0, 0);
      }
      // Erased only after Beyond has been moved out, since search points into this list.
      FArrayIdSearches.erase(search);
      // Several files may be searched at once, so the progress text is cleared only when the last
      // finder has gone.
      if(FArrayIdSearches.empty())
         ShowProgress(std::string());
   }

   void TViewController::StopArrayIdSearches() noexcept
   {
      FArrayChoices.clear();
      std::vector<TArrayIdSearch> searches;
      // The list is emptied before any finder is deleted, so a call back into the controller
      // meanwhile finds no entry that is about to dangle.
      searches.swap(FArrayIdSearches);
      for(TArrayIdSearch const &search: searches)
      {
         // Both ties to the controller are cut before the delete, so that ending the finder
         // reports nothing back.
         search.Finder->SetOnGone({});
         search.Finder->UnSubscribe(this);
         delete search.Finder;
      }
      if(!searches.empty())
         ShowProgress(std::string());
   }

   void TViewController::ShowProgress(std::string const &text)
   {
      // Calling an empty std::function would raise std::bad_function_call.
      if(FProgressHook)
         FProgressHook(text);
   }

   // Opens just the one array asked for, without a scan, a label file or a combined window; the
   // caption is the bare file name.
   void TViewController::OpenMFile(std::string const &Filename, std::int32_t ArrayID)
   {
      OpenTable(Filename, {Filename, {}, ArrayID, ftUnknown, ',', 1, {}, 1});
   }

   std::string TViewController::GetFSLFilename(std::string const &DataFilename)
   {
      TMemIniFile &ini = GetIniFile();
      std::string result = ReadFSLAssociation(ini, DataFilename);
      if(FileExists(result))
         return result;
      // The stored name, though its file is missing, serves as the fallback: a user who declines
      // gets it back. The result may therefore be empty or name no existing file, and then nothing
      // is stored.
      result = PromptFSLFilename(result);
      // A failed store is only traced; the chosen file is still used for this opening.
      if(FileExists(result) && !StoreFSLAssociation(ini, DataFilename, result))
         trace("FSL association of " + DataFilename + " not stored: the settings file could not read it back");
      return result;
   }

   std::string TViewController::PromptFSLFilename(std::string const &Current)
   {
      if(FShellPrompts == nullptr || !FShellPrompts->AskYesNo(getStr("vc_LoadFSL", Context, "Load FSL File?")))
         return Current;
      std::optional<std::string> const chosen =
         FShellPrompts->ChooseFileToOpen(getStr("vc_FSLFilter", Context, "Final Storage Label file|*.fsl"));
      return chosen ? *chosen : Current;
   }
}
