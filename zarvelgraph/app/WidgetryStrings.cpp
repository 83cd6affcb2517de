#include "zarvelgraph/app/WidgetryStrings.h"

#include "settings/panel/CommonStrings.h"

namespace ZarvelGraph::WidgetryStrings
{
   // One "common" table for every window: the panel library's.
   Qel::LocalStringLoader const &common()
   { return common_strings_table(); }
}
