#ifndef PLOTWELL_INTERFACES_GRAPHTYPES_H
#define PLOTWELL_INTERFACES_GRAPHTYPES_H

#include <cstdint>
#include <vector>

// The value types that the data files, the graph models and the windows
// pass through their interfaces. The chart model itself lives above the data
// files; here its classes are only named.
namespace Plotwell
{
   namespace Chart
   {
      class Axis;
      class Chart;
      class Series;
   }

   // The window layer's scroll bar that an axis model may be bound to.
   class TScrollBar;

   // A colour as the viewer stores it: 0x00BBGGRR, or a system colour with
   // 0xFF in the high byte (the chart model's TColor).
   using TColor = std::uint32_t;

   // Further series of one selection; the series belong to their chart.
   using TSeriesList = std::vector<Chart::Series *>;

   enum TViewAxisType : std::uint8_t
   {
      atRecordNumberAxis = 0,
      atDateTimeAxis = 1
   };

   // What fixes the width of an axis's window; only itDateTime and
   // itRecordNumber change a computation.
   enum TIndexType : std::uint8_t
   {
      itDateTime = 0,
      itIndex = 1,
      itInterval = 2,
      itRecordNumber = 3,
      itCustomField = 4
   };

   enum TLineOption : std::uint8_t
   {
      soLineOnly = 0,
      soPointAndLine = 1,
      soPointOnly = 2
   };

   enum TSelectionType : std::uint8_t
   {
      stRow = 0,             // one record of a process field, across its columns
      stColumn = 1,          // a whole column: rows 1 to the end of the file
      stColumnSegment = 2,   // a fixed run of rows of one column
      stBlock = 3            // a run of rows across a run of columns
   };

   // The series class that draws a model's traces.
   enum TSeriesType : std::uint8_t
   {
      stFastLine = 0,
      stLine = 1,
      stBar = 2,
      stArea = 3,
      stHistogram = 4
   };

   // A trace's point symbol.
   enum TSeriesPointerStyle : std::uint8_t
   {
      psRectangle = 0,
      psCircle = 1,
      psTriangle = 2,
      psRightTriangle = 3,
      psDownTriangle = 4,
      psLeftTriangle = 5,
      psCross = 6,
      psDiagCross = 7,
      psStar = 8,
      psDiamond = 9,
      psSmallDot = 10,
      psNothing = 11,
      psHexagon = 12,
      psVisual = 13
   };

   // The text of a trace's value marks.
   enum TSeriesMarksStyle : std::uint8_t
   {
      smsValue = 0,
      smsPercent = 1,
      smsLabel = 2,
      smsLabelPercent = 3,
      smsLabelValue = 4,
      smsLegend = 5,
      smsPercentTotal = 6,
      smsLabelPercentTotal = 7,
      smsXValue = 8,
      smsXY = 9,
      smsSeriesTitle = 10,
      smsPointIndex = 11,
      smsPercentRelative = 12
   };

   // A trace's pen.
   enum TPenStyle : std::uint8_t
   {
      psSolid = 0,
      psDash = 1,
      psDot = 2,
      psDashDot = 3,
      psDashDotDot = 4,
      psClear = 5,
      psInsideFrame = 6,
      psUserStyle = 7,
      psAlternate = 8
   };
}

#endif
