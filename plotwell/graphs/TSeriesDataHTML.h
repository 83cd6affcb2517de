#ifndef PLOTWELL_GRAPHS_TSERIESDATAHTML_H
#define PLOTWELL_GRAPHS_TSERIESDATAHTML_H

#include "plotwell/graphs/TSeriesData.h"

namespace Plotwell
{
   // The series as an HTML table: with the header a row of "th" cells, then
   // a row of "td" cells per point index, the columns of the delimited text.
   class TSeriesDataHTML: public TSeriesData
   {
   public:
      using TSeriesData::TSeriesData;
      std::string SaveToString() const override;
   };
}

#endif
