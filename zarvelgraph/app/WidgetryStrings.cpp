#include "zarvelgraph/app/WidgetryStrings.h"

namespace ZarvelGraph::WidgetryStrings
{
   namespace
   {
      Qel::LocalStringLoader::default_type const common_rows[] = {
         {common_ok, "&Ok", nullptr, 0},
         {common_cancel, "&Cancel", nullptr, 0},
         {0, nullptr, nullptr, 0}};

      Qel::LocalStringLoader common_strings(product, version, "common", common_rows);
   }

   Qel::LocalStringLoader const &common()
   { return common_strings; }
}
