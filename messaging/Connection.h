#ifndef MESSAGING_CONNECTION_H
#define MESSAGING_CONNECTION_H

#include "messaging/OneShot.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace Qel::Messaging
{
   class Message;
   class Router;

   // The transport under the messaging router. Every connection sends a
   // heartbeat (session 0, type 1) after 60 s in which it has sent nothing;
   // all connections share one timer service and one lock for it. Made, used
   // and destroyed on the GUI thread.
   class Connection: public OneShotClient
   {
   public:
      static std::uint32_t constexpr heartbeat_interval = 60000;

      Connection();
      ~Connection() override;

      void onOneShotFired(std::uint32_t timer_id) override;
      virtual void open() {}
      virtual void close() {}
      virtual void send(Message &message) = 0;
      virtual StrAsc get_remote_address() { return StrAsc(); }

      // Restarts the heartbeat's 60 s; called after every write attempt.
      void reset_heartbeat();

      Router *get_router() const noexcept { return router; }
      void set_router(Router *router_) noexcept { router = router_; }

   protected:
      Router *router;
      std::uint32_t heartbeat_id;
   };
}

#endif
