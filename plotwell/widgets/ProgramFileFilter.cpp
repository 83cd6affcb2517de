#include "plotwell/widgets/ProgramFileFilter.h"

namespace Plotwell
{
   // No device type has program or wiring files of its own here: the
   // filter is the same for every type, and ShowWire adds nothing.
   std::string ProgramFileFilter(bool showObj, bool, std::int32_t)
   {
      std::string filter = "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|";
      if(showObj)
         filter += "OBJ Files (*.obj)|*.obj|";
      return filter;
   }

   std::string ToolkitFileFilter(std::string const &filter)
   {
      if(!filter.empty() && filter.back() == '|')
         return filter.substr(0, filter.size() - 1);
      return filter;
   }
}
