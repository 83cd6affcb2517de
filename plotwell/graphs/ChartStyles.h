#ifndef PLOTWELL_GRAPHS_CHARTSTYLES_H
#define PLOTWELL_GRAPHS_CHARTSTYLES_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/graphs/chart/Pen.h"
#include "plotwell/graphs/chart/Series.h"

namespace Plotwell
{
   // The chart model's form of a stored marks style: the styles it has no
   // text for show the nearest it has (a legend or series title the label,
   // the percentages of a total the percentage).
   Chart::MarksStyle ChartMarksStyle(TSeriesMarksStyle style) noexcept;

   // Gives the pen the stored style: a clear pen draws nothing, an inside-
   // frame or user pen draws solid, an alternating one dotted.
   void ApplyPenStyle(Chart::Pen &pen, TPenStyle style);

   // The chart model's form of a stored point symbol: a visual symbol
   // shows as a circle.
   Chart::PointerStyle ChartPointerStyle(TSeriesPointerStyle style) noexcept;

   // The chart model's series class of a stored series type.
   Chart::SeriesKind SeriesKindOf(TSeriesType type) noexcept;
}

#endif
