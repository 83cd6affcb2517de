/*
 * Drives a real canvas window with made-up clicks, keys and mouse events and checks what they do
 * to the model and to the drawn picture. The fixture supplies the canvas and helpers such as
 * add_shape, mouse, key and render. A typical test places shapes, sets scale and origin, sends
 * events and then reads back the origin, the positions, the selection or single pixels. Order
 * matters within a test, since the selection, the drag mode and the view carry over from one event
 * to the next.
 */
#include "zarvelgraph/canvas/tests/gui/CanvasFixture.h"

#include "zarvelgraph/canvas/LineBase.h"
#include "zarvelgraph/canvas/Navigation.h"
#include "zarvelgraph/canvas/MyScrollBtn.h"
#include "zarvelgraph/canvas/logic/AnchorSet.h"

#include "testsupport/wx/ToolkitComplaints.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Shapes;
using namespace canvas_tests;

namespace
{
   wxPoint centre_of(wxRect const &r)
   { return {r.x + r.width / 2, r.y + r.height / 2}; }
}

TEST_F(CanvasTest, PanStepGrowsWithTheScale)
{
   struct Case
   {
      double scale;
      int id;
      WorldPoint origin;
   };
   // At scale 2 a step is 2 * 25 = 50 world units, so up takes y from 10 to -40. At 0.02 the
   // product 0.5 truncates to 0 and the view stays.
   Case const cases[] = {
      {2, CanvasBase::id_pan_up, {10, -40}},
      {2, CanvasBase::id_pan_down, {10, 60}},
      {2, CanvasBase::id_pan_left, {-40, 10}},
      {2, CanvasBase::id_pan_right, {60, 10}},
      {0.02, CanvasBase::id_pan_up, {10, 10}},
   };
   for(Case const &c: cases)
   {
      canvas->set_scale(c.scale);
      // The origin is put back for each case, or the steps would add up.
      canvas->set_origin({10, 10});
      click(c.id);
      EXPECT_EQ(canvas->get_origin(), c.origin) << c.scale << " " << c.id;
   }
}

TEST_F(CanvasTest, PanButtonRepeatsWhileHeld)
{
   auto *up = dynamic_cast<MyScrollBtn *>(canvas->FindWindow(CanvasBase::id_pan_up));
   ASSERT_NE(up, nullptr);
   canvas->set_scale(1);
   // The press itself pans once, by 25 at scale 1, before the timer has fired.
   mouse(up, wxEVT_LEFT_DOWN, {5, 5}, true);
   EXPECT_EQ(canvas->get_origin().y, -25);
   ASSERT_TRUE(up->get_repeat_timer().IsRunning());
   EXPECT_EQ(up->get_repeat_timer().GetInterval(), MyScrollBtn::repeat_ms);
   // The tick is sent by hand, so the test does not depend on real time passing.
   wxTimerEvent tick(up->get_repeat_timer());
   send(up, tick);
   EXPECT_EQ(canvas->get_origin().y, -50);
   mouse(up, wxEVT_LEFT_UP, {5, 5});
   EXPECT_FALSE(up->get_repeat_timer().IsRunning());
   // A tick that still arrives after the button is released must not pan again.
   send(up, tick);
   EXPECT_EQ(canvas->get_origin().y, -50);
}

TEST_F(CanvasTest, WheelAndUnselectedArrowsChangeNothing)
{
   auto shape = add_shape(canvas, {100, 100});
   canvas->set_scale(1.5);
   canvas->set_origin({3, 4});
   wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
   // Rotation equal to the delta is one full notch, so the event is not ignored merely for being
   // too small.
   wheel.m_wheelRotation = 120;
   wheel.m_wheelDelta = 120;
   wheel.SetPosition({100, 100});
   send(canvas, wheel);
   for(int code: {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN, WXK_TAB})
      key(code);
   EXPECT_EQ(canvas->get_scale(), 1.5);
   EXPECT_EQ(canvas->get_origin(), (WorldPoint{3, 4}));
   EXPECT_EQ(shape->get_position(), (WorldPoint{100, 100}));
   EXPECT_EQ(canvas->get_selected_shape().get_rep(), nullptr);

   // With a selection the arrows move it by the scale.
   canvas->select_shape(shape, false);
   key(WXK_LEFT);
   key(WXK_DOWN);
   // At scale 1.5 one press moves the shape 1.5 world units: 100 - 1.5 to the left and 100 + 1.5
   // down.
   EXPECT_EQ(shape->get_position(), (WorldPoint{98.5, 101.5}));
}

