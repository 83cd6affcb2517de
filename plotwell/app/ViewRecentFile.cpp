/*
 * Adds a file to the controller's recent list only when no entry matches it, so an entry already
 * there is left as it stands.
 */
#include "plotwell/app/ViewRecentFile.h"

#include "plotwell/runtime/AsciiText.h"

#include <algorithm>

namespace Plotwell
{
   void AddRecentUnlessListed(iViewController &controller, std::string const &Filename, TViewMode ViewMode)
   {
      if(Filename.empty())
         return;
      std::vector<TRecentEntry> const &recent = controller.GetRecentFiles();
      bool const listed = std::any_of(recent.begin(), recent.end(), [&](TRecentEntry const &entry) {
         std::size_t const equals = entry.Line.find('=');
         // The whole line is tried too, so a bare name that itself contains '=' still matches.
         return SameText(entry.Line, Filename)
            || (equals != std::string::npos && SameText(std::string_view(entry.Line).substr(equals + 1), Filename));
      });
      if(!listed)
         controller.AddRecentFilename(Filename, ViewMode, ',', 1, std::string(), 1);
   }
}
