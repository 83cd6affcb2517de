#ifndef ZARVELGRAPH_APP_NODEDIALOGEVENTS_H
#define ZARVELGRAPH_APP_NODEDIALOGEVENTS_H

#include "messaging/Event.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace ZarvelGraph
{
   // The events between a node shape and its dialogs. The dialogs post the
   // closed events to their node, which then destroys them; the node posts
   // the end of a ping run and its log lines to the ping dialog.
   namespace NodeDialogEvents
   {
      extern std::uint32_t const setting_dialog_closed; // "MyNode::event_setting_dialog_closed"
      extern std::uint32_t const ping_dialog_closed;    // "MyNode::event_ping_dialog_closed"
      extern std::uint32_t const search_dialog_closed;  // "MyNode::event_search_dialog_closed"
      extern std::uint32_t const pinging_finished;      // "MyNode::event_pinging_finished"

      // Posts a plain event of the type; a receiver that is gone, or no
      // dispatcher, is ignored.
      void post(std::uint32_t type, Qel::EventReceiver *receiver);
   }

   // One ping log line for a ping dialog.
   class PingLogEvent: public Qel::Event
   {
   public:
      static std::uint32_t const event_id;

      PingLogEvent(Qel::EventReceiver *receiver, Qel::StrAsc const &time_stamp_, Qel::StrAsc const &message_);

      // Posts one; a dialog that is gone, or no dialog, is ignored.
      static void post_to(Qel::EventReceiver *receiver, Qel::StrAsc const &time_stamp, Qel::StrAsc const &message);

      Qel::StrAsc const time_stamp;
      Qel::StrAsc const message; // UTF-8
   };
}

#endif
