#include "settings/panel/logic/TabPlan.h"

#include <map>

TabPlan plan_tabs(std::vector<Qel::StrAsc> const &editor_tabs, bool uses_tabs, Qel::StrAsc const &main_tab)
{
   TabPlan rtn;
   rtn.page_of.reserve(editor_tabs.size());
   if(!uses_tabs)
   {
      rtn.pages.emplace_back();
      rtn.page_of.assign(editor_tabs.size(), 0);
      return rtn;
   }
   // a panel of many settings has few tabs, but each editor looks its tab up
   std::map<Qel::StrAsc, std::size_t> index;
   for(auto const &tab: editor_tabs)
   {
      Qel::StrAsc const &name = tab.length() == 0 ? main_tab : tab;
      auto const found = index.emplace(name, rtn.pages.size());
      if(found.second)
         rtn.pages.push_back(name);
      rtn.page_of.push_back(found.first->second);
   }
   return rtn;
}
