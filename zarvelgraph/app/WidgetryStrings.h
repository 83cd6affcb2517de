#ifndef ZARVELGRAPH_APP_WIDGETRYSTRINGS_H
#define ZARVELGRAPH_APP_WIDGETRYSTRINGS_H

#include "settings/panel/logic/WidgetryStrings.h"

namespace ZarvelGraph
{
   // The widget library's string tables that more than one window uses.
   namespace WidgetryStrings
   {
      inline constexpr char const product[] = "widgetry";
      inline constexpr char const version[] = "2.10";

      // Section "common": 1 "&Ok", 2 "&Cancel".
      enum common_id_type : std::uint32_t
      {
         common_ok = 1,
         common_cancel = 2
      };
      ::WidgetryContext common();
   }
}

#endif
