/*
 * Holds the decisions of a table window that need no window: its captions, which change messages
 * concern it, and where paging and the wheel lead. The three captions share NameAndArray and
 * through it TableCaptionName, which keeps a database table's connection string out of each of
 * them. Paging and the wheel compute in 64 bits before the bounds are applied.
 */
#include "plotwell/app/TableWindowRules.h"

#include "plotwell/datafiles/TArrayFile.h"
#include "plotwell/runtime/AsciiText.h"

#include <algorithm>
#include <cstdint>

namespace Plotwell
{
   namespace
   {
      // Begins with a blank of its own; RecordsTableCaption adds another, which makes the two
      // before the bracket.
      char const *const NoGraph = " (No Graph Associated)";

      // The name and, for one array of an array file, its id.
      std::string NameAndArray(TTableCaption const &caption, bool combined_too)
      {
         std::string text = TableCaptionName(caption.Filename, caption.FileType);
         bool const combined = caption.ArrayID == TArrayFile::AllArraysID;
         if(IsArrayFileType(caption.FileType) && (combined_too || !combined))
            text += " Array " + std::to_string(caption.ArrayID);
         return text;
      }
   }

   bool IsArrayFileType(TViewFileType type) noexcept
   {
      return type == ftClassic || type == ftFSF || type == ftPRA;
   }

   std::string TableCaptionName(std::string const &Filename, TViewFileType type)
   {
      if(type != ftTWDB)
         return Filename;
      // Without a ";" find gives npos and substr takes the whole name.
      return Filename.substr(0, Filename.find(';'));
   }

   std::string LoadedTableCaption(TTableCaption const &caption)
   {
      return NameAndArray(caption, true) + NoGraph;
   }

   std::string AssociatedTableCaption(TTableCaption const &caption)
   {
      return NameAndArray(caption, false);
   }

   std::string RecordsTableCaption(TTableCaption const &caption, std::int64_t records)
   {
      std::string const count = std::to_string(records);
      if(caption.Associated)
         return NameAndArray(caption, false) + "   " + count + " Records";
      return NameAndArray(caption, false) + " " + NoGraph + "   " + count + " Records ";
   }

   bool TakesLabelFileOf(std::string const &OwnFilename, TViewFileType OwnType, std::string const &OtherFilename)
   {
      return IsArrayFileType(OwnType) && SameText(OwnFilename, OtherFilename);
   }

   bool FollowsColumnsOf(std::string const &OwnFilename, std::string const &OtherFilename) noexcept
   {
      return OwnFilename == OtherFilename;
   }

   std::int32_t TableGridColumns(std::uint32_t MaxColumns) noexcept
   {
      // Capped one below the maximum so that the added 1 cannot overflow; highest index 4 gives 5
      // columns.
      return static_cast<std::int32_t>(std::min<std::uint32_t>(MaxColumns, INT32_MAX - 1)) + 1;
   }

   TViewMode RecentModeOfTable(TViewFileType type) noexcept
   {
      switch(type)
      {
      case ftTWDB:
         return vmDBGrid;
      case ftCSV:
         return vmCSV;
      default:
         return vmGrid;
      }
   }

   std::uint32_t PageUpRecord(std::uint32_t top_record, std::int32_t visible_rows) noexcept
   {
      // Signed, since record 5 less 20 rows would wrap as unsigned; here it is -15, raised to 1.
      std::int64_t const up = std::int64_t{top_record} - std::max(visible_rows, 0);
      return static_cast<std::uint32_t>(std::max<std::int64_t>(up, 1));
   }

   std::uint32_t PageDownRecord(std::uint32_t top_record, std::int32_t visible_rows, std::uint32_t total) noexcept
   {
      std::int64_t const down = std::int64_t{top_record} + std::max(visible_rows, 0);
      // The upper bound is at least 1 because clamp needs it not below the lower one. With 100
      // records, 90 plus 20 gives 100.
      return static_cast<std::uint32_t>(std::clamp<std::int64_t>(down, 1, std::max<std::uint32_t>(total, 1)));
   }

   std::optional<std::int32_t> WheelTopRow(std::int32_t top_row, bool down, std::int32_t fixed_rows,
      std::uint32_t total, std::int32_t visible_rows) noexcept
   {
      if(down)
      {
         // With 3 fixed rows, 100 records and 20 visible, last is 82: row 82 still moves to 83,
         // which shows rows 83 to 102, the end of the grid.
         std::int64_t const last = std::int64_t{fixed_rows} + total - visible_rows - 1;
         if(top_row <= last)
            return top_row + 1;
         return std::nullopt;
      }
      if(top_row > fixed_rows)
         return top_row - 1;
      return std::nullopt;
   }
}
