#ifndef MESSAGING_TOOLBARCOMMUNICATOR_H
#define MESSAGING_TOOLBARCOMMUNICATOR_H

#include "messaging/EventReceiver.h"
#include "messaging/Node.h"
#include "messaging/Router.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace Qel
{
   class ToolbarCommunicator;

   // A request another program of the suite sent through the launcher.
   namespace ForwardedToolbarMessage
   {
      class ForwardedMessage
      {
      public:
         virtual ~ForwardedMessage() = default;
         virtual std::uint32_t get_kind() const = 0;
      };

      class FastcapConnectMessage: public ForwardedMessage
      {
      public:
         static constexpr std::uint32_t kind = 3;
         FastcapConnectMessage(std::uint32_t value_, StrAsc const &text_):
            value(value_),
            text(text_)
         { }
         std::uint32_t get_kind() const override
         { return kind; }

         std::uint32_t value;
         StrAsc text;
      };

      class GaugerFileOpenMessage: public ForwardedMessage
      {
      public:
         static constexpr std::uint32_t kind = 4;
         explicit GaugerFileOpenMessage(StrAsc const &file_name_):
            file_name(file_name_)
         { }
         std::uint32_t get_kind() const override
         { return kind; }

         StrAsc file_name;
      };
   }

   class exc_invalid_state: public std::exception
   {
   public:
      char const *what() const noexcept override
      { return "ToolbarCommunicatorClient::Invalid state for attempted operation"; }
   };

   // The program's side of the launcher's orders. Each call comes on the GUI
   // thread, from inside the communicator's message handling.
   class ToolbarCommunicatorClient: public EventReceiver
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_session_lost = 1,
         failure_registration_refused = 2
      };

      ~ToolbarCommunicatorClient() override = default;

      void receive(SharedPtr<Event> &) override
      { }
      // The launcher accepted the registration; the communicator's port and
      // mode flags are set from here on.
      virtual void on_registered(ToolbarCommunicator *)
      { }
      // Each returns whether the program did it.
      virtual bool on_hide(ToolbarCommunicator *communicator) = 0;
      virtual bool on_show(ToolbarCommunicator *communicator) = 0;
      virtual bool on_restore(ToolbarCommunicator *communicator) = 0;
      // True when the program agrees to close.
      virtual bool on_close(ToolbarCommunicator *communicator) = 0;
      // Whether a refused close is answered at once; otherwise the answer
      // waits for allow_close.
      virtual bool send_close_refusal(ToolbarCommunicator *)
      { return true; }
      virtual void on_working_directory(ToolbarCommunicator *, StrAsc const &)
      { }
      // The client owns the message from here.
      virtual void on_forwarded_message(
         ToolbarCommunicator *, std::unique_ptr<ForwardedToolbarMessage::ForwardedMessage>)
      { }
      virtual void on_failure(ToolbarCommunicator *, std::uint32_t)
      { }
   };

   // The link of ZarvelGraph or Tunewright to the launcher tool bar: one
   // session on a router over a connection to the port the launcher named in
   // "ToolbarPort". It registers the program by name, hands the launcher's
   // orders to its client and answers them. GUI thread only.
   class ToolbarCommunicator: public Messaging::Node
   {
   public:
      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_registering = 1,
         state_registered = 2
      };

      static constexpr std::uint16_t default_server_port = 6789;

      ToolbarCommunicator();
      ~ToolbarCommunicator() override;

      // exc_invalid_state unless idle.
      void set_application_name(StrAsc const &name);

      // Opens the session (and with it the connection, whose exceptions pass
      // through, leaving the communicator idle) and registers. exc_invalid_state
      // unless idle; std::invalid_argument "ToolbarCommunicatorClient::Invalid
      // client pointer" for a client that is not live, "Invalid router" for a
      // router that cannot carry a session.
      void start(ToolbarCommunicatorClient *client, SharedPtr<Messaging::Router> router);

      // Passes a request to another program of the suite. exc_invalid_state
      // unless registered.
      void forward(StrAsc const &target, ForwardedToolbarMessage::ForwardedMessage const &message);

      // Answers a close request that waits, agreeing to close.
      void allow_close();

      void finish();

      void on_session_closed(
         Messaging::Router *router, std::uint32_t session_no, std::uint32_t reason, StrAsc const &reason_text) override;
      void on_message(Messaging::Router *router, Messaging::Message &message) override;

      std::uint32_t get_state() const noexcept
      { return state; }
      std::uint32_t get_session() const noexcept
      { return session; }
      StrAsc const &get_application_name() const noexcept
      { return application_name; }
      std::uint16_t get_server_port() const noexcept
      { return server_port; }
      bool get_mode_equals_2() const noexcept
      { return mode_equals_2; }
      bool get_mode_is_1_or_2() const noexcept
      { return mode_is_1_or_2; }
      bool get_close_pending() const noexcept
      { return close_pending; }

   private:
      bool client_is_live() const;
      void on_registration_reply(Messaging::Message &message);
      void on_order(Messaging::Router *router, Messaging::Message &message);
      void on_close_request(Messaging::Router *router);
      void on_forwarded(Messaging::Router *router, Messaging::Message &message);
      void send_close_reply(std::uint32_t answer);

      std::uint32_t session;
      std::uint32_t last_transaction;
      SharedPtr<Messaging::Router> router;
      StrAsc application_name;
      ToolbarCommunicatorClient *client;
      std::uint32_t state;
      std::uint16_t server_port;
      bool mode_equals_2;
      bool mode_is_1_or_2;
      bool close_pending;
   };
}

#endif
