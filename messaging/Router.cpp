/*
 * Shares one connection among numbered sessions, each mapped to a node that the router does not
 * own. Incoming messages and the loss of the connection are first posted as events to the router
 * itself; receive() later hands them to on_message_received() or on_lost_connection(), which call
 * the nodes. Nodes may call back into the router or be destroyed during such a call, so routes are
 * removed before a node hears of a closed session, and node pointers are checked for validity
 * before use.
 */
#include "messaging/Router.h"

#include "messaging/Connection.h"
#include "messaging/MessageTypes.h"
#include "messaging/Node.h"

#include "core/Trace.h"

#include <exception>
#include <vector>

namespace Qel::Messaging
{
   namespace RouterHelpers
   {
      std::uint32_t const ev_message_received_type::event_id = Event::registerType("ev_message_received_type");
      std::uint32_t const ev_conn_closed::event_id = Event::registerType("RouterHelpers::ev_conn_closed");

      ev_message_received_type::ev_message_received_type(Router *router, SharedPtr<Message> const &message_):
         Event(event_id, router),
         message(message_)
      { }

      ev_conn_closed::ev_conn_closed(Router *router, bool heart_beat_failed_):
         Event(event_id, router),
         heart_beat_failed(heart_beat_failed_)
      { }
   }

   namespace
   {
      namespace types = MessageTypes;
      namespace reasons = CloseReasons;

      // An unlisted reason gives an empty string rather than null, so the result can be assigned
      // to a StrAsc as it is.
      char const *session_closed_text(std::uint32_t reason)
      {
         switch(reason)
         {
         case reasons::no_such_object:
            return "Specified object does not exist";
         case reasons::no_resources:
            return "Insufficient resources";
         case reasons::server_shut_down:
            return "The server object was deleted or shut down";
         default:
            return "";
         }
      }

      bool node_is_live(Node *node)
      { return InstanceValidator::is_valid_instance<Node>(node); }

      // Numbers wrap from 0xFFFFFFFF to 1, because open_session() returns 0 to mean that no
      // session was opened.
      std::uint32_t next_number(std::uint32_t number)
      { return number == 0xFFFFFFFF ? 1 : number + 1; }
   }

   Router::Router(Connection *connection_):
      connection(nullptr),
      last_session(0)
   {
      // With an invalid pointer the member stays null; sends are then dropped and open_session()
      // returns 0.
      if(InstanceValidator::is_valid_instance<Connection>(connection_))
      {
         connection = connection_;
         connection->set_router(this);
      }
   }

   Router::~Router()
   {
      // The nodes are told first, while the router and its connection can still be used from their
      // callbacks. The later clear() drops routes that such a callback may have added.
      on_lost_connection(false);
      if(connection_is_live())
         delete connection;
      connection = nullptr;
      routes.clear();
   }

   bool Router::connection_is_live() const
   { return InstanceValidator::is_valid_instance<Connection>(connection); }

   void Router::send(Message &message)
   {
      owner.check("Qel::Messaging::Router::send");
      if(connection_is_live())
         connection->send(message);
   }

   StrAsc Router::get_remote_address()
   {
      owner.check("Qel::Messaging::Router::get_remote_address");
      if(connection_is_live())
         return connection->get_remote_address();
      return StrAsc();
   }

   void Router::on_connection_message(Message &message)
   {
      owner.check("Qel::Messaging::Router::on_connection_message");
      try
      {
         // The event is handled after this call has returned, so it carries a Message object of
         // its own instead of a reference to the caller's. If posting fails, the message is
         // dropped.
         SharedPtr<Message> copy(new Message(message, true));
         (new RouterHelpers::ev_message_received_type(this, copy))->post();
      }
      catch(Event::BadPost &)
      { }
   }

   void Router::on_connection_closed(bool heart_beat_failed)
   {
      owner.check("Qel::Messaging::Router::on_connection_closed");
      try
      {
         (new RouterHelpers::ev_conn_closed(this, heart_beat_failed))->post();
      }
      catch(Event::BadPost &)
      { }
   }

   void Router::receive(SharedPtr<Event> &event)
   {
      owner.check("Qel::Messaging::Router::receive");
      auto const type = event->get_type();
      if(type == RouterHelpers::ev_message_received_type::event_id)
      {
         auto *received = static_cast<RouterHelpers::ev_message_received_type *>(event.get_rep());
         on_message_received(*received->message);
      }
      else if(type == RouterHelpers::ev_conn_closed::event_id)
         on_lost_connection(static_cast<RouterHelpers::ev_conn_closed *>(event.get_rep())->heart_beat_failed);
   }

