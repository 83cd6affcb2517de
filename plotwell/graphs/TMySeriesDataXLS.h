#ifndef PLOTWELL_GRAPHS_TMYSERIESDATAXLS_H
#define PLOTWELL_GRAPHS_TMYSERIESDATAXLS_H

#include "plotwell/graphs/TSeriesData.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Plotwell
{
   // An export the worksheet cannot hold; nothing was written.
   class EExportTooLarge: public std::runtime_error
   {
   public:
      using std::runtime_error::runtime_error;
   };

   // A chart's series as a worksheet of the oldest spreadsheet file format:
   // a header row, then one row per point, the first series' X values in
   // the first column. Labels are written in code page 1252. A header row
   // is always written and no index column, whatever the flags say.
   class TMySeriesDataXLS: public TSeriesData
   {
   public:
      // The dimensions record counts the rows, header included, in 16 bits.
      static constexpr std::size_t MaxDataRows = 65534;

      using TSeriesData::TSeriesData;

      // Raises EExportTooLarge, writing nothing, past MaxDataRows rows.
      std::string SaveToString() const override;
   };

   // The text in code page 1252; characters it lacks become "?".
   std::string Utf8ToCp1252(std::string const &text);
}

#endif
