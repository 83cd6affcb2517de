/*
 * Registers the event types used between a node and its dialogs and implements the two functions
 * that post them. Both functions catch std::exception and only trace it, so a caller cannot tell
 * from them whether the event was posted and simply carries on with its closing or logging.
 */
#include "zarvelgraph/app/NodeDialogEvents.h"

#include "zarvelgraph/app/FailureReport.h"

#include "messaging/EventReceiver.h"

namespace ZarvelGraph
{
   namespace NodeDialogEvents
   {
      // The ids are set by calls during static initialisation; a static initialiser in another
      // source file must not use them, as it may still read 0.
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
         catch(std::exception &e)
         {
            // the receiver has gone (or the dispatcher): nobody is left to tell
            trace_failure("a node dialog's event", e);
         }
      }
   }

   std::uint32_t const PingLogEvent::event_id = Qel::Event::registerType("PingLogEvent");

   // The event has string members of its own, so the caller's strings need not outlive the call.
   PingLogEvent::PingLogEvent(Qel::EventReceiver *receiver, Qel::StrAsc const &time_stamp_, Qel::StrAsc const &message_):
      Event(event_id, receiver), time_stamp(time_stamp_), message(message_)
   { }

   void PingLogEvent::post_to(Qel::EventReceiver *receiver, Qel::StrAsc const &time_stamp, Qel::StrAsc const &message)
   {
      try
      {
         (new PingLogEvent(receiver, time_stamp, message))->post();
      }
      catch(std::exception &e)
      {
         // without a ping dialog the line is in the main log alone
         trace_failure("a ping log line", e);
      }
   }
}
