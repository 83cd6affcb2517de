/*
 * Checks what accompanies a canvas: the overview panel, the printout, the tooltip window and the
 * links between shapes. The drawing tests paint into memory bitmaps and compare single pixels,
 * while the overview and tooltip tests send events and then look at the canvas origin or the tip's
 * state. Expected positions are mostly computed from the same bounds and helper classes the canvas
 * works with, so they follow the layout instead of repeating its numbers.
 */
#include "zarvelgraph/canvas/tests/gui/CanvasFixture.h"

#include "settings/panel/MyHtmlWindow.h"
#include "zarvelgraph/canvas/BuiltinPictures.h"
#include "zarvelgraph/canvas/MyLink.h"
#include "zarvelgraph/canvas/Navigation.h"
#include "zarvelgraph/canvas/Printout.h"
#include "zarvelgraph/canvas/TooltipWindow.h"
#include "zarvelgraph/canvas/logic/OverviewMap.h"
#include "zarvelgraph/canvas/logic/TooltipPage.h"

#include <wx/settings.h>

#include <cmath>

using namespace Shapes;
using namespace canvas_tests;

namespace
{
   // Calls draw directly on a memory DC, so the result does not depend on a paint event or on the
   // panel being visible on screen.
   wxImage draw_overview(Navigation *navigation)
   {
      wxBitmap bitmap(OverviewMap::panel_size, OverviewMap::panel_size);
      {
         wxMemoryDC dc(bitmap);
         navigation->draw(dc);
      }
      return bitmap.ConvertToImage();
   }

   // Prints page 1 onto a memory page; the page's picture, or none when the
   // page failed.
   bool print_page(CanvasBase *canvas, wxImage &page_image)
   {
      // The scale and offset sums in PrintingNeedsShapesAndRestoresTheView repeat this page size,
      // so the two must change together.
      wxBitmap page(1100, 850);
      bool printed;
      {
         wxMemoryDC dc(page);
         // A new bitmap has no defined content; clearing it to white gives unpainted places a
         // known colour.
         dc.SetBackground(*wxWHITE_BRUSH);
         dc.Clear();
         Printout printout(canvas);
         // The printout only borrows the DC, so the DC has to outlive it. OnPrintPage is called
         // directly and no printer is involved.
         printout.SetDC(&dc);
         printed = printout.OnPrintPage(1);
      }
      page_image = page.ConvertToImage();
      return printed;
   }
}

TEST_F(CanvasTest, OverviewSitsInTheBottomRightCorner)
{
   Navigation *navigation = canvas->get_navigation();
   canvas->expand_overview(true);
   EXPECT_TRUE(canvas->is_navigation_expanded());
   EXPECT_EQ(navigation->GetSize(), wxSize(150, 150));
   // In the 600 x 400 client area this puts the panel at (450, 250).
   EXPECT_EQ(navigation->GetPosition(), wxPoint(width - 150, height - 150));

   canvas->expand_overview(false);
   wxBitmap const toggle = BuiltinPictures::overview_expand();
   // Collapsed, the panel is the button picture plus two pixels each way: a 16 x 16 picture would
   // give 18 x 18 at (582, 382).
   wxSize const collapsed(toggle.GetWidth() + 2, toggle.GetHeight() + 2);
   EXPECT_EQ(navigation->GetSize(), collapsed);
   EXPECT_EQ(navigation->GetPosition(), wxPoint(width - collapsed.x, height - collapsed.y));

   // The toggle button expands it again.
   wxCommandEvent toggled(wxEVT_BUTTON, Navigation::id_toggle);
   send(navigation, toggled);
   EXPECT_TRUE(canvas->is_navigation_expanded());
}

TEST_F(CanvasTest, ClickInTheOverviewCentresTheCanvasThere)
{
   add_shape(canvas, {0, 0});
   add_shape(canvas, {2000, 1000});
   canvas->expand_overview(true);
   Navigation *navigation = canvas->get_navigation();
   draw_overview(navigation);

   // A second map with the same bounds tells which world point lies under the clicked pixel.
   OverviewMap map;
   map.set_bounds(canvas->get_bounds());
   wxPoint const at(70, 40);
   WorldPoint const target = map.target_of(at.x, at.y);
   mouse(navigation, wxEVT_LEFT_DOWN, at, true);
   mouse(navigation, wxEVT_LEFT_UP, at);
   WorldPoint const expected = canvas->current_view().centred_on(target);
   // One unit of tolerance allows for rounding between panel pixels, world points and the origin.
   EXPECT_NEAR(canvas->get_origin().x, expected.x, 1);
   EXPECT_NEAR(canvas->get_origin().y, expected.y, 1);
   EXPECT_FALSE(navigation->HasCapture());
}

