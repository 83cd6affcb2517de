#ifndef PLOTWELL_GRAPHS_TSERIESDATA_H
#define PLOTWELL_GRAPHS_TSERIESDATA_H

#include <cstddef>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Plotwell
{
   namespace Chart
   {
      class Chart;
      class Series;
   }

   // A file the export could not write.
   class EExportFileError: public std::runtime_error
   {
   public:
      using std::runtime_error::runtime_error;
   };

   // The points of a chart's series as an export writes them: one series or
   // every series of the chart, the include flags of the export dialog, and
   // the table they make: the first series' X values, then each series'
   // further value lists, one row per point index. Numbers are written with
   // a point and as few digits as give the value back. GUI thread only.
   class TSeriesData
   {
   public:
      // Series null: every series of the chart.
      explicit TSeriesData(Chart::Chart &chart, Chart::Series *series = nullptr);
      virtual ~TSeriesData() = default;

      bool IncludeLabels = false;
      bool IncludeIndex = false;
      bool IncludeHeader = true;
      bool IncludeColors = false;

      // The whole export; rows written are reported to the busy scope.
      virtual std::string SaveToString() const = 0;
      void SaveToStream(std::ostream &stream) const;
      // Made or emptied first; EExportFileError when it cannot be written.
      void SaveToFile(std::string const &fileName) const;

      // The largest point count of the exported series: the data rows.
      std::size_t MaxSeriesCount() const;

   protected:
      // The text of one cell of the table.
      struct TCell
      {
         std::string Text;
         bool IsText = false;   // a title or label, not a number
      };
      // The header texts and one row's cells; an empty cell where a series
      // has no point or a null one.
      std::vector<TCell> HeaderCells() const;
      std::vector<TCell> RowCells(std::size_t index) const;

      std::vector<Chart::Series *> FSeries;
      std::size_t FChartSeriesCount = 0;

   private:
      // A series drawn as its envelope is exported as the rows it stands
      // for: a copy of it with every row of its window, read anew.
      Chart::Series &RowsOf(Chart::Series const &shown);
      std::unique_ptr<Chart::Chart> FRows;
   };

   // Tower series carry a third list of values; the others X and Y.
   std::size_t ValueLists(Chart::Series const &series);
   // The X column's header: "RECORD" or "TIMESTAMP" by the axis the
   // series' selection stands on; empty without one.
   std::string AxisColumnName(Chart::Series const &series);
   // A number as the exports write it: a point, the shortest text that
   // reads back as the same value; "NAN", "INF" and "-INF" otherwise.
   std::string ExportNumber(double value);
   // Text from a file as UTF-8: valid UTF-8 as it stands, else read as code
   // page 1252.
   std::string ExportText(std::string const &bytes);
   // Text from a file for XML and HTML: ExportText with "&", "<", ">" and
   // the double quote escaped, and the characters XML forbids (controls but
   // tab and line ends, U+FFFE, U+FFFF) replaced by U+FFFD.
   std::string MarkupText(std::string const &bytes);
}

#endif
