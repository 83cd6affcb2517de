#ifndef PLOTWELL_GRAPHS_CHART_WX_CHARTCLIPBOARD_H
#define PLOTWELL_GRAPHS_CHART_WX_CHARTCLIPBOARD_H

#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/graphs/chart/Chart.h"

namespace Plotwell::Chart
{
   // Puts the chart on the clipboard as a bitmap of the asked size (the
   // desktop has no metafiles); false when the clipboard cannot be opened.
   // EPictureError for a size out of range.
   bool CopyChartToClipboard(Chart &chart, int width, int height);

   // The toolkit's clipboard for the text that graphs copy; the program
   // installs it with SetTextClipboard.
   class WxTextClipboard: public iTextClipboard
   {
   public:
      void SetText(std::string const &text) override;
   };
}

#endif
