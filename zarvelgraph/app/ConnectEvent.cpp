#include "zarvelgraph/app/ConnectEvent.h"

namespace ZarvelGraph
{
   std::uint32_t const ConnectEvent::event_id = Qel::Event::registerType("ConnectEvent");

   ConnectEvent::ConnectEvent(Qel::EventReceiver *receiver, Qel::SharedPtr<Ivra::ClientBase> client_):
      Event(event_id, receiver),
      client(client_)
   { }

   ConnectEvent::~ConnectEvent() = default;
}