TEST_F(CanvasTest, KeysWithCtrlOrAltThatTheCanvasDoesNotUseGoOnToTheFrame)
{
   auto shape = add_shape(canvas, {100, 100});
   // An event that is skipped goes on to other handlers, so passed_on is compared with GetSkipped.
   // A plain Q stops at the canvas although nothing is selected, and Ctrl with an arrow stops
   // there when a shape is selected.
   struct
   {
      wxEventType type;
      int code;
      int modifiers;
      bool selected;
      bool passed_on;
   } const cases[] = {
      {wxEVT_KEY_DOWN, 'Q', wxMOD_CONTROL, false, true},
      {wxEVT_CHAR, 'Q', wxMOD_CONTROL, false, true},
      {wxEVT_KEY_DOWN, 'F', wxMOD_ALT, false, true},
      {wxEVT_KEY_DOWN, 'Q', wxMOD_CONTROL, true, true},
      {wxEVT_KEY_DOWN, 'Q', wxMOD_NONE, false, false},
      {wxEVT_KEY_DOWN, WXK_LEFT, wxMOD_CONTROL, true, false},
   };
   for(auto const &c: cases)
   {
      // The selection is set or cleared for each case, because the one left by the case before
      // would change who takes the key.
      if(c.selected)
         canvas->select_shape(shape, false);
      else
         canvas->select_shape(Qel::SharedPtr<ShapeBase>(), false);
      wxKeyEvent event(c.type);
      event.m_keyCode = c.code;
      event.SetControlDown((c.modifiers & wxMOD_CONTROL) != 0);
      event.SetAltDown((c.modifiers & wxMOD_ALT) != 0);
      send(canvas, event);
      EXPECT_EQ(event.GetSkipped(), c.passed_on) << c.code << " " << c.modifiers << " " << c.selected;
   }
}

TEST_F(CanvasTest, TabAlternatesBetweenTwoShapes)
{
   auto a = add_shape(canvas, {100, 100});
   auto b = add_shape(canvas, {200, 100});
   canvas->select_shape(a, false);
   // The selected shape is drawn in front with z = -1 and returns to 0 when Tab moves the
   // selection on.
   EXPECT_EQ(a->get_z(), -1);
   key(WXK_TAB);
   EXPECT_EQ(canvas->get_selected_shape().get_rep(), b.get_rep());
   EXPECT_EQ(a->get_z(), 0);
   key(WXK_TAB);
   EXPECT_EQ(canvas->get_selected_shape().get_rep(), a.get_rep());
   // The third press shows that the cycle goes on after returning to the first shape.
   key(WXK_TAB);
   EXPECT_EQ(canvas->get_selected_shape().get_rep(), b.get_rep());
}

TEST_F(CanvasTest, DragMovesTheShapeAndItsLinesFollow)
{
   auto a = add_shape(canvas, {100, 100});
   auto b = add_shape(canvas, {300, 200});
   Qel::SharedPtr<ShapeBase> line(new LineBase(canvas, a, b, 1, 1));
   canvas->add_shape(line);
   auto *edge = static_cast<LineBase *>(line.get_rep());
   // Taken before the drag, because start_point is read again afterwards to see how far the line
   // has moved.
   wxPoint const start_before = edge->start_point();

   wxPoint const grab = centre_of(a->get_screen_rect());
   mouse(canvas, wxEVT_LEFT_DOWN, grab, true);
   EXPECT_EQ(canvas->get_selected_shape().get_rep(), a.get_rep());
   // A short first motion is enough to turn the press into an outline drag.
   mouse(canvas, wxEVT_MOTION, grab + wxPoint(5, 5), true);
   EXPECT_EQ(canvas->get_drag_mode(), CanvasBase::drag_outline);
   mouse(canvas, wxEVT_MOTION, grab + wxPoint(60, 30), true);
   mouse(canvas, wxEVT_LEFT_UP, grab + wxPoint(60, 30));
   EXPECT_EQ(canvas->get_drag_mode(), CanvasBase::drag_idle);
   // The distance counts from the press, not from the last motion: 60 and 30 pixels, here equal to
   // world units, take (100, 100) to (160, 130).
   EXPECT_EQ(a->get_position(), (WorldPoint{160, 130}));
   EXPECT_EQ(b->get_position(), (WorldPoint{300, 200}));
   // Only the end at the moved shape is checked; it must shift by the same 60 and 30 pixels
   // although the line itself was never dragged.
   EXPECT_EQ(edge->start_point(), start_before + wxPoint(60, 30));
}

