/*
 * Carries a client to a view as a posted event. post_to() first checks that the receiver still
 * exists, and turns a post refused after that into false as well.
 */
#include "zarvelgraph/app/ConnectEvent.h"

#include "messaging/EventReceiver.h"

std::uint32_t const ConnectEvent::event_id = Qel::Event::registerType("ConnectEvent");

ConnectEvent::ConnectEvent(Qel::EventReceiver *view, Qel::SharedPtr<Ivra::ClientBase> client_):
   Event(event_id, view),
   client(client_)
{ }

bool ConnectEvent::post_to(Qel::EventReceiver *view, Qel::SharedPtr<Ivra::ClientBase> client)
{
   if(!Qel::EventReceiver::is_valid_instance(view))
      return false;
   try
   {
      (new ConnectEvent(view, client))->post();
      return true;
   }
   catch(Qel::Event::BadPost &)
   {
      return false;
   }
}
