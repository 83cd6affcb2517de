#ifndef PLOTWELL_WIDGETS_STATISTICSTABLE_H
#define PLOTWELL_WIDGETS_STATISTICSTABLE_H

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Plotwell
{
   class iGraphModel;
   class iSelectionStatistics;
   class iViewFile;
   class iViewSelection;

   // What the statistics window shows of a line graph's column selections,
   // without the window: its header, its row count, each row's texts and
   // the column widths. GUI thread only.
   constexpr std::size_t StatisticsColumnCount = 7;
   using TStatisticsTexts = std::array<std::string, StatisticsColumnCount>;
   using TStatisticsWidths = std::array<int, StatisticsColumnCount>;

   constexpr std::int32_t StatisticsHelpContext = 130;
   TStatisticsTexts const &StatisticsHeaders();
   char const *StatisticsNote();

   // A whole column or a segment of one whose column holds neither
   // date-times nor texts.
   bool HasStatisticsRow(iViewSelection &selection);
   std::int32_t CountStatisticsRows(iGraphModel &model);

   // Computes the statistics of every selection the model allows, and counts
   // the rows. False as soon as one has a minimum that is NaN or infinite:
   // then nothing is to be shown.
   bool CalculateStatistics(iGraphModel &model, std::int32_t &rowCount);

   // A row's start or stop: the time-stamp text, or the record number for
   // a file without time stamps.
   std::string StatisticsRowText(iViewFile &file, std::uint32_t row);
   // "%8.2f" of the value, then "*" when NaN values were skipped, else a blank.
   std::string StatisticsValueText(double value, bool nanDetected);

   // The seven texts of a selection's row; the statistics must be computed.
   TStatisticsTexts StatisticsRow(iViewSelection &selection);

   // Every column selection's row, in list order; none for one the model no
   // longer allows, whose row stays as it was.
   std::vector<std::optional<TStatisticsTexts>> StatisticsRows(iGraphModel &model);

   // Every column's width: the widest of its header and its texts in every
   // row (a figure followed by two blanks), times 1.2, rounded, and never
   // less than that text and the cell's margin: so no name and no figure is
   // cut.
   TStatisticsWidths StatisticsColumnWidths(std::vector<std::optional<TStatisticsTexts>> const &rows,
      std::function<int(std::string const &)> const &measure, int cell_margin);
}

#endif