TEST_F(CanvasTest, AnchorDragEndsOnTheSideItBeganOn)
{
   auto a = add_shape(canvas, {200, 200});
   auto b = add_shape(canvas, {400, 200});
   Qel::SharedPtr<ShapeBase> line(new LineBase(canvas, a, b, 1, 1));
   canvas->add_shape(line);
   // The line takes the first free side of the shape. The rest of the test relies on this start,
   // as the drag has to come back to it.
   ASSERT_EQ(a->get_anchor_side(1), Side::up_left);
   canvas->select_shape(a, false);

   mouse(canvas, wxEVT_LEFT_DOWN, a->anchor_centre(1), true);
   EXPECT_EQ(canvas->get_drag_mode(), CanvasBase::drag_anchor);
   wxRect const r = a->get_screen_rect();
   // A point 12 pixels beyond the lower right corner is nearest to the anchor place there, so the
   // side changes while the button is still held.
   mouse(canvas, wxEVT_MOTION, r.GetBottomRight() + wxPoint(12, 12), true);
   EXPECT_EQ(a->get_anchor_side(1), Side::down_right);
   mouse(canvas, wxEVT_LEFT_UP, r.GetBottomRight() + wxPoint(12, 12));
   // The release restores the side from before the press, so what the motion did is only a
   // preview.
   EXPECT_EQ(a->get_anchor_side(1), Side::up_left);
   EXPECT_EQ(canvas->get_drag_mode(), CanvasBase::drag_idle);
   // A press on the anchor started no outline drag: the shape stayed.
   EXPECT_EQ(a->get_position(), (WorldPoint{200, 200}));
}

TEST_F(CanvasTest, CentreButtonFitsAndCentresTheShapes)
{
   add_shape(canvas, {1000, 1000});
   add_shape(canvas, {3000, 2000});
   click(CanvasBase::id_pan_centre);
   WorldRect const b = canvas->get_bounds();
   // The smaller ratio is the one at which both extents fit; the larger would push the shapes out
   // on the other axis.
   double const scale = std::min(height / b.height, width / b.width);
   EXPECT_DOUBLE_EQ(canvas->get_scale(), scale);
   wxPoint const middle = canvas->world_to_screen({b.x + b.width / 2, b.y + b.height / 2});
   // Screen positions are whole pixels, so the middle may be off by one.
   EXPECT_NEAR(middle.x, width / 2, 1);
   EXPECT_NEAR(middle.y, height / 2, 1);
}

TEST_F(CanvasTest, ZoomToFitOfAnEmptyCanvasChangesNothing)
{
   canvas->set_scale(3);
   canvas->zoom_to_fit();
   EXPECT_EQ(canvas->get_scale(), 3);
   // One shape of no size has no bounds to fit.
   Qel::SharedPtr<ShapeBase> dot(new TestShape(canvas, 0, 0));
   canvas->add_shape(dot);
   canvas->zoom_to_fit();
   EXPECT_EQ(canvas->get_scale(), 3);
}

