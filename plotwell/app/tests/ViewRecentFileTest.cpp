#include "plotwell/app/ViewRecentFile.h"

#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   TEST(ViewRecentFile, AClosedViewsFileJoinsTheListUnlessItIsThere)
   {
      struct Case
      {
         std::vector<TRecentEntry> listed;
         std::string closed;
         bool added;
      };
      std::vector<Case> const cases = {
         {{}, "/data/a.txt", true},
         {{{"/data/b.txt", vmGrid}}, "/data/a.txt", true},
         // There, by its name, whatever its mode, in any letter case.
         {{{"/data/a.txt", vmGrid}}, "/data/a.txt", false},
         {{{"/DATA/A.TXT", vmHex}}, "/data/a.txt", false},
         // An entry as read from the file still carries its key.
         {{{"File1=/data/a.txt", vmText}}, "/data/a.txt", false},
         {{}, "", false},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.closed);
         testsupport::plotwell::ControllerStandIn controller;
         controller.recent = c.listed;
         AddRecentUnlessListed(controller, c.closed, vmHex);
         // The size must be right before back() is read: in a row that adds, it is then at least
         // 1, and the new entry is expected last, with the mode passed in and not one from the
         // list.
         ASSERT_EQ(controller.recent.size(), c.listed.size() + (c.added ? 1 : 0));
         if(c.added)
         {
            EXPECT_EQ(controller.recent.back(), (TRecentEntry{c.closed, vmHex}));
         }
      }
   }
}
