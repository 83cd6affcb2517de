#ifndef TESTSUPPORT_PLOTWELL_CHARTPICTURE_H
#define TESTSUPPORT_PLOTWELL_CHARTPICTURE_H

#include "plotwell/graphs/chart/wx/ChartWindow.h"

#include "testsupport/wx/WxTestApp.h"

#include <wx/image.h>

namespace testsupport::plotwell
{
   // What a chart window shows after a repaint that came after every change.
   inline wxImage chart_picture(Plotwell::Chart::ChartWindow &chart)
   {
      std::size_t const painted = chart.PaintCount();
      chart.Refresh();
      chart.Update();
      testsupport::pump_wx_until([&] { return chart.PaintCount() > painted; });
      return testsupport::client_picture(chart);
   }
}

#endif
