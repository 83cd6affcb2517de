#ifndef ZARVELGRAPH_APP_NODEHOST_H
#define ZARVELGRAPH_APP_NODEHOST_H

#include "zarvelgraph/app/DialogNode.h"
#include "zarvelgraph/canvas/ShapeBase.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class MyNode;

namespace PanelTunewright2
{
   class HtmlPrinter;
}

namespace Shapes
{
   class CanvasBase;
}

namespace Ivra
{
   class ClientBase;
}

namespace ZarvelGraph
{
   // What a node shape needs of the graph view it lives on, and through it
   // of the main frame: the node knows nothing of those windows. GUI thread
   // only.
   class NodeHost
   {
   public:
      virtual ~NodeHost() = default;

      // The canvas the node is drawn on; also its dialogs' parent.
      virtual Shapes::CanvasBase *get_node_canvas() = 0;
      virtual void popup_node_menu(MyNode *node, wxPoint const &point) = 0;
      virtual void on_node_clicked(MyNode *node) = 0;
      virtual wxString get_selected_router() = 0;
      // The logged-on server client, whose session the node's clients
      // share; null while there is none.
      virtual Qel::SharedPtr<Ivra::ClientBase> get_logged_on_client() const = 0;
      // A line of the event log, stamped now or at the time; returns the
      // stamp.
      virtual Qel::StrAsc add_log_at(Qel::LgrDate const &time, wxString const &line) = 0;
      // The server's port devices from the latest network-map notification.
      virtual std::vector<Qel::StrUni> get_port_names() = 0;
      // The graph's nodes in the view's order.
      virtual std::vector<GraphNodeName> list_graph_nodes() = 0;
      virtual bool node_has_links(std::uint16_t address) = 0;
      // The node moved or was pinned.
      virtual void node_placed(std::uint16_t address, bool locked, Shapes::WorldPoint const &position) = 0;
      // What the settings panel prints through; null for none.
      virtual PanelTunewright2::HtmlPrinter *get_panel_printer() = 0;
   };
}

#endif
