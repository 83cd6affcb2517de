/*
 * Turns the styles stored with a graph into the chart model's own values, one switch per kind of
 * style. The functions share no state and can be called in any order. ApplyPenStyle writes into
 * the caller's pen, while the others return their result. Several stored styles may fall on one
 * chart style, so the way back is not unique. No switch has a default label; a value that matches
 * no case gets the fallback written outside the switch.
 */
#include "plotwell/graphs/ChartStyles.h"

namespace Plotwell
{
   Chart::MarksStyle ChartMarksStyle(TSeriesMarksStyle style) noexcept
   {
      using Chart::MarksStyle;
      switch(style)
      {
      case smsValue: return MarksStyle::Value;
      case smsPercent:
      case smsPercentTotal:
      case smsPercentRelative: return MarksStyle::Percent;
      case smsLabelPercent:
      case smsLabelPercentTotal: return MarksStyle::LabelPercent;
      case smsLabelValue: return MarksStyle::LabelValue;
      case smsXValue: return MarksStyle::XValue;
      case smsXY: return MarksStyle::XY;
      case smsPointIndex: return MarksStyle::PointIndex;
      case smsLabel:
      case smsLegend:
      case smsSeriesTitle: return MarksStyle::Label;
      }
      // Reached when the value matches no case, such as a number cast to the enumeration; the
      // marks then show the value.
      return MarksStyle::Value;
   }

   void ApplyPenStyle(Chart::Pen &pen, TPenStyle style)
   {
      using Chart::PenStyle;
      // Stays in force for the cases that only break, and for a value that matches none.
      PenStyle drawn = PenStyle::Solid;
      switch(style)
      {
      case psDash: drawn = PenStyle::Dash; break;
      case psDot:
      case psAlternate: drawn = PenStyle::Dot; break;
      case psDashDot: drawn = PenStyle::DashDot; break;
      case psDashDotDot: drawn = PenStyle::DashDotDot; break;
      case psSolid:
      case psClear:
      case psInsideFrame:
      case psUserStyle: break;
      }
      pen.Style = drawn;
      // Written on each call, so a pen that was clear shows again once it gets another style.
      pen.Visible = style != psClear;
   }

   Chart::PointerStyle ChartPointerStyle(TSeriesPointerStyle style) noexcept
   {
      switch(style)
      {
      case psRectangle: return Chart::PointerStyle::Rectangle;
      case psCircle: return Chart::PointerStyle::Circle;
      case psTriangle: return Chart::PointerStyle::Triangle;
      case psRightTriangle: return Chart::PointerStyle::RightTriangle;
      case psLeftTriangle: return Chart::PointerStyle::LeftTriangle;
      case psDownTriangle: return Chart::PointerStyle::DownTriangle;
      case psCross: return Chart::PointerStyle::Cross;
      case psDiagCross: return Chart::PointerStyle::DiagCross;
      case psStar: return Chart::PointerStyle::Star;
      case psDiamond: return Chart::PointerStyle::Diamond;
      case psSmallDot: return Chart::PointerStyle::SmallDot;
      case psNothing: return Chart::PointerStyle::Nothing;
      case psHexagon: return Chart::PointerStyle::Hexagon;
      case psVisual: return Chart::PointerStyle::Circle;
      }
      return Chart::PointerStyle::Rectangle;
   }

   Chart::SeriesKind SeriesKindOf(TSeriesType type) noexcept
   {
      switch(type)
      {
      case stFastLine: return Chart::SeriesKind::FastLine;
      case stLine: return Chart::SeriesKind::Line;
      case stBar: return Chart::SeriesKind::Bar;
      case stArea: return Chart::SeriesKind::Area;
      case stHistogram: return Chart::SeriesKind::Histogram;
      }
      return Chart::SeriesKind::Bar;
   }
}
