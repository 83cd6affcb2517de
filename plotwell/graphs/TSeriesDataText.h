#ifndef PLOTWELL_GRAPHS_TSERIESDATATEXT_H
#define PLOTWELL_GRAPHS_TSERIESDATATEXT_H

#include "plotwell/graphs/TSeriesData.h"

#include <string>

namespace Plotwell
{
   // The series as delimited text, a line per row ending in CR LF: with a
   // comma and double quotes, CSV. Titles and labels stand in the quotes,
   // a quote inside them doubled; without quotes they stand as they are.
   class TSeriesDataText: public TSeriesData
   {
   public:
      TSeriesDataText(Chart::Chart &chart, Chart::Series *series, char separator, std::string quotes);

      std::string SaveToString() const override;

   private:
      char FSeparator;
      std::string FQuotes;
   };
}

#endif
