#ifndef ZARVELGRAPH_APP_DIALOGNODE_H
#define ZARVELGRAPH_APP_DIALOGNODE_H

#include "core/LgrDate.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <vector>

class OneShot;

namespace Ivra
{
   class ClientBase;
}

namespace Qel
{
   class EventReceiver;
}

namespace ZarvelGraph
{
   // One node of the graph as the ping dialog lists it.
   struct GraphNodeName
   {
      Qel::StrAsc label; // UTF-8
      std::uint16_t address = 0;
   };

   // What the ping and neighbour-search dialogs need of the node shape that
   // owns them, and through it of the graph view, the main frame and the
   // application: the dialogs know nothing of those windows. GUI thread only.
   class DialogNode
   {
   public:
      virtual ~DialogNode() = default;

      // Where the dialogs post their closed events.
      virtual Qel::EventReceiver *get_dialog_receiver() = 0;

      // Count 4294967295 pings until stopped; false when a run is going on
      // or starting failed.
      virtual bool start_ping(std::uint32_t count, std::uint32_t packet_size, std::int32_t delay,
         bool keep_connection, std::uint16_t control_destination) = 0;
      virtual void stop_ping() = 0;

      // The graph's nodes in the view's shape order.
      virtual std::vector<GraphNodeName> list_graph_nodes() = 0;

      // The view's logged-on routers client, whose logon a search shares;
      // null while there is none.
      virtual Ivra::ClientBase *get_logged_on_client() = 0;
      // The server's port devices from the latest network-map notification.
      virtual std::vector<Qel::StrUni> get_port_names() = 0;
      // The application's timer service.
      virtual OneShot &get_one_shot() = 0;
      // A line of the main frame's event log.
      virtual void add_log_at(Qel::LgrDate const &time, Qel::StrAsc const &message) = 0;
   };
}

#endif
