/*
 * Checks plan_tabs, which turns the tab names of the editors into a list of pages and gives the
 * page index of every editor. Pages follow the first appearance of their names, an empty name
 * means the main tab, and letter case does not count when names are matched.
 */
#include "settings/panel/logic/TabPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TabPlan, PagesInTheOrderOfTheirFirstEditor)
{
   struct Case
   {
      char const *name;
      std::vector<char const *> tabs;
      bool uses_tabs;
      std::vector<char const *> pages;
      std::vector<std::size_t> page_of;
   };
   // Without editors a plan without tabs still has one unnamed page, while a plan with tabs has
   // none. In the spelling case "more" joins "More" on page 0, the empty name opens Main as page
   // 1, and "MORE " becomes page 2 because its trailing space counts.
   Case const cases[] = {
      {"no editors", {}, true, {}, {}},
      {"no editors, no tabs", {}, false, {""}, {}},
      {"without tabs one page", {"Radio", "", "Network"}, false, {""}, {0, 0, 0}},
      {"a page per name, first come first", {"Radio", "Network", "Radio", "Network"}, true, {"Radio", "Network"},
         {0, 1, 0, 1}},
      {"no name goes on the main tab", {"", "Radio", ""}, true, {"Main", "Radio"}, {0, 1, 0}},
      {"a tab named as the main one is the main one", {"Radio", "", "Main"}, true, {"Radio", "Main"}, {0, 1, 1}},
      {"letter case aside, the first spelling", {"More", "", "more", "MORE "}, true, {"More", "Main", "MORE "},
         {0, 1, 0, 2}},
      {"main in any case", {"main", ""}, true, {"main"}, {0, 0}},
   };
   for(Case const &c: cases)
   {
      SCOPED_TRACE(c.name);
      std::vector<Qel::StrAsc> tabs;
      for(char const *tab: c.tabs)
         tabs.emplace_back(tab);
      TabPlan const plan = plan_tabs(tabs, c.uses_tabs, "Main");
      std::vector<std::string> pages;
      for(auto const &page: plan.pages)
         pages.emplace_back(page.c_str());
      EXPECT_EQ(pages, std::vector<std::string>(c.pages.begin(), c.pages.end()));
      EXPECT_EQ(plan.page_of, c.page_of);
   }
}
