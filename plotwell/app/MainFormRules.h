#ifndef PLOTWELL_APP_MAINFORMRULES_H
#define PLOTWELL_APP_MAINFORMRULES_H

#include "plotwell/interfaces/iViewController.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // The kind of the active document window of the main window.
   enum class TWindowKind : std::uint8_t
   {
      None,
      Table,
      Text,
      Hex
   };

   // What the command rules of the main window look at; the window fills it
   // from the controller and the active window before each update.
   struct TMainFormState
   {
      TWindowKind ActiveWindow = TWindowKind::None;
      std::int32_t OpenFileCount = 0;
      // The controller's active file and what it says of itself.
      bool HasActiveFile = false;
      bool ActiveFileHasTimeStamp = false;
      bool ActiveFileGraphable = false;
      std::int32_t ActiveFileType = 0;
      std::int32_t ActiveFileArrayId = 0;
      bool ActiveFileLoading = false;
      // The graph selector: its entries and the selected one.
      std::int32_t SelectorCount = 0;
      std::int32_t SelectorIndex = -1;
      bool HasSelectedGraphModel = false;
      // The selections of the active table's grid, the active text view's
      // memo selection.
      std::int32_t SelectionCount = 0;
      bool MemoHasSelection = false;
   };

   // The array id of an array file that holds all its arrays together.
   constexpr std::int32_t AllArraysId = 9999;

   constexpr char const *OpenFilterDefault =
      "Datalogger Output Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|All files (*.*)|*.*";
   // The open dialog's filter in the current language.
   std::string OpenFilter();
   // "The file %s cannot be found." in the current language.
   std::string FileNotFoundText(std::string_view Filename);
   // What the user is told of an error no window handled: its text, but
   // for a memory fault (a file asked for more than there is) words of its own.
   std::string UnhandledErrorText(std::exception const &Error);

   // A dropped file opens as a table when its name ends in ".dat" (any
   // case), else as text.
   TViewMode DropViewMode(std::string_view Path) noexcept;

   // An item of the Recent Files submenu: its caption ("&" doubled so that
   // the menu shows it as it is) and the entry it opens as it stands.
   struct TRecentItem
   {
      std::string Caption;
      TRecentEntry Entry;
      bool operator==(TRecentItem const &) const = default;
   };

   // The submenu's items, newest (last in the list) first. A caption is the
   // entry up to its first ";" (a database entry shows its table).
   std::vector<TRecentItem> RecentItems(std::vector<TRecentEntry> const &Entries);
   // The caption of an entry.
   std::string RecentCaption(std::string_view Line);
}

#endif
