#ifndef SETTINGS_PANEL_LOGIC_SUMMARYHISTORY_H
#define SETTINGS_PANEL_LOGIC_SUMMARYHISTORY_H

#include "core/FileSystemObject.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace Qel::Html
{
   class Document;
}

namespace Qel::Prydon
{
   class LibraryManager;
}

// The summaries a browser has shown, oldest first, with Back and Forward.
// The position is that of the current entry; -1 means the newest one. The
// history keeps repeats and has no limit. It also says which of Back and
// Forward the browser should offer after each step.
class SummaryHistory
{
public:
   typedef Qel::Win32::FileSystemObject entry_type;
   typedef std::deque<entry_type> entries_type;

   // A summary shown anew: the entries after the current one go, the entry
   // is appended and becomes current. Back is offered once there are two
   // entries, Forward is not.
   void add(entry_type const &entry);

   // Moves one entry back (from the newest, to the one before it) and
   // gives the entry to show; nothing when there is none, the position then
   // kept as moved and the offers left alone.
   std::optional<entry_type> back();

   // Moves one entry forward and gives it; nothing, and no change, when no
   // newer entry is current.
   std::optional<entry_type> forward();

   // The complete name of the current entry, else of the newest one; empty
   // while nothing has been shown.
   Qel::StrAsc get_summary_file_name() const;

   entries_type const &get_entries() const
   { return entries; }
   std::int32_t get_position() const
   { return position; }
   bool get_back_enabled() const
   { return back_enabled; }
   bool get_forward_enabled() const
   { return forward_enabled; }

private:
   bool is_inside(std::int32_t index) const
   { return index >= 0 && index < std::int32_t(entries.size()); }

   entries_type entries;
   std::int32_t position = -1;
   bool back_enabled = false;
   bool forward_enabled = false;
};

namespace SummaryHistoryHelpers
{
   // The "*.xml" entries of a directory, sorted by name; none for a path
   // that is no directory.
   SummaryHistory::entries_type list_summary_files(Qel::StrAsc const &directory);

   // The index of the first entry whose complete name is the given one
   // without regard to letter case; -1 when none is.
   std::int32_t find_entry(SummaryHistory::entries_type const &files, Qel::StrAsc const &complete_name);

   // The page of one summary file: where it came from and the summary's
   // report; or, when the file cannot be read as a summary of the library,
   // a "File Read Failure" page with the reason. The second member tells
   // which it is.
   struct Page
   {
      Qel::SharedPtr<Qel::Html::Document> document;
      bool read;
   };
   Page summary_page(Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library, SummaryHistory::entries_type const &files,
      std::int32_t index);
}

#endif
