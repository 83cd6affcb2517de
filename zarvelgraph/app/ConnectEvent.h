#ifndef ZARVELGRAPH_APP_CONNECTEVENT_H
#define ZARVELGRAPH_APP_CONNECTEVENT_H

#include "messaging/ClientBase.h"
#include "messaging/Event.h"

#include "core/SharedPtr.h"

#include <cstdint>

// Hands a connection to the graph view: a client that is logged on already,
// whose session the view clones, or none, and the view connects from the
// login store.
class ConnectEvent: public Qel::Event
{
public:
   static std::uint32_t const event_id;

   ConnectEvent(Qel::EventReceiver *view, Qel::SharedPtr<Ivra::ClientBase> client);

   // Posts one; false when the view is gone (the event is then deleted).
   static bool post_to(Qel::EventReceiver *view, Qel::SharedPtr<Ivra::ClientBase> client);

   Qel::SharedPtr<Ivra::ClientBase> const client;
};

#endif
