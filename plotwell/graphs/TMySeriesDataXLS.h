#ifndef PLOTWELL_GRAPHS_TMYSERIESDATAXLS_H
#define PLOTWELL_GRAPHS_TMYSERIESDATAXLS_H

#include <cstddef>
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

   // An export the worksheet cannot hold; nothing was written.
   class EExportTooLarge: public std::runtime_error
   {
   public:
      using std::runtime_error::runtime_error;
   };

   // A chart's series as a worksheet of the oldest spreadsheet file format:
   // a header row, then one row per point, the first series' X values in
   // the first column. Labels are written in code page 1252.
   class TMySeriesDataXLS
   {
   public:
      // The dimensions record counts the rows, header included, in 16 bits.
      static constexpr std::size_t MaxDataRows = 65534;

      // Series null: every series of the chart.
      explicit TMySeriesDataXLS(Chart::Chart &chart, Chart::Series *series = nullptr);

      // Raises EExportTooLarge, writing nothing, past MaxDataRows rows.
      void SaveToStream(std::ostream &stream) const;
      std::string SaveToString() const;

      std::size_t MaxSeriesCount() const;

   private:
      std::vector<Chart::Series *> FSeries;
      std::size_t FChartSeriesCount = 0;
   };

   // The text in code page 1252; characters it lacks become "?".
   std::string Utf8ToCp1252(std::string const &text);
}

#endif
