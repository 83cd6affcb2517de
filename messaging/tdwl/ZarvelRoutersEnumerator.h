#ifndef MESSAGING_TDWL_ZARVELROUTERSENUMERATOR_H
#define MESSAGING_TDWL_ZARVELROUTERSENUMERATOR_H

#include "messaging/ClientBase.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>

namespace Ivra::Tdwl
{
   class ZarvelRoutersEnumerator;

   // What the application hears of a routers enumeration, on the GUI thread.
   class ZarvelRoutersEnumeratorClient: public Qel::InstanceValidator
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_session_failed = 1,
         failure_invalid_logon = 2,
         failure_unsupported = 3,
         failure_server_security_blocked = 4
      };

      ~ZarvelRoutersEnumeratorClient() override = default;

      // With the router's name.
      virtual void on_router_added(ZarvelRoutersEnumerator *, Qel::StrUni const &)
      { }
      virtual void on_router_deleted(ZarvelRoutersEnumerator *, Qel::StrUni const &)
      { }
      // The initial list is complete.
      virtual void on_started(ZarvelRoutersEnumerator *)
      { }
      // The enumeration has been finished before this is called.
      virtual void on_failure(ZarvelRoutersEnumerator *enumerator, std::uint32_t failure) = 0;
   };

   // Lists the Zarvel routers the server knows, then reports routers added
   // and removed until it is finished. Servers above interface 1.3.4.7 name
   // routers by text; older ones by address, which becomes its decimal text.
   // Results reach the client through events posted to the enumerator
   // itself, never from inside message handling. GUI thread only.
   class ZarvelRoutersEnumerator: public ClientBase, public Qel::EventReceiver
   {
   public:
      enum enum_state_type : std::uint32_t
      {
         enum_state_standby = 0,
         enum_state_starting = 1,
         enum_state_enumerating = 2
      };

      ZarvelRoutersEnumerator();
      ~ZarvelRoutersEnumerator() override;

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // pointer" for a client that is not live. An exception out of the base
      // start leaves the enumerator starting, with its client, until finish.
      void start(ZarvelRoutersEnumeratorClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(ZarvelRoutersEnumeratorClient *client, ClientBase *other_client);

      void finish() override;

      std::uint32_t get_enum_state() const noexcept
      { return enum_state; }
      ZarvelRoutersEnumeratorClient *get_client() const noexcept
      { return client; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_started() override;
      void on_failure(std::uint32_t failure) override;
      void on_session_failure() override;

   private:
      // Started only with a client of its own.
      using ClientBase::start;

      void check_start(ZarvelRoutersEnumeratorClient *client);
      void on_router_list(Qel::Messaging::Message &message);
      void post_change(std::uint32_t change, Qel::StrUni const &name);
      void post_started();
      void post_failure(std::uint32_t failure);

      ZarvelRoutersEnumeratorClient *client;
      std::uint32_t enum_state;
   };
}

#endif
