#include "tunewright/app/AppServices.h"

#include "settings/model/LibraryManager.h"

namespace Tunewright
{
   AppServices &AppServices::get()
   {
      static AppServices services;
      return services;
   }
}
