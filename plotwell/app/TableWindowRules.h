#ifndef PLOTWELL_APP_TABLEWINDOWRULES_H
#define PLOTWELL_APP_TABLEWINDOWRULES_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iViewController.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Plotwell
{
   // What a table window's caption says of its file.
   struct TTableCaption
   {
      // The window's name of the file (FFilename): the full name while it
      // loads, then the plain one.
      std::string Filename;
      TViewFileType FileType = ftUnknown;
      // Of an array file.
      std::uint32_t ArrayID = 0;
      // A graph model uses the window's file.
      bool Associated = false;
   };

   // The classic, final-storage and printable array files.
   bool IsArrayFileType(TViewFileType type) noexcept;

   // The name the caption starts with: a database table's without its
   // connection string (the text before the first ";"), which may hold a
   // login; any other name as it is.
   std::string TableCaptionName(std::string const &Filename, TViewFileType type);

   // When the file has been loaded: the name, for an array file " Array "
   // and the id, then " (No Graph Associated)".
   std::string LoadedTableCaption(TTableCaption const &caption);
   // When a graph model was made: the name, for an array file other than
   // the combined one " Array " and the id.
   std::string AssociatedTableCaption(TTableCaption const &caption);
   // With the record count shown: the name, for an array file other than
   // the combined one " Array " and the id, then with a graph "   " N
   // " Records", without one "  (No Graph Associated)   " N " Records ".
   std::string RecordsTableCaption(TTableCaption const &caption, std::int64_t records);

   // 95, the label file of an array file changed: a window takes it over
   // when its own file is an array file of the same full name, letters of
   // either case alike.
   bool TakesLabelFileOf(std::string const &OwnFilename, TViewFileType OwnType, std::string const &OtherFilename);
   // 225, an array file's columns changed: only the file of exactly that name.
   bool FollowsColumnsOf(std::string const &OwnFilename, std::string const &OtherFilename) noexcept;
   // The grid's columns for the file's highest column index: every column
   // from 0 to it, within what the grid can hold.
   std::int32_t TableGridColumns(std::uint32_t MaxColumns) noexcept;

   // The open mode a closed table's file joins the recent files with.
   TViewMode RecentModeOfTable(TViewFileType type) noexcept;

   // Page Up and Page Down: the record a page above or below the top one,
   // within 1 and the total (1 when there is none).
   std::uint32_t PageUpRecord(std::uint32_t top_record, std::int32_t visible_rows) noexcept;
   std::uint32_t PageDownRecord(std::uint32_t top_record, std::int32_t visible_rows, std::uint32_t total) noexcept;

   // One notch of the wheel (down: towards the end) over grid rows: the new
   // top row, or none at the bound. Down stops where the last page shows
   // whole, up at the first row below the fixed ones.
   std::optional<std::int32_t> WheelTopRow(std::int32_t top_row, bool down, std::int32_t fixed_rows,
      std::uint32_t total, std::int32_t visible_rows) noexcept;
}

#endif
