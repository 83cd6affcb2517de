// The frame as a person sees it: the screen's pixels, read back from the
// display, against the view's model.
#include "zarvelgraph/app/tests/gui/AppFixture.h"

#include "zarvelgraph/app/MyStatusBar.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

using namespace app_tests;

namespace
{
   // The whole screen, read once.
   class ScreenImage
   {
   public:
      // Opens its own connection to the X server. If that or the capture fails, image stays null,
      // so callers must check ok() before they use at().
      ScreenImage():
         display(XOpenDisplay(nullptr))
      {
         if(display == nullptr)
            return;
         Window const root = DefaultRootWindow(display);
         XWindowAttributes attributes{};
         XGetWindowAttributes(display, root, &attributes);
         image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
         width = attributes.width;
         height = attributes.height;
      }
      ~ScreenImage()
      {
         if(image != nullptr)
            XDestroyImage(image);
         if(display != nullptr)
            XCloseDisplay(display);
      }
      bool ok() const
      { return image != nullptr; }
      wxColour at(wxPoint const &p) const
      {
         // A point off the screen gives an invalid colour, which dark() rejects through IsOk.
         if(p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return wxColour();
         // The channels are taken from a pixel laid out as 0xRRGGBB: 0x00FF00 becomes (0, 255, 0).
         unsigned long const pixel = XGetPixel(image, p.x, p.y);
         return wxColour((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      }

   private:
      Display *display;
      XImage *image = nullptr;
      int width = 0;
      int height = 0;
   };

   // Darker than mid grey: a 1-pixel line drawn smooth between two pixel
   // columns darkens each of them by half.
   bool dark(wxColour const &c)
   { return c.IsOk() && c.Red() < 140 && c.Green() < 140 && c.Blue() < 140; }
}

class Pixels: public AppFixture
{
protected:
   // A point of the view in screen coordinates, when the view shows it and
   // none of its own controls (pan pad, overview) covers it.
   bool visible(wxPoint const &p)
   {
      // The test is made in the canvas's client coordinates; callers apply ClientToScreen only
      // when they read the pixel.
      if(!wxRect(canvas->GetClientSize()).Contains(p))
         return false;
      for(wxWindow *child: canvas->GetChildren())
      {
         if(child->IsShown() && child->GetRect().Inflate(2).Contains(p))
            return false;
      }
      return true;
   }

   // Inside a node's box, clear of its label; a line may cross one of them.
   static std::vector<wxPoint> box_probes(wxRect const &r)
   {
      // Four points, each 2 pixels inside the middle of a side. A box at (10, 20) of 40 x 20 gives
      // (12, 30), (47, 30), (30, 22) and (30, 37).
      return {{r.x + 2, r.y + r.height / 2}, {r.GetRight() - 2, r.y + r.height / 2}, {r.x + r.width / 2, r.y + 2},
         {r.x + r.width / 2, r.GetBottom() - 2}};
   }
};

TEST_F(Pixels, TheScreenShowsTheModel)
{
   start_server();
   open_frame();
   ASSERT_TRUE(wait_until_laid_out());
   frame->Raise();
   // Refresh only marks the window as stale; Update paints it now, and the pump handles what is
   // still queued. The capture must come after all three, or it could show an older picture.
   frame->Refresh();
   frame->Update();
   testsupport::pump_wx();
   ScreenImage const screen;
   ASSERT_TRUE(screen.ok());

   std::size_t nodes_seen = 0;
   for(auto const &shape: canvas->get_shapes())
   {
      auto *node = dynamic_cast<MyNode *>(shape.get_rep());
      if(node == nullptr)
         continue;
      wxRect const r = node->get_screen_rect();
      wxColour const expected = node->get_address() == 4094 ? *wxGREEN : *wxWHITE;
      int matching = 0;
      int probed = 0;
      for(wxPoint const &p: box_probes(r))
      {
         if(!visible(p))
            continue;
         ++probed;
         matching += screen.at(canvas->ClientToScreen(p)) == expected;
      }
      // Only nodes with all four probes visible are judged, and one probe may miss because a line
      // can cross it.
      if(probed < 4)
         continue;
      ++nodes_seen;
      EXPECT_GE(matching, 3) << "node " << node->get_address();
   }
   // Skipped nodes fail nothing, so this minimum keeps the test from passing without having looked
   // at any.
   EXPECT_GE(nodes_seen, 3u);

   std::size_t lines_seen = 0;
   for(auto const &shape: canvas->get_shapes())
   {
      auto *link = dynamic_cast<MyLink *>(shape.get_rep());
      if(link == nullptr)
         continue;
      wxPoint const a = link->start_point();
      wxPoint const b = link->end_point();
      // For a line from (0, 0) to (40, 80) this is (10, 20). Integer division can land just beside
      // the line, which the 3 x 3 search below allows for.
      wxPoint const quarter(a.x + (b.x - a.x) / 4, a.y + (b.y - a.y) / 4);
      bool covered = !visible(quarter);
      for(auto const &other: canvas->get_shapes())
      {
         // A node's box hides the line beneath it, so a line whose sample point lies in or within
         // 3 pixels of one is left out.
         if(dynamic_cast<MyNode *>(other.get_rep()) != nullptr && other->get_screen_rect().Inflate(3).Contains(quarter))
            covered = true;
      }
      if(covered)
         continue;
      ++lines_seen;
      bool found = false;
      for(int dx = -1; dx <= 1 && !found; ++dx)
      {
         for(int dy = -1; dy <= 1 && !found; ++dy)
            found = dark(screen.at(canvas->ClientToScreen(quarter + wxPoint(dx, dy))));
      }
      EXPECT_TRUE(found) << "link " << link->get_address_a() << "-" << link->get_address_b();
   }
   EXPECT_GE(lines_seen, 3u);

   MyStatusBar *const bar = frame->get_status_bar();
   wxRect field;
   ASSERT_TRUE(bar->GetFieldRect(bar->GetFieldsCount() - 1, field));
   wxPoint const inside = bar->ClientToScreen(wxPoint(field.GetRight() - 3, field.y + field.height / 2));
   EXPECT_EQ(screen.at(inside), wxColour(0, 255, 0));
}

TEST_F(Pixels, TheLastLayoutStaysOnScreenUntilTheNextArrives)
{
   start_server();
   HeldLayout layout(home.path());
   // This output and the later one, at 3.5, must put the root in boxes that do not overlap;
   // otherwise green from the old picture could pass for the new.
   layout.set_output(server->get_scenario(), 0.5);
   open_frame([&](MyCanvas &view) { view.set_layout_program(layout.script.c_str()); });
   ASSERT_TRUE(wait_until_laid_out());
   MyNode *const root = canvas->find_node(4094);
   ASSERT_NE(root, nullptr);
   // Counts the probes that are both visible and of the given colour, so a covered probe lowers
   // the count.
   auto probes_of = [&](ScreenImage const &screen, wxRect const &r, wxColour const &colour) {
      int rtn = 0;
      for(wxPoint const &p: box_probes(r))
         rtn += visible(p) && screen.at(canvas->ClientToScreen(p)) == colour;
      return rtn;
   };
   wxRect const old_box = root->get_screen_rect();

   layout.set_output(server->get_scenario(), 3.5);
   // The hold must be in place before the layout is scheduled, or the run could finish before the
   // screen is read.
   layout.hold_next(true);
   // Taken before scheduling, so that a higher count later proves this layout has been completed.
   std::uint32_t const layouts = canvas->get_layout_count();
   canvas->schedule_layout();
   ASSERT_TRUE(pump_until([&] { return canvas->get_model().is_layout_running(); }));
   ASSERT_TRUE(layout.held.has_started());
   frame->Raise();
   frame->Refresh();
   frame->Update();
   testsupport::pump_wx();
   {
      ScreenImage const screen;
      ASSERT_TRUE(screen.ok());
      EXPECT_GE(probes_of(screen, old_box, *wxGREEN), 3) << "the old picture, while dot runs";
   }

   layout.hold_next(false);
   ASSERT_TRUE(layout.held.release());
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() > layouts; }));
   frame->Refresh();
   frame->Update();
   testsupport::pump_wx();
   wxRect const new_box = root->get_screen_rect();
   ASSERT_FALSE(new_box.Intersects(old_box)) << old_box.y << " " << new_box.y;
   ScreenImage const screen;
   ASSERT_TRUE(screen.ok());
   // Once the new layout is drawn, even a single visible probe still green in the old box means
   // leftover picture.
   EXPECT_EQ(probes_of(screen, old_box, *wxGREEN), 0);
   EXPECT_GE(probes_of(screen, new_box, *wxGREEN), 3) << "the new one, once read";
}
