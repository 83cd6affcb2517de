#include "zarvelgraph/app/WidgetryStrings.h"

namespace ZarvelGraph::WidgetryStrings
{
   // One "common" table for every window: the panel library's.
   ::WidgetryContext common()
   { return ::WidgetryContext(::WidgetryStrings::common); }
}
