#ifndef PLOTWELL_APP_VIEWRECENTFILE_H
#define PLOTWELL_APP_VIEWRECENTFILE_H

#include "plotwell/interfaces/iViewController.h"

#include <string>

namespace Plotwell
{
   // A text or hex view's file joins the recent files with the view's mode
   // as the view closes, unless an entry names it already (letter case
   // ignored, as the settings compare names; an entry still read as
   // "key=name" counts by its name). Nothing for an empty name.
   void AddRecentUnlessListed(iViewController &controller, std::string const &Filename, TViewMode ViewMode);
}

#endif
