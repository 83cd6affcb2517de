// The graph view's half that turns the tracker's reports into shapes.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/MyFrame.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/ViewStrings.h"
#include "zarvelgraph/canvas/MyLink.h"

#include "core/wx/OwxStringStream.h"

#include <algorithm>
#include <string>
#include <vector>

using ViewStrings::text;

namespace
{
   wxString number(std::uint64_t value)
   { return wxString::Format("%llu", static_cast<unsigned long long>(value)); }

   wxString kind_of(MyCanvas::node_type const &node)
   { return text(node.is_router ? 19 : 20); }

   // lo(kind) to hi(kind), the lower address first
   wxString ends_text(MyCanvas::node_type const &a, MyCanvas::node_type const &b)
   {
      MyCanvas::node_type const &lo = a.address <= b.address ? a : b;
      MyCanvas::node_type const &hi = a.address <= b.address ? b : a;
      return number(lo.address) + "(" + kind_of(lo) + text(15) + number(hi.address) + "(" + kind_of(hi);
   }

   wxString plain_ends(std::uint16_t a, std::uint16_t b)
   { return number(std::min(a, b)) + text(15) + number(std::max(a, b)); }

   wxString node_label(MyCanvas::node_type const &node)
   {
      Qel::StrAsc label(" [");
      label += std::to_string(node.address).c_str();
      label += "] ";
      if(node.device.get_rep() != nullptr)
      {
         label += node.device->get_name().to_utf8();
         label += " ";
      }
      return make_wxString(label);
   }
}

MyNode *MyCanvas::find_node(std::uint16_t address)
{
   for(auto const &shape: get_shapes())
   {
      if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr && node->get_address() == address)
         return node;
   }
   return nullptr;
}

MyCanvas::shape_handle MyCanvas::find_node_shape(std::uint16_t address)
{
   for(auto const &shape: get_shapes())
   {
      if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr && node->get_address() == address)
         return shape;
   }
   return shape_handle();
}

MyLink *MyCanvas::find_link(std::uint16_t a, std::uint16_t b)
{
   for(auto const &shape: get_shapes())
   {
      auto *link = dynamic_cast<MyLink *>(shape.get_rep());
      if(link != nullptr &&
         ((link->get_address_a() == a && link->get_address_b() == b) ||
          (link->get_address_a() == b && link->get_address_b() == a)))
         return link;
   }
   return nullptr;
}

void MyCanvas::announce_node(Qel::StrAsc const &label, std::uint16_t address, bool present)
{
   // copied: a node may leave while it is told
   std::vector<shape_handle> const shapes = get_shapes();
   for(auto const &shape: shapes)
   {
      if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
         node->rename_in_ping_dialog(label, address, present);
   }
}

bool MyCanvas::filtered_out(bool is_static) const
{
   return (is_static && link_filter == 0) || (!is_static && link_filter == 1);
}

void MyCanvas::selection_fix_up(MyNode *node)
{
   if(node->get_address() == selected_node)
   {
      clear_route();
      selected_node = previous_node;
      previous_node = std::nullopt;
   }
   else if(node->get_address() == previous_node)
   {
      clear_route();
      previous_node = std::nullopt;
   }
}

void MyCanvas::remove_orphan(std::uint16_t address)
{
   MyNode *const node = find_node(address);
   if(node == nullptr || node->get_record().is_tracked_router || !node->get_anchors().all().empty())
      return;
   selection_fix_up(node);
   announce_node(Qel::StrAsc(), address, false);
   remove_shape(node);
}

void MyCanvas::remove_shape(Shapes::ShapeBase *shape)
{
   if(auto *node = dynamic_cast<MyNode *>(shape); node != nullptr && !node->can_remove())
   {
      if(sweep_timer == 0)
         sweep_timer = timers().arm(this, sweep_ms);
      return;
   }
   if(auto *node = dynamic_cast<MyNode *>(shape); node != nullptr)
   {
      // also for the sweep, which removes nodes its callers never fixed up
      selection_fix_up(node);
      if(node->get_address() == menu_node)
         menu_node = std::nullopt;
   }
   CanvasBase::remove_shape(shape);
}

void MyCanvas::sweep()
{
   std::vector<shape_handle> const shapes = get_shapes();
   for(auto const &shape: shapes)
   {
      if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr && node->can_remove())
      {
         remove_shape(node);
         break;
      }
   }
   if(sweep_timer == 0)
      sweep_timer = timers().arm(this, sweep_ms);
}

void MyCanvas::on_started(NetworkTracker *)
{
   tracker_started = true;
   layout_wanted = true;
   schedule_layout();
}

void MyCanvas::on_node_added(NetworkTracker *, node_type const &node)
{
   if(!node.is_tracked_router)
      return;
   shape_handle shape(new MyNode(node, this));
   wxString const label = " [" + number(node.address) + "]  ";
   shape->set_label(label);
   shape->set_fill_colour(*wxGREEN);
   shape->set_border_colour(*wxBLACK);
   add_shape(shape);
   announce_node(make_StrAsc(label), node.address, true);
}

