/*
 * Turns the column selections of a graph model into what a statistics table displays: a row count,
 * seven texts per selection and a width per column. CalculateStatistics has to run first, because
 * StatisticsRow only reads figures that CalculateStats has left in each selection's statistics
 * object. StatisticsRows then gathers the texts, and StatisticsColumnWidths measures them through
 * a function the caller supplies. Apart from the constant headers nothing is kept here between
 * calls.
 */
#include "plotwell/widgets/StatisticsTable.h"

#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iSelectionStatistics.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/TSelectionStatistics.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      int Widened(int width)
      {
         // Rounded as the run time rounds: halves to the even number.
         return static_cast<int>(std::nearbyint(width * 1.2));
      }
   }

   TStatisticsTexts const &StatisticsHeaders()
   {
      static TStatisticsTexts const headers{"Selection", "From", "To", "Average", "StdDev", "Minimum", "Maximum"};
      return headers;
   }

   char const *StatisticsNote()
   {
      return "Selection ranges match data visible on the graph.";
   }

   bool HasStatisticsRow(iViewSelection &selection)
   {
      TSelectionType const type = selection.GetSelectionType();
      if(type != stColumn && type != stColumnSegment)
         return false;
      iViewFile *const file = selection.GetViewFile();
      // A selection without a file has no column type to ask for, so it gets no row.
      if(file == nullptr)
         return false;
      TColumnFormatType const format = file->GetFieldType(selection.GetColumnIndex());
      return format != cfDateTime && format != cfString;
   }

   std::int32_t CountStatisticsRows(iGraphModel &model)
   {
      std::int32_t count = 0;
      for(IntfPtr<iViewSelection> const &selection: model.GetColumnSelections())
         if(HasStatisticsRow(*selection))
            ++count;
      return count;
   }

   bool CalculateStatistics(iGraphModel &model, std::int32_t &rowCount)
   {
      // The count goes up during the walk, so after a false return it covers just the selections
      // before the failing one.
      rowCount = 0;
      for(IntfPtr<iViewSelection> const &selection: model.GetColumnSelections())
      {
         if(model.SelectionAllowed(selection.get()))
         {
            IntfPtr<iSelectionStatistics> const statistics = selection->GetSelectionStatistics();
            if(statistics)
            {
               // The minimum is read only after this call, which is what brings it up to date.
               statistics->CalculateStats();
               if(IsNanOrInf(statistics->GetMinimum()))
                  return false;
            }
         }
         // Counted whether or not the model allows the selection; only the computing above depends
         // on that.
         if(HasStatisticsRow(*selection))
            ++rowCount;
      }
      return true;
   }

   std::string StatisticsRowText(iViewFile &file, std::uint32_t row)
   {
      if(file.GetHasTimeStamp())
         return file.GetTimeStampString(row);
      return IntToStr(static_cast<std::int64_t>(file.GetRecordNumber(row)));
   }

   std::string StatisticsValueText(double value, bool nanDetected)
   {
      // The mark takes one character either way, so figures stay aligned: 12.5 gives "   12.50 "
      // or "   12.50*".
      return Format("%8.2f", {value}, FormatSettings()) + (nanDetected ? "*" : " ");
   }

   TStatisticsTexts StatisticsRow(iViewSelection &selection)
   {
      TStatisticsTexts texts;
      Chart::Series *const series = selection.GetSeries();
      // The title of the series wins over the selection's own name when there is a series.
      texts[0] = series != nullptr ? series->Title.Get() : selection.GetName();
      IntfPtr<iSelectionStatistics> const statistics = selection.GetSelectionStatistics();
      iViewFile *const file = selection.GetViewFile();
      // The name is already set at this point, so such a row shows it with six empty texts.
      if(!statistics || file == nullptr)
         return texts;
      // One flag serves the whole row: all four figures carry the star or none does.
      bool const nan = statistics->GetNanDetected();
      texts[1] = StatisticsRowText(*file, statistics->GetStartRow());
      texts[2] = StatisticsRowText(*file, statistics->GetStopRow());
      texts[3] = StatisticsValueText(static_cast<double>(statistics->GetAverage()), nan);
      texts[4] = StatisticsValueText(static_cast<double>(statistics->GetStandardDeviation()), nan);
      texts[5] = StatisticsValueText(statistics->GetMinimum(), nan);
      texts[6] = StatisticsValueText(statistics->GetMaximum(), nan);
      return texts;
   }

   std::vector<std::optional<TStatisticsTexts>> StatisticsRows(iGraphModel &model)
   {
      std::vector<std::optional<TStatisticsTexts>> rows;
      for(IntfPtr<iViewSelection> const &selection: model.GetColumnSelections())
      {
         // A selection that is not allowed still takes a place, as an empty entry, so that index i
         // here remains index i in the model's list.
         if(model.SelectionAllowed(selection.get()))
            rows.emplace_back(StatisticsRow(*selection));
         else
            rows.emplace_back();
      }
      return rows;
   }

   TStatisticsWidths StatisticsColumnWidths(std::vector<std::optional<TStatisticsTexts>> const &rows,
      std::function<int(std::string const &)> const &measure, int cell_margin)
   {
      TStatisticsWidths widths{};
      for(std::size_t column = 0; column < StatisticsColumnCount; ++column)
      {
         // The figures have two blanks after them.
         std::string const after = column >= 3 ? "  " : "";
         // The header sets the starting width, so a table without rows still gets usable columns.
         int width = measure(StatisticsHeaders()[column]);
         for(std::optional<TStatisticsTexts> const &row: rows)
            if(row)
               width = std::max(width, measure((*row)[column] + after));
         // The margin decides for narrow columns and the factor for wide ones. With a margin of
         // 10, a text of 40 gets 50 rather than 48, and one of 100 gets 120 rather than 110.
         widths[column] = std::max(Widened(width), width + cell_margin);
      }
      return widths;
   }
}
