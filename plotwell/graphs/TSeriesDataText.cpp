/*
 * Joins the cells of the base class into delimited lines, collected in one string. The optional
 * header goes through the same lambda as the data rows, so separators and quoting follow one rule
 * for both.
 */
#include "plotwell/graphs/TSeriesDataText.h"

#include "plotwell/runtime/TBusyScope.h"

#include <utility>

namespace Plotwell
{
   namespace
   {
      constexpr char const *LineEnd = "\r\n";
   }

   TSeriesDataText::TSeriesDataText(Chart::Chart &chart, Chart::Series *series, char separator, std::string quotes)
      : TSeriesData(chart, series), FSeparator(separator), FQuotes(std::move(quotes))
   {
   }

   std::string TSeriesDataText::SaveToString() const
   {
      std::string out;
      auto line = [&](std::vector<TCell> const &cells) {
         for(std::size_t i = 0; i < cells.size(); ++i)
         {
            if(i > 0)
               out += FSeparator;
            // Empty quotes must leave here: in the loop below they would match at each position
            // and advance by nothing, so it would not end.
            if(!cells[i].IsText || FQuotes.empty())
            {
               out += cells[i].Text;
               continue;
            }
            out += FQuotes;
            std::string const &text = cells[i].Text;
            for(std::size_t at = 0; at < text.size();)
            {
               // The quotes may be longer than one character, so they are matched and skipped as a
               // whole. With a double quote, a"b becomes "a""b".
               if(text.compare(at, FQuotes.size(), FQuotes) == 0)
               {
                  out += FQuotes;
                  out += FQuotes;
                  at += FQuotes.size();
               }
               else
                  out += text[at++];
            }
            out += FQuotes;
         }
         out += LineEnd;
      };
      if(IncludeHeader)
         line(HeaderCells());
      std::size_t const rows = MaxSeriesCount();
      TBusyScope busy("", static_cast<std::int64_t>(rows));
      for(std::size_t row = 0; row < rows; ++row)
      {
         line(RowCells(row));
         busy.Step(static_cast<std::int64_t>(row) + 1);
      }
      return out;
   }
}
