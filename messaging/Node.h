#ifndef MESSAGING_NODE_H
#define MESSAGING_NODE_H

#include "messaging/InstanceValidator.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace Qel::Messaging
{
   class Message;
   class Router;

   // The owner of sessions on a router: it hears the messages of its sessions
   // and their end. Called on the GUI thread only.
   class Node: public InstanceValidator
   {
   public:
      ~Node() override = default;

      // The router has already forgotten the session.
      virtual void on_session_closed(
         Router *router, std::uint32_t session_no, std::uint32_t reason, StrAsc const &reason_text) = 0;

      // The read position is at the start of the body.
      virtual void on_message(Router *router, Message &message) = 0;
   };
}

#endif
