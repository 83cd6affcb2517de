#ifndef SETTINGS_PANEL_LOGIC_TABPLAN_H
#define SETTINGS_PANEL_LOGIC_TABPLAN_H

#include "core/StrAsc.h"

#include <cstddef>
#include <vector>

// Which page of the settings panel each editor goes on. With tabs, a page
// per tab name in the order the first editor of that name comes, an editor
// of no tab name on the main tab; names match without regard to letter case,
// and the first editor's spelling names the page. Without tabs, one unnamed
// page for every editor.
struct TabPlan
{
   std::vector<Qel::StrAsc> pages;
   // The index in pages of each editor's page, in the editors' order.
   std::vector<std::size_t> page_of;
};

TabPlan plan_tabs(std::vector<Qel::StrAsc> const &editor_tabs, bool uses_tabs, Qel::StrAsc const &main_tab);

#endif
