#ifndef ZARVELGRAPH_APP_VIEWSTRINGS_H
#define ZARVELGRAPH_APP_VIEWSTRINGS_H

#include <wx/string.h>

#include <cstdint>

namespace ViewStrings
{
   // The graph view's text of the id in the current language.
   wxString text(std::uint32_t id);
}

#endif
