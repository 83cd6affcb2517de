#ifndef MESSAGING_CLIENTBASE_H
#define MESSAGING_CLIENTBASE_H

#include "messaging/Node.h"
#include "messaging/Router.h"

#include "core/SecureString.h"
#include "core/SharedPtr.h"
#include "core/StrUni.h"
#include "core/VersionNumber.h"
#include "platform/ThreadOwner.h"

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>

class OneShot;

namespace Ivra
{
   // Base of every client transaction with the Tidewell server: one session
   // on a router, logged on with the plain or the challenge logon by the
   // server's interface version, or sharing the logon of another client's
   // session. Derived clients handle their own messages and pass the rest to
   // on_message here. Used on the GUI thread only: its starts, its logon
   // settings and its sends throw std::logic_error on another thread.
   class ClientBase: public Qel::Messaging::Node
   {
   public:
      class exc_invalid_state: public std::exception
      {
      public:
         exc_invalid_state();
         char const *what() const noexcept override
         { return "Invalid state for attempted operation"; }
      };

      enum client_failure_type : std::uint32_t
      {
         client_failure_unknown = 0,
         client_failure_invalid_logon = 1,
         client_failure_session_failed = 2,
         client_failure_unsupported = 3,
         client_failure_security_blocked = 4
      };

      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_delegate_attach = 1,
         state_delegate_ready = 2
      };

      // A logon the server leaves unanswered this long fails as a lost
      // session, so that a server gone quiet cannot hold a client for ever;
      // so does a request sent with send_request.
      static std::uint32_t constexpr logon_timeout = 30000;

      ClientBase();
      ~ClientBase() override;

      // For tests: the time-out of logons and requests from now on, and the timer
      // service they run on (null: one the clients share, made with the first
      // logon and ended with the last client that logged on).
      static void set_logon_timeout(std::uint32_t milliseconds);
      static void set_logon_timer(Qel::SharedPtr<OneShot> timer);

      // exc_invalid_state unless idle.
      void set_logon_name(Qel::StrUni const &name);
      void set_logon_password(Qel::StrUni const &password);
      void set_application_name(Qel::StrUni const &name);

      Qel::StrUni const &get_logon_name() const noexcept
      { return logon_name; }
      Qel::StrUni const &get_logon_password() const noexcept
      { return logon_password.get(); }
      Qel::StrUni const &get_application_name() const noexcept
      { return application_name; }
      std::uint32_t get_access_level() const noexcept
      { return access_level; }
      Qel::SharedPtr<Qel::Messaging::Router> const &get_router() const noexcept
      { return router; }
      std::uint32_t get_session() const noexcept
      { return session; }
      std::uint32_t get_state() const noexcept
      { return state; }
      std::uint32_t get_last_transaction() const noexcept
      { return last_transaction; }
      VersionNumber const &get_interface_version() const noexcept
      { return interface_version; }
      Qel::StrUni const &get_server_name() const noexcept
      { return server_name; }

      void on_session_closed(
         Qel::Messaging::Router *router, std::uint32_t session_no, std::uint32_t reason,
         Qel::StrAsc const &reason_text) override;
      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;

      // Shares the other client's logged-on session through a new session
      // (message 127); with re_logon and a logon of its own, logs on again.
      // exc_invalid_state unless idle; std::invalid_argument "Invalid
      // other_client parameter" unless the other is a live, started client;
      // "Invalid router" when the other's session is gone, sending nothing.
      virtual void start(ClientBase *other_client, bool re_logon = false);

      // Opens the router's first session and logs on. exc_invalid_state
      // unless idle; std::invalid_argument "Invalid router" for a null
      // router, one that has sessions already or one without a connection.
      // The connection's exceptions pass through, leaving the client logging
      // on: finish before starting it again.
      virtual void start(Qel::SharedPtr<Qel::Messaging::Router> router);

      // No client asks for anything but the standard logon.
      virtual bool uses_own_logon() const
      { return false; }

      // Closes the session and lets the router go.
      virtual void finish();

      // The session is ready.
      virtual void on_started() = 0;
      virtual void on_failure(std::uint32_t failure) = 0;
      // The session was closed after the start.
      virtual void on_session_failure();

      // The localised text of a failure code.
      static void format_failure(std::ostream &out, std::uint32_t failure);

   protected:
      // The number of the next request.
      std::uint32_t next_transaction() noexcept
      { return ++last_transaction; }

      // A message on this client's session.
      Qel::Messaging::Message new_message(std::uint32_t type) const
      { return Qel::Messaging::Message(session, type); }

      void send_message(Qel::Messaging::Message &message);
      // Sends a request the server must answer: with no answer_heard within
      // the time-out, the client ends as its session had been lost
      // (on_request_unanswered).
      void send_request(Qel::Messaging::Message &message);
      // The server answered; the request's time-out stops.
      void answer_heard();
      // Closes the session and tells on_session_failure.
      virtual void on_request_unanswered();

   private:
      void send_logon();
      void on_interface_reply(Qel::Messaging::Message &message);
      void on_challenge(Qel::Messaging::Message &message);
      void on_logon_reply(Qel::Messaging::Message &message);
      void on_rejection(Qel::Messaging::Message &message);
      void refuse_logon();
      void arm_logon_timer();
      // The logon's answer, a refusal, the session's end or a finish came.
      void logon_answered();
      void on_logon_timeout();
      void on_answer_timeout();

      class LogonTimer;
      std::unique_ptr<LogonTimer> logon_timer;
      std::unique_ptr<LogonTimer> answer_timer;

      Qel::StrUni logon_name;
      Qel::SecureString logon_password;
      Qel::StrUni application_name;
      std::uint32_t access_level;
      Qel::SharedPtr<Qel::Messaging::Router> router;
      std::uint32_t session;
      std::uint32_t last_transaction;
      std::uint32_t state;
      VersionNumber interface_version;
      Qel::StrUni server_name;
      platform::ThreadOwner const owner;
   };
}

#endif