TEST_F(CanvasTest, OverviewOfAnEmptyCanvasIgnoresClicks)
{
   canvas->expand_overview(true);
   Navigation *navigation = canvas->get_navigation();
   wxImage const image = draw_overview(navigation);
   EXPECT_EQ(wxColour(image.GetRed(0, 75), image.GetGreen(0, 75), image.GetBlue(0, 75)), *wxLIGHT_GREY);
   // An origin away from zero makes any recentring by the click visible.
   canvas->set_origin({5, 6});
   mouse(navigation, wxEVT_LEFT_DOWN, {70, 70}, true);
   mouse(navigation, wxEVT_LEFT_UP, {70, 70});
   EXPECT_EQ(canvas->get_origin(), (WorldPoint{5, 6}));
}

TEST_F(CanvasTest, BackgroundLayerBitHidesThePictureButNotOnPaper)
{
   struct Case
   {
      int mask;
      bool shown;
   };
   // Mask 1 has the lowest bit set and shows the picture; mask 2 has it clear and hides it on the
   // canvas and in the overview.
   for(Case const c: {Case{1, true}, Case{2, false}})
   {
      // The mask is a constructor argument, so each case needs a new canvas in place of the one
      // from SetUp.
      make_canvas(c.mask);
      canvas->set_background_image(solid_picture(200, 200, *wxRED));
      canvas->expand_overview(true);
      EXPECT_EQ(pixel(render(), {100, 100}) == *wxRED, c.shown) << c.mask;
      wxImage const overview = draw_overview(canvas->get_navigation());
      EXPECT_EQ(pixel(overview, {70, 70}) == *wxRED, c.shown) << c.mask;
      wxImage page;
      // No shape is added here: a background picture alone is enough for the page to print.
      ASSERT_TRUE(print_page(canvas, page));
      // The middle of the 1100 x 850 page, red for both masks because printing disregards the
      // layer bit.
      EXPECT_EQ(pixel(page, {550, 425}), *wxRED) << c.mask;
   }
}

TEST_F(CanvasTest, PrintingNeedsShapesAndRestoresTheView)
{
   wxImage page;
   EXPECT_FALSE(print_page(canvas, page));
   Printout without_dc(canvas);
   EXPECT_FALSE(without_dc.OnPrintPage(1));

   add_shape(canvas, {100, 100}, wxColour(0, 0, 200));
   add_shape(canvas, {500, 300}, wxColour(0, 0, 200));
   // Scale and origin get unusual values so that a view left changed by printing would show.
   canvas->set_scale(0.5);
   canvas->set_origin({-7, 9});
   ASSERT_TRUE(print_page(canvas, page));
   EXPECT_EQ(canvas->get_scale(), 0.5);
   EXPECT_EQ(canvas->get_origin(), (WorldPoint{-7, 9}));
   // Bounds 80..520 x 85..315: the first shape's centre lies at
   // (100 - 80, 100 - 85) in the page picture, scaled by s and centred.
   WorldRect const b = canvas->get_bounds();
   // Bounds of 440 x 230 give min(850 / 330, 1100 / 540), about 2.037, so the width decides. The
   // offsets become 101 and 190, and the first shape's centre lands at (101 + 40, 190 + 30) =
   // (141, 220). The added 100 leaves a margin of 50 world units on both sides of the deciding
   // axis.
   double const s = std::min(850 / (b.height + 100), 1100 / (b.width + 100));
   int const ox = int((1100 - s * int(b.width)) * 0.5);
   int const oy = int((850 - s * int(b.height)) * 0.5);
   wxPoint const first(ox + int(s * 20), oy + int(s * 15));
   EXPECT_EQ(pixel(page, first), wxColour(0, 0, 200));
}

