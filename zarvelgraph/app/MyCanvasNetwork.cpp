// The graph view's half that draws the network model's nodes and links.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/ViewFrame.h"
#include "zarvelgraph/app/ViewStrings.h"
#include "zarvelgraph/canvas/MyLink.h"

#include "core/wx/OwxStringStream.h"

#include <vector>

using ViewStrings::text;

namespace
{
   // A fill with no case of its own comes out white, so a new NodeFill value needs a case here to
   // be told apart.
   wxColour fill_colour(ZarvelGraph::NodeFill fill)
   {
      switch(fill)
      {
      case ZarvelGraph::NodeFill::root:
         return *wxGREEN;
      case ZarvelGraph::NodeFill::selected:
         return *wxCYAN;
      default:
         return *wxWHITE;
      }
   }

   // The route wins over the link's kind: a static link on the route is cyan, not red. Both
   // branches set colour and width, so a link that leaves the route gets its plain look back.
   void show_link(Shapes::ShapeBase &shape, ZarvelGraph::NetworkLink const &link)
   {
      if(link.on_route)
      {
         shape.set_border_colour(*wxCYAN);
         shape.set_border_width(3);
      }
      else
      {
         shape.set_border_colour(link.is_static ? *wxRED : *wxBLACK);
         shape.set_border_width(1);
      }
   }
}

// The cast relies on node_shapes holding nothing but MyNode shapes, as on_node_added() puts them
// in. The caller gets a bare pointer and no share in the shape.
MyNode *MyCanvas::find_node(std::uint16_t address)
{
   auto const found = node_shapes.find(address);
   return found == node_shapes.end() ? nullptr : static_cast<MyNode *>(found->second.get_rep());
}

// Gives a handle where find_node() gives a bare pointer, for holders such as a link that keep the
// shape; the handle is empty for an unknown address.
MyCanvas::shape_handle MyCanvas::find_node_shape(std::uint16_t address)
{
   auto const found = node_shapes.find(address);
   return found == node_shapes.end() ? shape_handle() : found->second;
}

// Goes through the model first, because link_shapes is keyed by the link's id and not by its two
// ends.
MyLink *MyCanvas::find_link(std::uint16_t a, std::uint16_t b)
{
   ZarvelGraph::NetworkLink const *const link = model.find_link(a, b);
   if(link == nullptr)
      return nullptr;
   auto const found = link_shapes.find(link->id);
   return found == link_shapes.end() ? nullptr : static_cast<MyLink *>(found->second.get_rep());
}

// Tells every node's shape, not just the one at the address, since the ping dialog concerned may
// belong to another node.
void MyCanvas::announce_node(Qel::StrAsc const &label, std::uint16_t address, bool present)
{
   // copied: a node may leave while it is told
   std::vector<shape_handle> shapes;
   for(auto const &[node_address, shape]: node_shapes)
      shapes.push_back(shape);
   for(auto const &shape: shapes)
      static_cast<MyNode *>(shape.get_rep())->rename_in_ping_dialog(label, address, present);
}

void MyCanvas::remove_shape(Shapes::ShapeBase *shape)
{
   // A node is removed through the model, which owns the network; on_node_removed() then takes its
   // shape off the canvas. Other shapes go straight to the base class.
   if(auto *node = dynamic_cast<MyNode *>(shape); node != nullptr)
   {
      model.remove_node(node->get_address());
      return;
   }
   CanvasBase::remove_shape(shape);
}

void MyCanvas::drop_link(std::uint16_t a, std::uint16_t b)
{
   model.drop_link(a, b);
}

void MyCanvas::set_link_filter(std::int32_t mode, bool restart)
{
   // When the model answers false, nothing is restarted or logged, even if a restart was asked
   // for.
   if(!model.set_link_filter(mode))
      return;
   if(restart)
   {
      start_tracker();
      log(text(40) + text(mode == 1 ? 41 : mode == 0 ? 42 : 43));
   }
}

bool MyCanvas::node_has_links(std::uint16_t address)
{
   return model.has_links(address);
}

void MyCanvas::node_placed(std::uint16_t address, bool locked, Shapes::WorldPoint const &position)
{
   model.place_node(address, locked, position.x, position.y);
}

