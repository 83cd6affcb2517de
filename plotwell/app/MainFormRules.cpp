/*
 * Supplies the main window's texts and small choices: messages looked up under one context, the
 * view for a dropped file, and the Recent Files items. Nothing is kept between calls.
 */
#include "plotwell/app/MainFormRules.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"

#include <new>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "MainUnit";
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
      // The cast on a pointer gives null for other errors instead of throwing, and it also matches
      // types derived from bad_alloc.
      if(dynamic_cast<std::bad_alloc const *>(&Error) != nullptr)
         return getStr("plotwellNoMemory", Context, "Not enough memory for what the file holds: the last action was stopped.");
      return Error.what();
   }

   TViewMode DropViewMode(std::string_view Path) noexcept
   {
      std::string_view const ending = ".dat";
      // The size test comes first: for a shorter path the subtraction would wrap and substr would
      // throw out of a noexcept function.
      if(Path.size() >= ending.size() && SameText(Path.substr(Path.size() - ending.size()), ending))
         return vmGrid;
      return vmText;
   }

   std::string RecentCaption(std::string_view Line)
   {
      // Without a ";" find gives npos, and substr then takes the whole line.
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
