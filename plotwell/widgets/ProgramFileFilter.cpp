#include "plotwell/widgets/ProgramFileFilter.h"

#include <array>

namespace Plotwell
{
   namespace
   {
      // Device-type codes as the server numbers them.
      constexpr std::int32_t orvik = 1, lowick = 3, sannor = 4, cobbet = 5, telvo = 6, dunmere = 8, kelvane = 63;

      struct Entry
      {
         std::int32_t type;
         char const *text;
      };

      constexpr std::array<Entry, 6> program_files{{
         {orvik, "Orvik Program Files (*.orp)|*.orp|"},
         {lowick, "Lowick Program Files (*.lwp)|*.lwp|"},
         {sannor, "Sannor Program Files (*.snp)|*.snp|"},
         {cobbet, "Cobbet Program Files (*.cbp)|*.cbp|"},
         {telvo, "Telvo Program Files (*.tvp)|*.tvp|"},
         {dunmere, "Dunmere Program Files (*.dmp)|*.dmp|"},
      }};
      // The one logger whose programs are nothing like the others'.
      constexpr char const *kelvane_files = "Kelvane Program Files (*.kvp)|*.kvp|Kelvane Include Files (*.kvi)|*.kvi|";

      constexpr std::array<Entry, 2> wiring_files{{
         {sannor, "Sannor Wiring Files (*.snw)|*.snw|"},
         {cobbet, "Cobbet Wiring Files (*.cbw)|*.cbw|"},
      }};
   }

   std::string ProgramFileFilter(bool showObj, bool showWire, std::int32_t stationType)
   {
      if(stationType == kelvane)
         return kelvane_files;
      std::string filter = "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|";
      if(showObj)
         filter += "OBJ Files (*.obj)|*.obj|";
      if(showWire)
         for(Entry const &e: wiring_files)
            if(e.type == stationType)
               filter += e.text;
      for(Entry const &e: program_files)
         if(e.type == stationType)
            return e.text + filter;
      return filter;
   }

   std::string ToolkitFileFilter(std::string const &filter)
   {
      if(!filter.empty() && filter.back() == '|')
         return filter.substr(0, filter.size() - 1);
      return filter;
   }
}
