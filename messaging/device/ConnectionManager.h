#ifndef MESSAGING_DEVICE_CONNECTIONMANAGER_H
#define MESSAGING_DEVICE_CONNECTIONMANAGER_H

#include "messaging/ClientTransaction.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/device/DeviceBase.h"

#include "core/StrUni.h"

#include <cstdint>

namespace Ivra::Device
{
   class ConnectionManager;

   // Hears whether the server keeps the device connected, its state changes
   // and the one failure that ends it, on the GUI thread.
   class ConnectionManagerClient: public Qel::InstanceValidator
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_refused = 1,
         failure_session_failed = 2,
         failure_invalid_logon = 3,
         failure_security_blocked = 4,
         failure_invalid_device_name = 5,
         failure_device_shut_down = 6,
         failure_unsupported = 7,
         failure_unreachable = 8
      };

      ~ConnectionManagerClient() override = default;

      virtual void on_started(ConnectionManager *)
      { }
      virtual void on_state_change(ConnectionManager *, bool)
      { }
      // The manager has been finished before this is called; the text is
      // empty unless the server sent one.
      virtual void on_failure(ConnectionManager *, std::uint32_t, Qel::StrUni const &)
      { }
   };

   namespace ConnectionManagerHelpers
   {
      using event_base = ClientEvent<ConnectionManager, ConnectionManagerClient>;

      class event_on_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_on_started(ConnectionManager *manager, ConnectionManagerClient *client);
         void notify() override;
      };

      class event_on_state_change: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_on_state_change(ConnectionManager *manager, ConnectionManagerClient *client, bool state);
         void notify() override;

         bool const state;
      };

      class event_on_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_on_failure(
            ConnectionManager *manager, ConnectionManagerClient *client, std::uint32_t failure, Qel::StrUni const &text);
         void notify() override;

         std::uint32_t const failure;
         Qel::StrUni const text;
      };
   }

   // Asks a server below interface 1.3.1 to keep one device connected while
   // it runs; finish lets it go. Name the device, then start. GUI thread only.
   class ConnectionManager: public DeviceBase, public Qel::EventReceiver
   {
   public:
      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_started = 1,
         state_waiting = 2
      };

      ConnectionManager();
      ~ConnectionManager() override;

      // Sent in the request; exc_invalid_state unless standing by.
      void set_option(std::uint32_t option_);
      void set_flag_a(bool flag);
      void set_flag_b(bool flag);
      std::uint32_t get_option() const noexcept
      { return option; }
      bool get_flag_a() const noexcept
      { return flag_a; }
      bool get_flag_b() const noexcept
      { return flag_b; }
      std::uint32_t get_connect_state() const noexcept
      { return state; }

      // exc_invalid_state unless standing by; std::invalid_argument "Invalid
      // client pointer" for a client that is not live; then the device base's
      // start on the other client's logged-on server session.
      void start(ConnectionManagerClient *client_, ClientBase *other_client);

      void finish() override;

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_device_ready() override;
      void on_device_failure(std::uint32_t failure) override;

   private:
      using DeviceBase::start;

      void check_standby() const;
      void post_failure(std::uint32_t failure, Qel::StrUni const &text = Qel::StrUni());
      void take_state(Qel::Messaging::Message &message);
      void take_reply(Qel::Messaging::Message &message);

      std::uint32_t option;
      bool flag_a;
      bool flag_b;
      std::uint32_t state;
      ConnectionManagerClient *client;
   };
}

#endif
