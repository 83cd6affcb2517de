// Finding one's way on a network bigger than the view: a node chosen in the
// node list brought into sight.
#include "zarvelgraph/app/tests/gui/AppFixture.h"
#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include "zarvelgraph/app/ComponentList.h"

#include <wx/listctrl.h>

using namespace app_tests;

class Navigation: public AppFixture
{
protected:
   // How many of a node's box probes (clear of its label) show the colour
   // on the screen after a repaint.
   int probes_showing(MyNode *node, wxColour const &colour)
   {
      canvas->Refresh();
      canvas->Update();
      testsupport::pump_wx();
      wxImage const picture = testsupport::client_picture(*canvas);
      wxRect const r = node->get_screen_rect();
      int rtn = 0;
      for(wxPoint const p: {wxPoint(r.x + 2, r.y + r.height / 2), wxPoint(r.GetRight() - 2, r.y + r.height / 2)})
      {
         if(p.x >= 0 && p.y >= 0 && p.x < picture.GetWidth() && p.y < picture.GetHeight() &&
            wxColour(picture.GetRed(p.x, p.y), picture.GetGreen(p.x, p.y), picture.GetBlue(p.x, p.y)) == colour)
            ++rtn;
      }
      return rtn;
   }
};

TEST_F(Navigation, ANodeChosenInTheListIsSelectedAndScrolledIntoView)
{
   start_server();
   open_frame();
   ASSERT_TRUE(wait_until_laid_out());
   // close up, and far from every node
   canvas->set_scale(3.0);
   canvas->set_origin({-5000, -5000});
   MyNode *const node = canvas->find_node(7);
   ASSERT_NE(node, nullptr);
   wxRect const client(canvas->GetClientSize());
   ASSERT_FALSE(client.Intersects(node->get_screen_rect()));

   // as a click, the arrow keys or type-ahead select it
   ZarvelGraph::ComponentList *const list = frame->get_node_list();
   long item = 0;
   while(item < list->GetItemCount() && list->GetItemData(item) != 7)
      ++item;
   ASSERT_LT(item, list->GetItemCount());
   wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, list->GetId());
   selected.SetEventObject(list);
   selected.m_itemIndex = item;
   list->GetEventHandler()->ProcessEvent(selected);
   testsupport::pump_wx();

   EXPECT_EQ(canvas->get_selected_node(), node);
   EXPECT_EQ(canvas->get_selected_shape().get_rep(), node);
   EXPECT_TRUE(client.Contains(node->get_screen_rect())) << "scrolled to it";
   EXPECT_EQ(canvas->get_scale(), 3.0) << "not zoomed";
   EXPECT_EQ(probes_showing(node, *wxCYAN), 2) << "drawn selected where it is";
   dialog_tests::keep_picture(*frame, "node-found-from-the-list");

   // chosen again while in view, it is not scrolled to
   Shapes::WorldPoint const origin = canvas->get_origin();
   list->GetEventHandler()->ProcessEvent(selected);
   testsupport::pump_wx();
   EXPECT_EQ(canvas->get_origin(), origin);
}
