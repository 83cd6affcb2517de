#ifndef MESSAGING_ZVROUTER_ZVROUTERBASE_H
#define MESSAGING_ZVROUTER_ZVROUTERBASE_H

#include "messaging/ClientBase.h"
#include "messaging/Message.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>

namespace Ivra::ZvRouter
{
   // Base of the clients that work on one Zarvel router of the server: after
   // the logon (or the shared logon of another client) it opens a second
   // session on the same messaging router and has the server attach it to
   // the named Zarvel router; the router's requests travel on that session.
   // GUI thread only.
   class ZvRouterBase: public ClientBase
   {
   public:
      enum router_state_type : std::uint32_t
      {
         router_state_standby = 0,
         router_state_starting = 1,
         router_state_requested = 2,
         router_state_ready = 3
      };

      enum router_failure_type : std::uint32_t
      {
         router_failure_unknown = 0,
         router_failure_invalid_logon = 1,
         router_failure_session_failed = 2,
         router_failure_invalid_router = 3,
         router_failure_unsupported = 4,
         router_failure_security_blocked = 5
      };

      ZvRouterBase();
      ~ZvRouterBase() override;

      // The router's name; for servers of interface 1.3.4.7 or lower its
      // Zarvel address in decimal. exc_invalid_state unless idle.
      void set_router_name(Qel::StrUni const &name);
      Qel::StrUni const &get_router_name() const noexcept
      { return router_name; }
      std::uint32_t get_router_access_level() const noexcept
      { return router_access_level; }
      std::uint32_t get_router_session() const noexcept
      { return router_session; }
      std::uint32_t get_router_state() const noexcept
      { return router_state; }
      std::uint16_t get_router_address() const noexcept
      { return router_address; }

      void on_session_closed(
         Qel::Messaging::Router *router, std::uint32_t session_no, std::uint32_t reason,
         Qel::StrAsc const &reason_text) override;
      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;

      // Both starts: exc_invalid_state unless idle; std::invalid_argument
      // "Zarvel Router name not specified" without a router name. An
      // exception out of the base start leaves the router state starting
      // until finish.
      void start(ClientBase *other_client, bool re_logon = false) override;
      void start(Qel::SharedPtr<Qel::Messaging::Router> router) override;

      // Closes the router session, then the base's.
      void finish() override;

      // Opens the router session and asks for the attachment.
      void on_started() override;
      void on_failure(std::uint32_t failure) override;
      void on_session_failure() override;

      // The router session is attached.
      virtual void on_router_ready() = 0;
      virtual void on_router_failure(std::uint32_t failure) = 0;
      // The server told the router's address after the attachment.
      virtual void on_router_address(std::uint16_t)
      { }

   protected:
      // A message on the router session.
      Qel::Messaging::Message new_router_message(std::uint32_t type) const
      { return Qel::Messaging::Message(router_session, type); }

      // True while the base finishes the transaction itself, right after it
      // reported a refused or unexpected attachment: a derived client keeps
      // what it needs to deliver that failure.
      bool is_finishing_after_refusal() const noexcept
      { return finishing_after_refusal; }

   private:
      void check_start();
      void on_attach_reply(Qel::Messaging::Message &message);

      Qel::StrUni router_name;
      std::uint32_t router_access_level;
      std::uint32_t router_session;
      std::uint32_t router_state;
      std::uint16_t router_address;
      bool finishing_after_refusal;
   };
}

#endif