TEST_F(CanvasTest, HoverShowsTheShapesTextAtThePointer)
{
   auto shape = add_shape(canvas, {150, 150});
   // The cast holds because add_shape creates nothing but TestShape objects.
   static_cast<TestShape *>(shape.get_rep())->tip = "x";
   auto silent = add_shape(canvas, {400, 150});
   TooltipWindow *tooltip = canvas->get_tooltip_window();

   // Moves the real pointer as well as sending the motion event, since the timer handler's result
   // depends on where the pointer is when it fires. The warp may take effect late, hence the wait.
   // A failed ASSERT leaves only this lambda, not the test.
   auto hover = [&](wxPoint at) {
      canvas->WarpPointer(at.x, at.y);
      wxPoint const screen = canvas->ClientToScreen(at);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return wxGetMousePosition() == screen; }));
      mouse(canvas, wxEVT_MOTION, at);
      ASSERT_TRUE(canvas->get_hover_timer().IsRunning());
      EXPECT_EQ(canvas->get_hover_timer().GetInterval(), CanvasBase::hover_ms);
      EXPECT_TRUE(canvas->get_hover_timer().IsOneShot());
      // The test fires it itself, now.
      canvas->get_hover_timer().Stop();
      // The event takes its id from the timer, so it reaches the handler bound to that timer.
      wxTimerEvent fired(canvas->get_hover_timer());
      send(canvas, fired);
   };

   wxPoint const on_shape = canvas->world_to_screen({150, 150});
   hover(on_shape);
   ASSERT_TRUE(tooltip->IsShown());
   wxColour const bg = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
   wxColour const fg = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
   // Six digits: the system's colours may carry an alpha the page has no room for.
   auto html = [](wxColour const &c) { return wxString::Format("#%02X%02X%02X", c.Red(), c.Green(), c.Blue()); };
   wxString const expected = wxString::Format("<body bgcolor=\"%s\"><font color=\"%s\">x</font></body>",
      html(bg), html(fg));
   EXPECT_EQ(tooltip->get_page(), expected);
   EXPECT_NE(tooltip->get_html()->ToText().Find("x"), wxNOT_FOUND);
   wxPoint const screen = canvas->ClientToScreen(on_shape);
   wxRect const parent = frame->GetScreenRect();
   // The expected place is worked out in screen coordinates from the pointer, the tip's actual
   // size and the frame's rectangle.
   ScreenPoint const placed = TooltipPage::place({screen.x, screen.y}, tooltip->GetSize().x,
      tooltip->GetSize().y, {parent.x, parent.y, parent.width, parent.height});
   EXPECT_EQ(tooltip->GetPosition(), wxPoint(placed.x, placed.y));

   // A shape without text hides the tip.
   hover(canvas->world_to_screen({400, 150}));
   EXPECT_FALSE(tooltip->IsShown());

   // A pointer that moved on before the timer fired changes nothing.
   hover(on_shape);
   ASSERT_TRUE(tooltip->IsShown());
   // This motion starts a new hover three pixels along; the pointer then goes 200 pixels away, so
   // the late event finds it elsewhere and the tip from before must stay.
   mouse(canvas, wxEVT_MOTION, on_shape + wxPoint(3, 0));
   canvas->get_hover_timer().Stop();
   canvas->WarpPointer(on_shape.x + 200, on_shape.y);
   wxPoint const away = canvas->ClientToScreen(on_shape + wxPoint(200, 0));
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return wxGetMousePosition() == away; }));
   wxTimerEvent late(canvas->get_hover_timer());
   send(canvas, late);
   EXPECT_TRUE(tooltip->IsShown());

   canvas->set_tooltips_enabled(false);
   mouse(canvas, wxEVT_MOTION, on_shape);
   EXPECT_FALSE(canvas->get_hover_timer().IsRunning());
}

TEST_F(CanvasTest, LinksShareEachEndsAnchorAndKnowTheOtherEnd)
{
   auto a = add_shape(canvas, {100, 100});
   auto b = add_shape(canvas, {300, 100});
   // Both links join the same two shapes under the ids 12 and 40 and differ in cost and in the
   // last flag, which get_static returns.
   Qel::SharedPtr<ShapeBase> one(new MyLink(canvas, a, b, 12, 40, 250, true));
   Qel::SharedPtr<ShapeBase> two(new MyLink(canvas, a, b, 12, 40, 300, false));
   canvas->add_shape(one);
   canvas->add_shape(two);
   auto *first = static_cast<MyLink *>(one.get_rep());
   auto *second = static_cast<MyLink *>(two.get_rep());
   EXPECT_EQ(a->get_anchors().all().size(), 1u);
   // One anchor entry serves both links and counts them: uses is 2 here, 1 after the first
   // removal, and the entry is gone after the last.
   EXPECT_EQ(a->get_anchors().all().at(-1).uses, 2);
   EXPECT_EQ(first->start_point(), second->start_point());
   EXPECT_EQ(first->end_point(), second->end_point());
   EXPECT_EQ(first->get_border_width(), 2);
   EXPECT_EQ(first->get_selected_width(), 3);
   EXPECT_EQ(first->other_end(12), 40);
   EXPECT_EQ(first->other_end(40), 12);
   // An id found at neither end gives 0.
   EXPECT_EQ(first->other_end(13), 0);
   EXPECT_EQ(first->get_cost(), 250u);
   EXPECT_TRUE(first->get_static());

   canvas->remove_shape(second);
   // The test's own pointer would keep the link alive, so it is dropped before the count is
   // checked.
   two = Qel::SharedPtr<ShapeBase>();
   EXPECT_EQ(a->get_anchors().all().at(-1).uses, 1);
   canvas->clear_shapes();
   one = Qel::SharedPtr<ShapeBase>();
   // The shape itself is still valid after clear_shapes because the test holds a pointer to it.
   EXPECT_TRUE(a->get_anchors().all().empty());
}
