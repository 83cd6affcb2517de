#include "plotwell/app/MainFormRules.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"

#include <new>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "MainUnit";

      bool IsArrayFileType(std::int32_t type) noexcept { return type >= 8 && type <= 10; }
   }

   void UpdateButtons(TMainFormState const &State, TMainFormCommands &Commands)
   {
      Commands.StayOnTopButton = false;
      Commands.ClearSelectionsButton = false;
      Commands.KeepGraphOnTop = false;
      Commands.KeepDataOnTop = false;
      Commands.GraphList = false;
      Commands.GotoGraphButton = false;
      Commands.GraphButton = false;
      Commands.ArrayDefinitions = false;
      Commands.CopyItem = false;

      bool const table = State.ActiveWindow == TWindowKind::Table;
      Commands.ViewFileInformation = table;
      Commands.AutosizeColumns = table;
      Commands.ShowFullHeader = table;
      Commands.Font = table;
      Commands.BackgroundColor = table;

      if(table && State.HasActiveFile)
      {
         Commands.GraphButton = State.ActiveFileHasTimeStamp && State.ActiveFileGraphable;
         Commands.StayOnTopButton = State.SelectorCount > 1;
         Commands.KeepGraphOnTop = State.HasSelectedGraphModel;
         Commands.KeepDataOnTop = State.HasSelectedGraphModel;
         Commands.GraphList = State.HasSelectedGraphModel;
         Commands.GotoGraphButton = State.SelectorCount >= 2 && State.SelectorIndex > 0;
         Commands.ArrayDefinitions = IsArrayFileType(State.ActiveFileType) && State.ActiveFileArrayId != AllArraysId;
      }

      if(table)
      {
         Commands.CopyItem = State.SelectionCount > 0;
         Commands.ClearSelectionsButton = Commands.CopyItem;
      }
      else if(State.ActiveWindow == TWindowKind::Text)
         Commands.CopyItem = State.MemoHasSelection;

      Commands.SelectorPanelShown = true;
   }

   void UpdateControls(TMainFormState const &State, TMainFormCommands &Commands)
   {
      bool const open = State.OpenFileCount > 0;
      Commands.CopyButton = open;
      Commands.Cascade = open;
      Commands.TileHorizontally = open;
      Commands.TileVertically = open;
      Commands.Refresh = open;

      Commands.PrintPreview = State.HasActiveFile ? open && !State.ActiveFileLoading : open;
      Commands.Print = Commands.PrintPreview;

      Commands.BackgroundColor = open;
      Commands.Font = open;
      Commands.Close = open;
      Commands.CloseAll = open;

      Commands.AutosizeColumns = open && State.ActiveWindow == TWindowKind::Table;
      Commands.ViewFileInformation = Commands.AutosizeColumns;
      Commands.ShowFullHeader = Commands.AutosizeColumns;

      Commands.DatabaseVisible = true;
   }

   std::string OpenFilter()
   {
      return getStr("plotwellOpenFilter", Context, OpenFilterDefault);
   }

   std::string FileNotFoundText(std::string_view Filename)
   {
      return getStrFormat("plotwellFileNotFound", Context, "The file %s cannot be found.", {Filename});
   }

   std::string UnhandledErrorText(std::exception const &Error)
   {
      if(dynamic_cast<std::bad_alloc const *>(&Error) != nullptr)
         return getStr("plotwellNoMemory", Context, "Not enough memory for what the file holds: the last action was stopped.");
      return Error.what();
   }

   TViewMode DropViewMode(std::string_view Path) noexcept
   {
      std::string_view const ending = ".dat";
      if(Path.size() >= ending.size() && SameText(Path.substr(Path.size() - ending.size()), ending))
         return vmGrid;
      return vmText;
   }

   std::string RecentCaption(std::string_view Line)
   {
      std::string_view const shown = Line.substr(0, Line.find(';'));
      std::string rtn;
      rtn.reserve(shown.size());
      for(char c: shown)
      {
         if(c == '&')
            rtn += '&';
         rtn += c;
      }
      return rtn;
   }

   std::vector<TRecentItem> RecentItems(std::vector<TRecentEntry> const &Entries)
   {
      std::vector<TRecentItem> rtn;
      rtn.reserve(Entries.size());
      for(auto entry = Entries.rbegin(); entry != Entries.rend(); ++entry)
         rtn.push_back({RecentCaption(entry->Line), *entry});
      return rtn;
   }
}
