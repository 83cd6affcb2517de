#ifndef PLOTWELL_WIDGETS_WX_CHARTWINDOWTRANSLATION_H
#define PLOTWELL_WIDGETS_WX_CHARTWINDOWTRANSLATION_H

#include <cstdint>
#include <string>

namespace Plotwell
{
   class iTranslatableComponent;

   // Form translation's rule for charts: a chart window is taken as it
   // stands (its texts are the graph's, never the language's); any other
   // component is left to the generic rules.
   void fillChartWindowComponent(iTranslatableComponent &component, std::string const &context, std::uint8_t charset,
      bool &handled);

   // Installs it in place of the stub; the program calls it once at start.
   void UseChartWindowTranslation();
}

#endif
