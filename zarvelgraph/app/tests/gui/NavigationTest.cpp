// Finding one's way on a network bigger than the view: a node chosen in the
// node list brought into sight, and zooms that keep the place looked at.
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

namespace
{
   // The world point at the middle of the view, read after a repaint.
   Shapes::WorldPoint centre_of(MyCanvas *canvas)
   {
      canvas->Refresh();
      canvas->Update();
      testsupport::pump_wx();
      wxSize const client = canvas->GetClientSize();
      return canvas->screen_to_world(client.x / 2, client.y / 2);
   }

   void expect_same_place(Shapes::WorldPoint const &before, Shapes::WorldPoint const &after, char const *what)
   {
      EXPECT_NEAR(after.x, before.x, 1e-6) << what;
      EXPECT_NEAR(after.y, before.y, 1e-6) << what;
   }
}

TEST_F(Navigation, ZoomsKeepTheCentreAndCtrlWheelThePointerTheWheelAloneNothing)
{
   start_server();
   open_frame();
   ASSERT_TRUE(wait_until_laid_out());
   Shapes::WorldPoint const fitted = centre_of(canvas);
   double const fitted_scale = canvas->get_scale();

   wxCommandEvent zoom_in(wxEVT_MENU, ZarvelGraph::id_zoom_in);
   frame->ProcessWindowEvent(zoom_in);
   EXPECT_GT(canvas->get_scale(), fitted_scale);
   expect_same_place(fitted, centre_of(canvas), "Zoom In");

   wxCommandEvent zoom_out(wxEVT_MENU, ZarvelGraph::id_zoom_out);
   frame->ProcessWindowEvent(zoom_out);
   frame->ProcessWindowEvent(zoom_out);
   expect_same_place(fitted, centre_of(canvas), "Zoom Out");

   // a scale typed in the zoom box
   frame->get_zoom_box()->SetValue("400%");
   wxCommandEvent entered(wxEVT_TEXT_ENTER, ZarvelGraph::id_zoom_box);
   entered.SetEventObject(frame->get_zoom_box());
   frame->get_zoom_box()->GetEventHandler()->ProcessEvent(entered);
   EXPECT_DOUBLE_EQ(canvas->get_scale(), 4.0);
   expect_same_place(fitted, centre_of(canvas), "the zoom box");
   EXPECT_EQ(std::string(frame->get_zoom_box()->GetValue().utf8_str()), "400%");

   // Ctrl and the wheel, a notch out, about the pointer
   wxPoint const pointer(100, 80);
   Shapes::WorldPoint const under = canvas->screen_to_world(pointer.x, pointer.y);
   wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
   wheel.SetPosition(pointer);
   wheel.m_wheelDelta = 120;
   wheel.m_wheelRotation = -120;
   wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
   wheel.SetControlDown(true);
   wheel.SetEventObject(canvas);
   canvas->GetEventHandler()->ProcessEvent(wheel);
   EXPECT_DOUBLE_EQ(canvas->get_scale(), 2.0) << "one step down from 400 %";
   centre_of(canvas);
   expect_same_place(under, canvas->screen_to_world(pointer.x, pointer.y), "Ctrl+wheel");

   // the wheel alone moves nothing
   Shapes::WorldPoint const origin = canvas->get_origin();
   wheel.SetControlDown(false);
   wheel.m_wheelRotation = 240;
   canvas->GetEventHandler()->ProcessEvent(wheel);
   EXPECT_DOUBLE_EQ(canvas->get_scale(), 2.0);
   EXPECT_EQ(canvas->get_origin(), origin);
}
