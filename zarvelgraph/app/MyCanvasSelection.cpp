// The graph view's selection, the route between its two selected nodes, its
// drawing, panning and the view kept per network.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/ViewFrame.h"
#include "zarvelgraph/app/logic/ZoomSteps.h"
#include "zarvelgraph/canvas/MyLink.h"

#include "core/wx/OwxStringStream.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdlib>

// Keeps the selection in the network model as addresses and turns them back into shapes when
// asked, so a node that has left gives null. Mouse input runs beside the canvas's own handling: a
// left drag with no shape selected pans, and letting go of a dragged node locks it and schedules a
// layout. Panning ends in set_origin() and zooming in set_scale(), which also store the view under
// the chosen network's name. Drawing reads the model's metrics switch and the current scale to
// decide on cost labels.
MyNode *MyCanvas::get_selected_node()
{
   return node_at(model.get_selected());
}

MyNode *MyCanvas::get_previous_node()
{
   return node_at(model.get_previous());
}

void MyCanvas::on_node_clicked(MyNode *node)
{
   model.select(node->get_address());
}

void MyCanvas::set_selected_node(MyNode *node)
{
   if(node != nullptr)
      model.select(node->get_address());
   else
      model.clear_selection();
}

void MyCanvas::on_left_up_empty(int, int)
{
   model.clear_selection_if_any();
}

void MyCanvas::select_menu_node()
{
   if(MyNode *const node = get_menu_node(); node != nullptr)
   {
      // Two selections are kept: this one is the model's, while the call below selects the shape
      // on the canvas.
      set_selected_node(node);
      // found in the list, it may lie anywhere in a big network
      select_shape_ptr(node, true);
   }
}

void MyCanvas::clear_route()
{
   model.clear_route();
}

bool MyCanvas::find_route()
{
   return model.find_route();
}

void MyCanvas::draw_shapes(wxDC &dc)
{
   if(!Qel::EventReceiver::is_valid_instance(this))
      return;
   dc.SetFont(GetFont());
   // Two passes over the same list give the order; a single pass would draw a link over any node
   // that comes before it. A shape that is neither link nor node isn't drawn.
   for(auto const &shape: get_shapes())
   {
      if(dynamic_cast<MyLink *>(shape.get_rep()) != nullptr)
      {
         shape->draw(dc);
         // costs among nodes drawn as marks would hide the network's shape
         if(model.get_show_metrics() && get_scale() >= MyNode::smallest_box_scale)
            shape->draw_label(dc);
      }
   }
   for(auto const &shape: get_shapes())
   {
      if(dynamic_cast<MyNode *>(shape.get_rep()) != nullptr)
      {
         shape->draw(dc);
         shape->draw_label(dc);
      }
   }
}

void MyCanvas::on_mouse(wxMouseEvent &event)
{
   // Lets the event go on to the base class's handlers, which would otherwise not see it.
   event.Skip();
   if(event.LeftDown() && !HasCapture())
   {
      // With the mouse captured, the drag and the release still arrive when the pointer leaves the
      // window.
      CaptureMouse();
      last_mouse_x = event.GetX();
      last_mouse_y = event.GetY();
   }
   else if(HasCapture() && event.Dragging() && event.LeftIsDown() && get_selected_shape().get_rep() == nullptr)
   {
      double const scale = get_scale();
      Shapes::WorldPoint const origin = get_origin();
      // Pixels become world units by dividing by the scale: at 0.5, a drag from x 100 to 110 moves
      // the origin by -20, so the picture follows the pointer.
      set_origin({origin.x + (last_mouse_x - event.GetX()) / scale, origin.y + (last_mouse_y - event.GetY()) / scale});
      last_mouse_x = event.GetX();
      last_mouse_y = event.GetY();
      Refresh(true);
   }
   if(event.LeftUp())
   {
      auto const selected = get_selected_shape();
      if(selected.get_rep() != nullptr && get_drag_mode() == drag_outline)
      {
         if(auto *node = dynamic_cast<MyNode *>(selected.get_rep()); node != nullptr)
         {
            node->set_locked(true, true);
            schedule_layout();
         }
      }
      last_mouse_x = last_mouse_y = 0;
      // The capture may already be lost, and wxWidgets asserts on a release without one.
      if(HasCapture())
         ReleaseMouse();
   }
}

// wxWidgets asserts when a window that captures the mouse doesn't handle this event. Nothing needs
// undoing, as on_mouse() asks HasCapture() each time.
void MyCanvas::on_capture_lost(wxMouseCaptureLostEvent &)
{ }

bool MyCanvas::forward_mouse(wxMouseEvent &)
{
   return false;
}

void MyCanvas::set_scale(double scale)
{
   CanvasBase::set_scale(scale);
   auto const &config = ZarvelGraph::AppServices::get().config;
   wxString const network = get_selected_router();
   // Stores the scale the canvas now holds, not the argument. With no network chosen there is no
   // name to store it under.
   if(config.get_rep() != nullptr && !network.empty())
      config->set_scale_factor(get_scale(), make_StrAsc(network));
   frame->update_zoom_text();
}

void MyCanvas::on_wheel_zoom(wxMouseEvent &event)
{
   // the plain wheel is the canvas's, which leaves the view as it is
   int const delta = event.GetWheelDelta();
   // Testing delta here also keeps the division below from dividing by zero.
   if(!event.ControlDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || delta <= 0 ||
      event.GetWheelRotation() == 0)
   {
      event.Skip();
      return;
   }
   // a notch a step; a fine-grained wheel's part of one still makes one
   int const notches = std::max(1, std::abs(event.GetWheelRotation()) / delta);
   bool const in = event.GetWheelRotation() > 0;
   double scale = get_scale();
   // With a delta of 120, a rotation of 240 makes two steps and one of 30 still makes one; a
   // single event makes at most 16. The loop ends early when there is no further step.
   for(int i = 0; i < notches && i < 16; ++i)
   {
      auto const step = in ? ZarvelGraph::zoom_in_from(scale) : ZarvelGraph::zoom_out_from(scale);
      if(!step)
         break;
      scale = *step;
   }
   if(scale != get_scale())
      zoom_about(scale, {event.GetX(), event.GetY()});
}

void MyCanvas::set_origin(Shapes::WorldPoint const &origin)
{
   auto const &config = ZarvelGraph::AppServices::get().config;
   wxString const network = get_selected_router();
   // Runs on every step of a pan, so the stored origin keeps up with the drag; with no network
   // chosen the view still moves but nothing is stored.
   if(config.get_rep() != nullptr && !network.empty())
      config->set_origin(origin.x, origin.y, make_StrAsc(network));
   CanvasBase::set_origin(origin);
   update_background();
   Refresh(false);
}

void MyCanvas::unlock_all_positions()
{
   for(auto const &shape: get_shapes())
   {
      if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
         node->set_locked(false, true);
   }
   // Scheduled once, after the last node is unlocked.
   schedule_layout();
}
