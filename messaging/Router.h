#ifndef MESSAGING_ROUTER_H
#define MESSAGING_ROUTER_H

#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/Message.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "platform/ThreadOwner.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace Qel::Messaging
{
   class Connection;
   class Node;
   class Router;

   namespace RouterHelpers
   {
      struct route_type
      {
         Node *node;
         std::uint32_t session;
      };

      // A received message, carried from the socket's notification to the
      // router's own delivery.
      class ev_message_received_type: public Event
      {
      public:
         static std::uint32_t const event_id;
         ev_message_received_type(Router *router, SharedPtr<Message> const &message);
         SharedPtr<Message> message;
      };

      class ev_conn_closed: public Event
      {
      public:
         static std::uint32_t const event_id;
         ev_conn_closed(Router *router, bool heart_beat_failed);
         bool const heart_beat_failed;
      };
   }

   // Numbered sessions of nodes over one connection, which the router owns.
   // The connection opens with the first session and closes with the last;
   // received messages and the loss of the connection reach the nodes through
   // the router's own events, never inside the socket's notification. Made,
   // used and destroyed on the GUI thread: the operations below throw
   // std::logic_error when called from another.
   class Router: public EventReceiver
   {
   public:
      // Takes the connection when it is a live one.
      explicit Router(Connection *connection);
      ~Router() override;
      Router(Router const &) = delete;
      Router &operator=(Router const &) = delete;

      void receive(SharedPtr<Event> &event) override;

      // Dropped without a live connection.
      virtual void send(Message &message);

      // Called by the connection.
      virtual void on_connection_message(Message &message);
      virtual void on_connection_closed(bool heart_beat_failed);

      // The new session's number, 0 without a live connection or for a node
      // that is not live. Opening the first session opens the connection;
      // its exceptions reach the caller.
      virtual std::uint32_t open_session(Node *node);

      // Sends the close (session_close) of a routed session and forgets it; closes
      // the connection with the last one.
      virtual void close_session(std::uint32_t session_no);

      StrAsc get_remote_address();

      std::size_t session_count() const noexcept
      { return routes.size(); }
      bool is_routed(std::uint32_t session_no) const
      { return routes.count(session_no) != 0; }
      Connection *get_connection() const noexcept
      { return connection; }

   protected:
      using routes_type = std::map<std::uint32_t, SharedPtr<RouterHelpers::route_type>>;

      bool connection_is_live() const;
      void on_message_received(Message &message);
      void on_lost_connection(bool heart_beat_failed);

      routes_type routes;
      Connection *connection;
      std::uint32_t last_session;
      platform::ThreadOwner const owner;
   };
}

#endif
