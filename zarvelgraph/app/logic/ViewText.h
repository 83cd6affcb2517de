#ifndef ZARVELGRAPH_APP_LOGIC_VIEWTEXT_H
#define ZARVELGRAPH_APP_LOGIC_VIEWTEXT_H

#include "core/StrAsc.h"

#include <cstdint>

namespace ZarvelGraph
{
   // The graph view's text of the id in the current language (UTF-8): the
   // view's string table, which the network model shares.
   Qel::StrAsc view_text(std::uint32_t id);
}

#endif