std::vector<ZarvelGraph::GraphNodeName> MyCanvas::list_graph_nodes()
{
   std::vector<ZarvelGraph::GraphNodeName> rtn;
   for(auto const &node: model.get_nodes())
   {
      // The name is the label on the shape, so a node without a shape is left out of the list.
      if(MyNode const *const shape = find_node(node.address()); shape != nullptr)
         rtn.push_back({make_StrAsc(shape->get_label()), node.address()});
   }
   return rtn;
}

void MyCanvas::on_node_added(ZarvelGraph::NetworkNode const &node)
{
   shape_handle shape(new MyNode(node.record, this));
   shape->set_label(make_wxString(node.label));
   shape->set_fill_colour(fill_colour(node.fill));
   static_cast<MyNode *>(shape.get_rep())->set_label_beside_mark(node.fill == ZarvelGraph::NodeFill::selected);
   shape->set_border_colour(*wxBLACK);
   // Links find their end shapes in this map, so a node must be entered before on_link_added()
   // comes for one of its links.
   node_shapes[node.address()] = shape;
   add_shape(shape);
}

void MyCanvas::on_node_changed(ZarvelGraph::NetworkNode const &node)
{
   MyNode *const shape = find_node(node.address());
   if(shape == nullptr)
      return;
   shape->set_record(node.record);
   shape->set_label(make_wxString(node.label));
   shape->set_fill_colour(fill_colour(node.fill));
   // Set on every change, not just on selection, so that a node losing the selection loses this as
   // well.
   shape->set_label_beside_mark(node.fill == ZarvelGraph::NodeFill::selected);
}

void MyCanvas::on_node_moved(ZarvelGraph::NetworkNode const &node)
{
   if(MyNode *const shape = find_node(node.address()); shape != nullptr)
      shape->set_position({node.x, node.y}, true);
}

void MyCanvas::on_node_removed(std::uint16_t address)
{
   auto const found = node_shapes.find(address);
   if(found == node_shapes.end())
      return;
   // An empty menu_node equals no address, so this is true only for the node the menu was opened
   // on.
   if(address == menu_node)
      menu_node = std::nullopt;
   // held until the canvas has let go of it
   shape_handle const shape = found->second;
   node_shapes.erase(found);
   // Calls the base class by name: the override in this class would send the node back to the
   // model.
   CanvasBase::remove_shape(shape.get_rep());
}

void MyCanvas::on_node_announced(Qel::StrAsc const &label, std::uint16_t address, bool present)
{
   announce_node(label, address, present);
}

void MyCanvas::on_link_added(ZarvelGraph::NetworkLink const &link)
{
   // Both ends are looked up now; an address with no node shape would hand the link an empty
   // handle.
   shape_handle shape(new MyLink(this, find_node_shape(link.a), find_node_shape(link.b), link.a, link.b, link.cost,
      link.is_static));
   show_link(*shape, link);
   link_shapes[link.id] = shape;
   add_shape(shape);
}

void MyCanvas::on_link_changed(ZarvelGraph::NetworkLink const &link)
{
   auto const found = link_shapes.find(link.id);
   if(found == link_shapes.end())
      return;
   auto *const shape = static_cast<MyLink *>(found->second.get_rep());
   // The same shape is updated in place. Its two ends aren't touched, so they stay as
   // on_link_added() set them.
   shape->set_cost(link.cost, link.is_static);
   shape->set_label(make_wxString(link.label));
   show_link(*shape, link);
}

void MyCanvas::on_link_removed(std::uint32_t id)
{
   auto const found = link_shapes.find(id);
   if(found == link_shapes.end())
      return;
   shape_handle const shape = found->second;
   // Taken out of the map first, so find_link() no longer returns the shape while the canvas
   // removes it; the handle above keeps it alive until then.
   link_shapes.erase(found);
   CanvasBase::remove_shape(shape.get_rep());
}

void MyCanvas::on_cleared()
{
   // Addresses can recur in the next network: a menu node 5 left over from this one would turn a
   // late command on the new node 5.
   menu_node = std::nullopt;
   node_shapes.clear();
   link_shapes.clear();
   clear_shapes();
}

void MyCanvas::on_selected(std::uint16_t address)
{
   // An address that has no shape reaches the list as null.
   if(frame != nullptr)
      frame->select_in_node_list(find_node(address));
}

void MyCanvas::on_log(Qel::StrAsc const &line)
{
   log(make_wxString(line));
}

void MyCanvas::on_repaint(bool erase)
{
   Refresh(erase);
}
