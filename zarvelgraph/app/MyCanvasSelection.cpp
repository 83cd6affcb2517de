// The graph view's selection, the route between its two selected nodes, its
// drawing, panning and the view kept per network.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/MyFrame.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/ViewStrings.h"
#include "zarvelgraph/app/logic/RouteSearch.h"
#include "zarvelgraph/canvas/MyLink.h"

#include "core/wx/OwxStringStream.h"

#include <wx/dc.h>

using ViewStrings::text;

namespace
{
   wxString number(std::uint64_t value)
   { return wxString::Format("%llu", static_cast<unsigned long long>(value)); }
}

MyNode *MyCanvas::get_selected_node()
{
   return node_at(selected_node);
}

MyNode *MyCanvas::get_previous_node()
{
   return node_at(previous_node);
}

void MyCanvas::set_normal_colour(MyNode *node)
{
   if(node != nullptr)
      node->set_fill_colour(node->get_record().is_tracked_router ? *wxGREEN : *wxWHITE);
}

void MyCanvas::on_node_clicked(MyNode *node)
{
   select_and_route(node);
}

void MyCanvas::select_and_route(MyNode *node)
{
   if(node->get_address() == selected_node)
      return;
   set_normal_colour(get_previous_node());
   previous_node = selected_node;
   selected_node = node->get_address();
   if(frame != nullptr)
      frame->select_in_node_list(node);
   node->set_fill_colour(*wxCYAN);
   show_route();
}

void MyCanvas::show_route()
{
   clear_route();
   route_shown = false;
   route_shown = find_route();
   Refresh(true);
}

void MyCanvas::set_selected_node(MyNode *node)
{
   if(node != nullptr)
   {
      select_and_route(node);
      return;
   }
   set_normal_colour(get_selected_node());
   set_normal_colour(get_previous_node());
   selected_node = previous_node = std::nullopt;
   show_route();
}

void MyCanvas::on_left_up_empty(int, int)
{
   if(!selected_node && !previous_node)
      return;
   set_normal_colour(get_selected_node());
   set_normal_colour(get_previous_node());
   selected_node = previous_node = std::nullopt;
   show_route();
}

void MyCanvas::select_menu_node()
{
   if(MyNode *const node = get_menu_node(); node != nullptr)
      set_selected_node(node);
}

void MyCanvas::clear_route()
{
   for(auto const &shape: get_shapes())
   {
      if(auto *link = dynamic_cast<MyLink *>(shape.get_rep()); link != nullptr)
      {
         link->set_border_colour(link->get_static() ? *wxRED : *wxBLACK);
         link->set_border_width(1);
      }
   }
}

bool MyCanvas::find_route()
{
   MyNode *const start = get_previous_node();
   MyNode *const target = get_selected_node();
   if(start == nullptr || target == nullptr || route_shown)
      return true;
   std::vector<ZarvelGraph::RouteNode> nodes;
   std::vector<ZarvelGraph::RouteLink> links;
   std::vector<MyLink *> link_shapes;
   for(auto const &shape: get_shapes())
   {
      if(auto const *node = dynamic_cast<MyNode const *>(shape.get_rep()); node != nullptr)
         nodes.push_back({node->get_address(), node->get_record().is_router});
      else if(auto *link = dynamic_cast<MyLink *>(shape.get_rep()); link != nullptr)
      {
         links.push_back({link->get_address_a(), link->get_address_b(), link->get_cost()});
         link_shapes.push_back(link);
      }
   }
   auto const route =
      ZarvelGraph::find_least_cost_route(nodes, links, start->get_address(), target->get_address());
   clear_route();
   if(!route.reached)
      return false;
   for(std::size_t index: route.links)
   {
      link_shapes[index]->set_border_colour(*wxCYAN);
      link_shapes[index]->set_border_width(3);
   }
   log(text(28) + number(start->get_address()) + text(15) + number(target->get_address()) + ") = " +
      number(route.total) + text(24));
   if(!route.complete)
      clear_route();
   return route.complete;
}

void MyCanvas::draw_shapes(wxDC &dc)
{
   if(!Qel::EventReceiver::is_valid_instance(this))
      return;
   dc.SetFont(GetFont());
   for(auto const &shape: get_shapes())
   {
      if(dynamic_cast<MyLink *>(shape.get_rep()) != nullptr)
      {
         shape->draw(dc);
         if(show_metrics)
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
   event.Skip();
   if(event.LeftDown() && !HasCapture())
   {
      CaptureMouse();
      last_mouse_x = event.GetX();
      last_mouse_y = event.GetY();
   }
   else if(HasCapture() && event.Dragging() && event.LeftIsDown() && get_selected_shape().get_rep() == nullptr)
   {
      double const scale = get_scale();
      Shapes::WorldPoint const origin = get_origin();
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
      if(HasCapture())
         ReleaseMouse();
   }
}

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
   if(config.get_rep() != nullptr && !network.empty())
      config->set_scale_factor(get_scale(), make_StrAsc(network));
   frame->update_zoom_text();
}

void MyCanvas::set_origin(Shapes::WorldPoint const &origin)
{
   auto const &config = ZarvelGraph::AppServices::get().config;
   wxString const network = get_selected_router();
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
   schedule_layout();
}
