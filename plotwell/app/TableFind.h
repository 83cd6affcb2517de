#ifndef PLOTWELL_APP_TABLEFIND_H
#define PLOTWELL_APP_TABLEFIND_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Plotwell
{
   class iViewFile;

   // What the find dialog asks for.
   struct TFindOptions
   {
      std::string Text;
      bool MatchCase = false;
      bool WholeWord = false;
      bool Down = true;
   };

   // A cell matches when it contains the text, or with the whole-word option
   // equals it ignoring case (so whole word ignores match case). Both are
   // lowered unless match case is set; letters outside ASCII keep their case.
   // An empty text is contained in no cell.
   bool FindCellMatches(std::string_view cell, TFindOptions const &options);

   // Where a search starts: the file row of the grid selection's top (from
   // 1) and the column of the last hit (-1: none yet).
   struct TFindStart
   {
      std::uint32_t Row = 1;
      std::int32_t LastFoundCol = -1;
   };

   struct TFindHit
   {
      std::uint32_t Row = 0;
      std::int32_t Column = 0;
      bool operator==(TFindHit const &) const = default;
   };

   // How many rows a search reads between two steps of its progress.
   constexpr std::uint32_t FindStepRows = 10000;

   // Searches the file's cells, columns 0 to its highest, rows 1 to its
   // total lines. Down: from the column after the last hit in the start
   // row, then every later row from column 0. Up: from the column before
   // the last hit, or in the row above the start row when there was none,
   // then every earlier row from its last column. It never wraps. It runs in
   // a TBusyScope named after the file, stepped every FindStepRows rows.
   std::optional<TFindHit> FindInFile(iViewFile &file, TFindStart const &start, TFindOptions const &options);
}

#endif
