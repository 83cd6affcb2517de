/*
 * Copies six mark properties out of a series by value and writes them back later, holding no
 * reference to the series in between.
 */
#ifndef PLOTWELL_GRAPHS_SERIESMARKSSETTINGS_H
#define PLOTWELL_GRAPHS_SERIESMARKSSETTINGS_H

#include "plotwell/graphs/chart/Series.h"

#include <cstdint>

namespace Plotwell
{
   // The value marks of one series as a properties dialog found them, to
   // be put back on Cancel.
   struct TSeriesMarksSettings
   {
      bool Visible = false;
      std::int32_t DrawEvery = 1;
      Chart::MarksShape ShapeStyle = Chart::MarksShape::Rectangle;
      bool Transparent = false;
      Chart::TColor Color = 0;
      Chart::MarksStyle Style = Chart::MarksStyle::Value;

      // The settings are a snapshot: later changes to the series don't reach them.
      static TSeriesMarksSettings Of(Chart::Series const &series)
      {
         TSeriesMarksSettings s;
         s.Visible = series.Marks.Visible;
         s.DrawEvery = series.Marks.DrawEvery;
         s.ShapeStyle = series.Marks.Shape;
         s.Transparent = series.Marks.Transparent;
         s.Color = series.Marks.Color;
         s.Style = series.Marks.Style;
         return s;
      }

      // Overwrites all six values, changed or not. A new field has to be added both here and in
      // Of, or it would not be restored.
      void PutOn(Chart::Series &series) const
      {
         series.Marks.Visible = Visible;
         series.Marks.DrawEvery = DrawEvery;
         series.Marks.Shape = ShapeStyle;
         series.Marks.Transparent = Transparent;
         series.Marks.Color = Color;
         series.Marks.Style = Style;
      }
   };
}

#endif
