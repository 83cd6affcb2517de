#ifndef ZARVELGRAPH_APP_CONNECTEVENT_H
#define ZARVELGRAPH_APP_CONNECTEVENT_H

#include "messaging/ClientBase.h"
#include "messaging/Event.h"

#include "core/SharedPtr.h"

namespace ZarvelGraph
{
   // Hands the graph view a connection: a client that is already logged on,
   // or null to connect again from the login store.
   class ConnectEvent: public Qel::Event
   {
   public:
      static std::uint32_t const event_id;

      ConnectEvent(Qel::EventReceiver *receiver, Qel::SharedPtr<Ivra::ClientBase> client_);
      ~ConnectEvent() override;

      Qel::SharedPtr<Ivra::ClientBase> client;
   };
}

#endif