TEST_F(CanvasTest, RenderingShowsShapesAndLinesWhereTheModelPutsThem)
{
   wxColour const fills[] = {wxColour(255, 0, 0), wxColour(0, 160, 0), wxColour(200, 200, 0)};
   WorldPoint const places[] = {{100, 100}, {400, 100}, {250, 300}};
   Qel::SharedPtr<ShapeBase> shapes[3];
   for(int i = 0; i < 3; ++i)
      shapes[i] = add_shape(canvas, places[i], fills[i]);
   // Line and fill colours all differ, so a pixel taken from the wrong item cannot pass as the
   // right one.
   wxColour const line_colours[] = {wxColour(255, 0, 255), wxColour(0, 255, 255)};
   Qel::SharedPtr<ShapeBase> lines[2] = {
      Qel::SharedPtr<ShapeBase>(new LineBase(canvas, shapes[0], shapes[1], 1, 1)),
      Qel::SharedPtr<ShapeBase>(new LineBase(canvas, shapes[1], shapes[2], 2, 2))};
   for(int i = 0; i < 2; ++i)
   {
      lines[i]->set_border_colour(line_colours[i]);
      lines[i]->set_border_width(3);
      canvas->add_shape(lines[i]);
   }
   // Scale and origin change after the shapes and lines are in place, so both must follow the
   // view. The second shape's centre goes to (400 - 20) * 1.25 = 475 and (100 - 40) * 1.25 = 75.
   canvas->set_scale(1.25);
   canvas->set_origin({20, 40});

   wxImage const image = render();
   for(int i = 0; i < 3; ++i)
      EXPECT_EQ(pixel(image, centre_of(shapes[i]->get_screen_rect())), fills[i]) << i;
   for(int i = 0; i < 2; ++i)
   {
      auto *line = static_cast<LineBase *>(lines[i].get_rep());
      wxPoint const p1 = line->start_point();
      wxPoint const p2 = line->end_point();
      // Halving in whole numbers can miss the exact middle by a fraction of a pixel, which the
      // line width of 3 covers.
      wxPoint const middle((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
      EXPECT_EQ(pixel(image, middle), line_colours[i]) << i;
   }
   // A spot away from the shapes and lines must keep the background, or a canvas filled with one
   // colour could meet some of the checks above.
   EXPECT_EQ(pixel(image, {590, 10}), canvas->GetBackgroundColour());
}

// A layout may size a window to nothing before the frame has its size, and
// the toolkit may still draw it at the place it had. A buffer of no size
// leaves the drawing context unusable for every window above it.
TEST_F(CanvasTest, ABufferedWindowDrawnAtNoSizeLeavesTheToolkitNothingToComplainOf)
{
   add_shape(canvas, {100, 100});
   struct
   {
      char const *name;
      wxWindow *window;
   } const cases[] = {{"overview", canvas->get_navigation()}, {"canvas", canvas}};
   for(auto const &c: cases)
   {
      std::vector<wxSize> painted;
      // Records the client size at each paint. Skip lets the window's own paint handler run as
      // well; without it the drawing under test would not happen.
      auto const note = [&](wxPaintEvent &event) {
         painted.push_back(c.window->GetClientSize());
         event.Skip();
      };
      c.window->Bind(wxEVT_PAINT, note);
      // drawn once at its size, so that the toolkit has a place for it
      c.window->Refresh();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return !painted.empty(); })) << c.name;
      wxSize const was = c.window->GetSize();
      {
         // Collects toolkit messages only while it lives, so the block holds just the resize and
         // the repaint.
         testsupport::ToolkitComplaints complaints;
         c.window->SetSize(0, 0);
         c.window->GetParent()->Refresh();
         // Update paints at once instead of waiting for the event loop, so a complaint comes up
         // while the collector is still there.
         c.window->GetParent()->Update();
         EXPECT_EQ(complaints.lines(), std::vector<std::string>()) << c.name;
      }
      // Without a paint at size zero the empty list of complaints would prove nothing.
      EXPECT_NE(std::find(painted.begin(), painted.end(), wxSize(0, 0)), painted.end())
         << c.name << " was not drawn at no size";
      // The handler refers to locals of this loop pass, so it must be gone before they are.
      // Restoring the size gives the next case a normal layout.
      c.window->Unbind(wxEVT_PAINT, note);
      c.window->SetSize(was);
   }
}

TEST_F(CanvasTest, BackgroundOutsideTheViewIsNotDrawn)
{
   canvas->set_background_image(solid_picture(100, 100, *wxRED));
   // Shows first that the picture is drawn at all; otherwise the background colour found below
   // could just mean that it never appears.
   EXPECT_EQ(pixel(render(), {50, 50}), *wxRED);
   canvas->set_origin({500, 500});
   EXPECT_EQ(pixel(render(), {50, 50}), canvas->GetBackgroundColour());
}

TEST_F(CanvasTest, LinesShareAnAnchorPerKeyAndNeedTwoEnds)
{
   auto a = add_shape(canvas, {100, 100});
   auto b = add_shape(canvas, {200, 100});
   {
      // The lines are locals of this block, so leaving it destroys both and gives up their
      // anchors.
      LineBase first(canvas, a, b, 7, 7);
      // Moved off its first side on purpose: if the second line set the side anew, the check below
      // would notice.
      a->set_anchor_side(7, Side::down);
      LineBase second(canvas, a, b, 7, 8);
      EXPECT_EQ(a->get_anchor_side(7), Side::down);
      EXPECT_EQ(a->get_anchors().all().at(7).uses, 2);
      // The lines share key 7 on a but use keys 7 and 8 on b, hence two anchors there.
      EXPECT_EQ(b->get_anchors().all().size(), 2u);
   }
   EXPECT_EQ(a->get_anchor_side(7), -1);
   EXPECT_TRUE(b->get_anchors().all().empty());
   // An object whose constructor throws never runs its destructor, so nothing would later release
   // an anchor taken on a. The set must therefore be empty right after the failure.
   EXPECT_THROW(LineBase(canvas, a, Qel::SharedPtr<ShapeBase>(), 1, 1), Qel::SharedPtrException<ShapeBase>);
   EXPECT_TRUE(a->get_anchors().all().empty());
}

