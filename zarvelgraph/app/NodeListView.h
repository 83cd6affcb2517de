#ifndef ZARVELGRAPH_APP_NODELISTVIEW_H
#define ZARVELGRAPH_APP_NODELISTVIEW_H

#include "core/StrUni.h"

#include <cstdint>
#include <vector>

class wxEvtHandler;
class wxMenu;

namespace ZarvelGraph
{
   // One node of the graph as the node list shows it.
   struct NodeListEntry
   {
      std::uint16_t address = 0;
      // The node is the tracked router itself.
      bool is_router = false;
      // The node's server device record, when it has one.
      bool has_device = false;
      Qel::StrUni name;
      std::int32_t type = 0;
   };

   // What the node list needs of the graph view. The list keeps addresses
   // only and asks the view for the node each time, so a node that has left
   // the graph is never touched.
   class NodeListView
   {
   public:
      virtual ~NodeListView() = default;

      // The nodes among the view's shapes, in the view's order.
      virtual void list_nodes(std::vector<NodeListEntry> &nodes) = 0;
      // Makes the node at the address the context menu's node; false when
      // no node of the graph has that address.
      virtual bool set_menu_node(std::uint16_t address) = 0;
      // Fills a context menu for the menu node.
      virtual void add_node_menu_items(wxMenu &menu) = 0;
      // Selects the menu node in the view and brings it into sight.
      virtual void select_menu_node() = 0;
      // Where the list's menu commands go.
      virtual wxEvtHandler *get_command_handler() = 0;
   };
}

#endif
