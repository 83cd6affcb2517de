#include "zarvelgraph/app/NodeDialogEvents.h"

#include "messaging/EventReceiver.h"

namespace ZarvelGraph
{
   namespace NodeDialogEvents
   {
      std::uint32_t const setting_dialog_closed = Qel::Event::registerType("MyNode::event_setting_dialog_closed");
      std::uint32_t const ping_dialog_closed = Qel::Event::registerType("MyNode::event_ping_dialog_closed");
      std::uint32_t const search_dialog_closed = Qel::Event::registerType("MyNode::event_search_dialog_closed");
      std::uint32_t const pinging_finished = Qel::Event::registerType("MyNode::event_pinging_finished");

      void post(std::uint32_t type, Qel::EventReceiver *receiver)
      {
         try
         {
            (new Qel::Event(type, receiver))->post();
         }
         catch(std::exception &)
         { }
      }
   }

   std::uint32_t const PingLogEvent::event_id = Qel::Event::registerType("PingLogEvent");

   PingLogEvent::PingLogEvent(Qel::EventReceiver *receiver, Qel::StrAsc const &time_stamp_, Qel::StrAsc const &message_):
      Event(event_id, receiver), time_stamp(time_stamp_), message(message_)
   { }

   void PingLogEvent::post_to(Qel::EventReceiver *receiver, Qel::StrAsc const &time_stamp, Qel::StrAsc const &message)
   {
      try
      {
         (new PingLogEvent(receiver, time_stamp, message))->post();
      }
      catch(std::exception &)
      { }
   }
}