TEST_F(CanvasTest, EmptyLabelMeasuresNothing)
{
   ShapeBase shape(canvas);
   shape.set_label("");
   EXPECT_EQ(shape.get_width(), 0);
   EXPECT_EQ(shape.get_height(), 0);
   shape.set_label("node 12");
   // The second label shows that the zero size came from the empty text and not from a shape that
   // never measures itself.
   EXPECT_GT(shape.get_width(), 0);
   EXPECT_GT(shape.get_height(), 0);
}

TEST_F(CanvasTest, SelectingScrollsAShapeIntoView)
{
   auto far = add_shape(canvas, {2000, 1500});
   // With false the selection leaves the view alone, so the shape is still outside the client
   // area.
   canvas->select_shape(far, false);
   EXPECT_FALSE(wxRect(canvas->GetClientSize()).Contains(far->get_screen_rect()));
   // A null pointer clears the selection and puts the shape back to z = 0, so the next call
   // selects it afresh, this time with scrolling.
   canvas->select_shape_ptr(nullptr, false);
   EXPECT_EQ(far->get_z(), 0);
   canvas->select_shape_ptr(far.get_rep(), true);
   EXPECT_TRUE(wxRect(canvas->GetClientSize()).Contains(far->get_screen_rect()));
   wxPoint const centre = canvas->world_to_screen(far->get_position());
   EXPECT_NEAR(centre.x, width / 2, 2);
   EXPECT_NEAR(centre.y, height / 2, 2);
   canvas->remove_shape(far.get_rep());
   // Removing the selected shape must also drop the selection, or the canvas would go on holding a
   // shape that is no longer in its list.
   EXPECT_EQ(canvas->get_selected_shape().get_rep(), nullptr);
   EXPECT_TRUE(canvas->get_shapes().empty());
}

TEST_F(CanvasTest, SearchesFollowTheListAndTheLayers)
{
   auto a = add_shape(canvas, {100, 100});
   auto b = add_shape(canvas, {105, 100});
   auto c = add_shape(canvas, {-30, 400});
   // Both overlap at (100, 100) on the screen: the first in the list wins,
   // and selecting brings a shape to the front.
   EXPECT_EQ(canvas->shape_at(100, 100, false).get_rep(), a.get_rep());
   canvas->select_shape(b, false);
   EXPECT_EQ(canvas->shape_at(100, 100, false).get_rep(), b.get_rep());
   EXPECT_EQ(canvas->shape_at(300, 300, false).get_rep(), nullptr);
   // The area ends at x = -40 while the centre of c is at -30, so the match comes from overlapping
   // the shape's rectangle and not from holding its centre.
   EXPECT_EQ(canvas->first_shape_in({-50, 390, 10, 10}, false).get_rep(), c.get_rep());
   // The smallest y among the shapes is 100, yet the result is 0: a coordinate goes below zero for
   // a shape but does not rise above it.
   EXPECT_EQ(canvas->top_left_of_shapes(), (WorldPoint{-30, 0}));
   // The mask now leaves out the layer these shapes are on, so the same point finds nothing.
   canvas->set_layer_mask(2);
   EXPECT_EQ(canvas->shape_at(100, 100, false).get_rep(), nullptr);
}

TEST_F(CanvasTest, ToggleButtonShowsAndHidesThePanPad)
{
   wxWindow *up = canvas->FindWindow(CanvasBase::id_pan_up);
   canvas->show_pan_buttons(true);
   EXPECT_TRUE(up->IsShown());
   click(CanvasBase::id_pan_toggle);
   EXPECT_FALSE(canvas->are_pan_buttons_shown());
   EXPECT_FALSE(up->IsShown());
   // The count is 1 after one click; the direct call to show_pan_buttons above does not add to it.
   EXPECT_EQ(canvas->toggles, 1);
   click(CanvasBase::id_pan_toggle);
   EXPECT_TRUE(up->IsShown());
}
