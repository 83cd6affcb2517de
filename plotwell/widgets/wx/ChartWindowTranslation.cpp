/*
 * Keeps form translation away from chart windows: the rule marks such a component as handled and
 * leaves the flag alone for others, and a start-up call registers it.
 */
#include "plotwell/widgets/wx/ChartWindowTranslation.h"

#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/FormTranslation.h"
#include "plotwell/runtime/wx/WxFormWalker.h"

namespace Plotwell
{
   void fillChartWindowComponent(iTranslatableComponent &component, std::string const &, std::uint8_t, bool &handled)
   {
      if(dynamic_cast<Chart::ChartWindow *>(WindowOf(component)) != nullptr)
         handled = true;
   }

   void UseChartWindowTranslation() { SetFillTChartComponent(fillChartWindowComponent); }
}
