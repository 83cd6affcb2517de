#ifndef PLOTWELL_GRAPHS_CHART_CHARTSIZESCOPE_H
#define PLOTWELL_GRAPHS_CHART_CHARTSIZESCOPE_H

#include "plotwell/graphs/chart/Chart.h"

namespace Plotwell::Chart
{
   // Gives a chart another size for as long as it lives (a picture, a
   // printed page) and its own size back after, on every path out; the
   // window that shows the chart hears one change at the end.
   class ChartSizeScope
   {
   public:
      ChartSizeScope(Chart &chart_, int width, int height):
         chart(chart_), update(chart_), old_width(chart_.Width()), old_height(chart_.Height()),
         old_legend_space(chart_.LegendSpace())
      {
         chart.SetSize(width, height);
      }
      ~ChartSizeScope()
      {
         chart.SetSize(old_width, old_height);
         // The strip the window's own drawing gave the legend, so that
         // the mouse maps as the window shows the chart.
         chart.SetLegendSpace(old_legend_space);
      }
      ChartSizeScope(ChartSizeScope const &) = delete;
      ChartSizeScope &operator=(ChartSizeScope const &) = delete;

   private:
      Chart &chart;
      Chart::UpdateScope update;
      int old_width, old_height;
      int old_legend_space;
   };
}

#endif
