#ifndef PLOTWELL_APP_WX_TESTS_GUI_DRAWNDATA_H
#define PLOTWELL_APP_WX_TESTS_GUI_DRAWNDATA_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/wx/WindRose.h"
#include "plotwell/graphs/wx/WindroseForm.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphForm.h"

#include <cstddef>

namespace mainform_tests
{
   // What a graph window shows of its data: the points of its chart's
   // traces, or the vectors of a wind rose.
   inline std::size_t DrawnData(wxWindow &window, Plotwell::iBaseGraphModel &model)
   {
      if(auto *const rose = dynamic_cast<Plotwell::TWindroseForm *>(&window))
         return rose->WindRose != nullptr ? static_cast<std::size_t>(rose->WindRose->Counts().Count()) : 0;
      std::size_t points = 0;
      if(Plotwell::iGraphForm *const form = model.GetGraphForm())
         if(Plotwell::Chart::Chart *const chart = form->GetChart())
            for(std::size_t k = 0; k < chart->SeriesCount(); ++k)
               points += chart->SeriesAt(k).Count();
      return points;
   }
}

#endif
