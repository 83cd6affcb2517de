#ifndef PLOTWELL_GRAPHS_TSERIESDATAXML_H
#define PLOTWELL_GRAPHS_TSERIESDATAXML_H

#include "plotwell/graphs/TSeriesData.h"

namespace Plotwell
{
   // The series as an XML document in UTF-8: a "chart" element with a
   // "series" element per series (with the header: its title and kind; with
   // the colours: its colour as "#rrggbb") holding "points" with a "point"
   // per point: its X and Y (and Z of a tower), "null" for a null point,
   // with the index and label as asked, and its own colour where it has one.
   class TSeriesDataXML: public TSeriesData
   {
   public:
      using TSeriesData::TSeriesData;
      std::string SaveToString() const override;
   };
}

#endif