   std::uint32_t Router::open_session(Node *node)
   {
      owner.check("Qel::Messaging::Router::open_session");
      // Numbers still in use are passed over: after 7, with 8 routed, the candidate is 9.
      // last_session changes only once both checks below have passed, so a refused call uses up no
      // number.
      std::uint32_t candidate = next_number(last_session);
      while(routes.count(candidate) != 0)
         candidate = next_number(candidate);
      if(!connection_is_live() || !node_is_live(node))
         return 0;
      last_session = candidate;
      SharedPtr<RouterHelpers::route_type> route(new RouterHelpers::route_type{node, candidate});
      // The test must come before the insertion, or the first session would never open the
      // connection. If open() throws, no route has been stored.
      if(routes.empty())
         connection->open();
      routes[candidate] = route;
      return candidate;
   }

   void Router::close_session(std::uint32_t session_no)
   {
      owner.check("Qel::Messaging::Router::close_session");
      auto const found = routes.find(session_no);
      if(found == routes.end())
         return;
      // The close message has to go out before the last session shuts the connection. A number
      // that is not routed returns above, so closing a session twice sends nothing the second
      // time.
      Message closing(session_no, types::session_close);
      send(closing);
      routes.erase(found);
      if(routes.empty() && connection_is_live())
         connection->close();
   }

   void Router::on_message_received(Message &message)
   {
      try
      {
         message.rewind();
         std::uint32_t const session_no = message.get_session_no();
         std::uint32_t const type = message.get_message_type();
         auto const found = routes.find(session_no);
         if(found == routes.end())
         {
            // Answering a rejection with another could keep two ends replying to each other
            // without end, and a close for a forgotten session leaves nothing to do.
            if(type == types::session_close || type == types::rejected)
               return;
            // The peer learns that we have no such session, with what it sent.
            Message rejection(session_no, types::rejected);
            // The code goes first because a router receiving a rejection reads it from the front
            // of the body.
            rejection.add_uint4(RejectCodes::no_such_session, true);
            rejection.add_uint4(message.length(), true);
            rejection.add_bytes(message.get_storage(), message.length(), false);
            send(rejection);
            return;
         }
         SharedPtr<RouterHelpers::route_type> const route = found->second;
         Node *node = route->node;
         if(type == types::session_close || type == types::session_closed)
         {
            std::uint32_t reason = reasons::none;
            StrAsc text;
            if(type == types::session_closed)
            {
               message.try_read_uint4(reason);
               text = session_closed_text(reason);
            }
            // Erased before the callback, so the node already finds the session unrouted: a
            // close_session() from inside the callback returns without sending, and changes to the
            // map cannot upset the iterator.
            routes.erase(found);
            if(node_is_live(node))
               node->on_session_closed(this, session_no, reason, text);
            return;
         }
         if(type == types::rejected)
         {
            std::uint32_t code = 0;
            message.try_read_uint4(code);
            // Only this code ends the session. A rejection with another code falls through and
            // reaches the node as an ordinary message.
            if(code == RejectCodes::no_such_session)
            {
               routes.erase(found);
               if(node_is_live(node))
                  node->on_session_closed(this, session_no, reasons::no_such_object, "Orphaned session");
               return;
            }
         }
         // Reading the rejection code above may have moved the read position, and the node expects
         // to start at the beginning.
         message.rewind();
         if(node_is_live(node))
            node->on_message(this, message);
         else
            routes.erase(session_no);
      }
      catch(std::exception &e)
      {
         trace("Exception thrown while handling a message: %s", e.what());
         // One failure ends every session still routed: an exception from reading the message or
         // from a node's handler is treated like a remote disconnect.
         on_lost_connection(false);
      }
   }

   void Router::on_lost_connection(bool heart_beat_failed)
   {
      // Callbacks may open or close sessions, which would invalidate an iteration over routes. The
      // list is therefore taken out and the map emptied first; a session opened by a callback goes
      // into the emptied map and is not reported as lost.
      std::vector<SharedPtr<RouterHelpers::route_type>> lost;
      lost.reserve(routes.size());
      for(auto const &entry: routes)
         lost.push_back(entry.second);
      routes.clear();
      std::uint32_t const reason = heart_beat_failed ? reasons::heartbeat_failed : reasons::remote_disconnect;
      char const *text = heart_beat_failed ? "heart beat failed" : "remote disconnect";
      for(auto const &route: lost)
      {
         // Checked right before each call, since the callback of an earlier node may have
         // destroyed this one.
         if(!node_is_live(route->node))
            continue;
         // every node hears of the loss, whatever an earlier one did
         try
         {
            route->node->on_session_closed(this, route->session, reason, text);
         }
         catch(std::exception &e)
         {
            trace("Exception thrown while closing a session: %s", e.what());
         }
      }
   }
}
