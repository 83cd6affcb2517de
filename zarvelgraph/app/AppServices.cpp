/*
 * Makes the one shared instance at the first call to get().
 */
#include "zarvelgraph/app/AppServices.h"

namespace ZarvelGraph
{
   AppServices &AppServices::get()
   {
      static AppServices services;
      return services;
   }
}
