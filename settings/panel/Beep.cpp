/*
 * Sounds the bell through a replaceable function kept in one static, which is created on first
 * use.
 */
#include "settings/panel/Beep.h"

#include <wx/utils.h>

namespace
{
   std::function<void()> &beep_function()
   {
      static std::function<void()> beep;
      return beep;
   }
}

void system_beep()
{
   if(beep_function())
      beep_function()();
   else
      wxBell();
}

void set_beep_function(std::function<void()> beep)
{
   beep_function() = std::move(beep);
}
