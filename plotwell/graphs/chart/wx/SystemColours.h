#ifndef PLOTWELL_GRAPHS_CHART_WX_SYSTEMCOLOURS_H
#define PLOTWELL_GRAPHS_CHART_WX_SYSTEMCOLOURS_H

#include "plotwell/graphs/chart/Colors.h"

namespace Plotwell::Chart
{
   // Fills the chart's system colour table (clBtnFace, clWindow, ...) from
   // the desktop theme; the program calls it at start and when the theme
   // changes. GUI thread only.
   void LoadSystemColours();

   // The colours the windows take from the active style: the tool-bar
   // gradient their backgrounds run through, the panel colour, the colour of
   // a hot (highlighted) button and the text of normal grid items. Plain RGB.
   struct ActiveStyleColours
   {
      TColor ToolBarGradientBase = clWhite;
      TColor ToolBarGradientEnd = clSilver;
      TColor Panel = clSilver;
      TColor HotButton = clSilver;
      TColor GridItemText = clBlack;
   };
   ActiveStyleColours ActiveStyle();
}

#endif
