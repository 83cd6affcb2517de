/*
 * Looks through a file's cells for a text, one GetElement call per cell, and returns the first hit
 * in the chosen direction. One rule, CellMatches, decides for both FindCellMatches and FindInFile,
 * so the two cannot disagree. Nothing is remembered between searches: the caller passes the last
 * hit back in TFindStart to go on to the next one.
 */
#include "plotwell/app/TableFind.h"

#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TBusyScope.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      bool SameIgnoringCase(std::string_view a, std::string_view b)
      {
         return a.size() == b.size() &&
            std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
      }

      bool CellMatches(std::string_view cell, TFindOptions const &options, std::string const &lowered_text)
      {
         if(options.WholeWord)
            return SameIgnoringCase(cell, options.Text);
         // An empty text is found in no cell, only whole as an empty one.
         if(options.Text.empty())
            return false;
         if(options.MatchCase)
            return cell.find(options.Text) != std::string_view::npos;
         return LowerCase(cell).find(lowered_text) != std::string::npos;
      }
   }

   bool FindCellMatches(std::string_view cell, TFindOptions const &options)
   {
      return CellMatches(cell, options, LowerCase(options.Text));
   }

   std::optional<TFindHit> FindInFile(iViewFile &file, TFindStart const &start, TFindOptions const &options)
   {
      std::uint32_t const total = file.GetTotalLines();
      auto const last_column = static_cast<std::int32_t>(std::min<std::uint32_t>(file.GetMaxColumns(), INT32_MAX));
      TBusyScope busy("Searching " + file.GetPlainFilename(), total);
      // Lowered once, not for every cell.
      std::string const lowered = LowerCase(options.Text);
      auto matches = [&options, &lowered](std::string const &cell) { return CellMatches(cell, options, lowered); };

      std::int64_t searched = 0;
      // Counts the rows searched, not their numbers, so the progress grows in either direction.
      auto step = [&busy, &searched] {
         if(++searched % FindStepRows == 0)
            busy.Step(searched);
      };

      if(options.Down)
      {
         // In 64 bits the added 1 cannot overflow. After a hit in the last column the inner loop
         // reads nothing and the search goes on in the next row.
         std::int64_t column = std::int64_t{start.LastFoundCol} + 1;
         for(std::uint32_t row = std::max<std::uint32_t>(start.Row, 1); row <= total && row != 0; ++row)
         {
            for(; column <= last_column; ++column)
               if(matches(file.GetElement(row, static_cast<std::int32_t>(column))))
                  return TFindHit{row, static_cast<std::int32_t>(column)};
            column = 0;
            step();
            // At the highest row number ++row would wrap to 0, so the loop is left first.
            if(row == UINT32_MAX)
               break;
         }
         return std::nullopt;
      }

      std::int64_t row = start.Row;
      std::int64_t column = std::int64_t{start.LastFoundCol} - 1;
      // Without a last hit the start row itself is left out. A last hit in column 0 gives column
      // -1, so the inner loop reads nothing and the row above follows.
      if(start.LastFoundCol < 0)
      {
         --row;
         column = last_column;
      }
      // A start row beyond the file is taken as the last row, searched whole: row 12 of 10 becomes
      // row 10.
      if(row > std::int64_t{total})
      {
         row = total;
         column = last_column;
      }
      column = std::min<std::int64_t>(column, last_column);
      for(; row >= 1; --row)
      {
         for(; column >= 0; --column)
            if(matches(file.GetElement(static_cast<std::uint32_t>(row), static_cast<std::int32_t>(column))))
               return TFindHit{static_cast<std::uint32_t>(row), static_cast<std::int32_t>(column)};
         column = last_column;
         step();
      }
      return std::nullopt;
   }
}