void MyCanvas::on_node_deleted(NetworkTracker *, node_type const &node)
{
   if(!node.is_tracked_router)
      return;
   std::vector<shape_handle> const shapes = get_shapes();
   for(auto const &shape: shapes)
   {
      auto *link = dynamic_cast<MyLink *>(shape.get_rep());
      if(link != nullptr && (link->get_address_a() == node.address || link->get_address_b() == node.address))
      {
         wxString const line = text(14) + plain_ends(link->get_address_a(), link->get_address_b());
         remove_shape(link);
         log(line);
      }
   }
   if(MyNode *const shape = find_node(node.address); shape != nullptr)
   {
      selection_fix_up(shape);
      announce_node(Qel::StrAsc(), node.address, false);
      remove_shape(shape);
   }
   route_shown = false;
   schedule_layout();
   Refresh(true);
}

void MyCanvas::on_node_changed(NetworkTracker *, node_type const &node)
{
   MyNode *const shape = find_node(node.address);
   if(shape == nullptr)
      return;
   shape->set_record(node);
   Qel::StrAsc const label = shape->get_node_label();
   shape->set_label(make_wxString(label));
   announce_node(label, node.address, true);
   schedule_layout();
}

void MyCanvas::add_link(node_type const &a, node_type const &b, std::uint32_t cost, bool is_static)
{
   log(text(is_static ? 16 : 17) + text(18) + ends_text(a, b) + text(21) + number(cost) + text(24));
   for(node_type const *end: {&a, &b})
   {
      if(find_node(end->address) != nullptr)
         continue;
      shape_handle shape(new MyNode(*end, this));
      shape->set_fill_colour(*wxWHITE);
      shape->set_border_colour(*wxBLACK);
      add_shape(shape);
      wxString const label = node_label(*end);
      shape->set_label(label);
      announce_node(make_StrAsc(label), end->address, true);
   }
   shape_handle link(new MyLink(this, find_node_shape(a.address), find_node_shape(b.address), a.address, b.address,
      cost, is_static));
   link->set_border_colour(is_static ? *wxRED : *wxBLACK);
   link->set_border_width(1);
   add_shape(link);
}

void MyCanvas::on_link_added(NetworkTracker *, node_type const &a, node_type const &b, std::uint32_t cost, bool is_static)
{
   if(filtered_out(is_static))
      return;
   add_link(a, b, cost, is_static);
   route_shown = false;
   schedule_layout();
   Refresh(true);
}

void MyCanvas::remove_link_of(std::uint16_t a, std::uint16_t b, bool filtered)
{
   MyLink *const link = find_link(a, b);
   bool const removed = link != nullptr;
   if(removed)
      remove_shape(link);
   remove_orphan(a);
   remove_orphan(b);
   route_shown = false;
   schedule_layout();
   Refresh(true);
   if(removed)
      log(text(filtered ? 25 : 14) + plain_ends(a, b));
}

void MyCanvas::on_link_deleted(NetworkTracker *, node_type const &a, node_type const &b)
{
   remove_link_of(a.address, b.address, false);
}

void MyCanvas::drop_link(std::uint16_t a, std::uint16_t b)
{
   remove_link_of(a, b, true);
}

void MyCanvas::on_link_changed(
   NetworkTracker *, node_type const &a, node_type const &b, std::uint32_t cost, bool is_static)
{
   if(filtered_out(is_static))
   {
      drop_link(a.address, b.address);
      return;
   }
   wxString line = text(23) + ends_text(a, b) + text(22);
   for(node_type const *end: {&a, &b})
   {
      if(MyNode *const node = find_node(end->address); node != nullptr)
      {
         auto record = node->get_record();
         record.is_router = end->is_router;
         node->set_record(record);
      }
   }
   if(MyLink *const link = find_link(a.address, b.address); link == nullptr)
   {
      add_link(a, b, cost, is_static);
      schedule_layout();
      line += number(cost) + " msec";
   }
   else
   {
      line += number(link->get_cost()) + " to " + number(cost) + " msec";
      link->set_cost(cost, is_static);
      // the label shows the cost as the layout wrote it
      if(show_metrics)
         link->set_label(wxString::Format("%u", static_cast<unsigned>(cost)));
      link->set_border_colour(is_static ? *wxRED : *wxBLACK);
      link->set_border_width(1);
   }
   log(line);
   route_shown = false;
   route_shown = find_route();
   Refresh(true);
}

void MyCanvas::set_link_filter(std::int32_t mode, bool restart)
{
   if(mode == link_filter)
      return;
   link_filter = mode;
   if(restart)
   {
      start_tracker();
      log(text(40) + text(mode == 1 ? 41 : mode == 0 ? 42 : 43));
   }
}
