#ifndef MESSAGING_DEVICE_COMMRESOURCEMANAGER_H
#define MESSAGING_DEVICE_COMMRESOURCEMANAGER_H

#include "messaging/ClientTransaction.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/device/ConnectionManager.h"
#include "messaging/device/DeviceBase.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <iosfwd>

namespace Ivra::Device
{
   class CommResourceManager;

   // Hears once whether the server holds the device's communication
   // resource, on the GUI thread.
   class CommResourceManagerClient: public Qel::InstanceValidator
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_session_failed = 1,
         failure_invalid_logon = 2,
         failure_server_security_blocked = 3,
         failure_invalid_device_name = 4,
         failure_device_shut_down = 5,
         failure_comm_disabled = 6,
         failure_unsupported = 7,
         failure_unreachable = 8,
         failure_max_time_online = 9
      };

      ~CommResourceManagerClient() override = default;

      virtual void on_started(CommResourceManager *)
      { }
      // The manager has been finished before this is called.
      virtual void on_failure(CommResourceManager *, std::uint32_t)
      { }
   };

   namespace CommResourceManagerHelpers
   {
      using event_base = ClientEvent<CommResourceManager, CommResourceManagerClient>;

      class event_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_started(CommResourceManager *manager, CommResourceManagerClient *client);
         void notify() override;
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(CommResourceManager *manager, CommResourceManagerClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };
   }

   // Has the server hold the communication resource of one device for as
   // long as it runs; releasing it (or finish) lets the device go. Servers
   // below interface 1.3.1 are asked through a ConnectionManager instead.
   // Name the device, then start; other clients of the device may share its
   // logged-on server session. GUI thread only.
   class CommResourceManager: public DeviceBase, public ConnectionManagerClient, public Qel::EventReceiver
   {
   public:
      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_started = 1,
         state_waiting = 2
      };

      CommResourceManager();
      ~CommResourceManager() override;

      // Sent in the hold request; exc_invalid_state unless standing by.
      void set_option(std::uint32_t option_);
      std::uint32_t get_option() const noexcept
      { return option; }
      std::uint32_t get_resource_state() const noexcept
      { return state; }
      CommResourceManagerClient *get_client() const noexcept
      { return client; }

      // exc_invalid_state unless standing by; std::invalid_argument "Invalid
      // client pointer" for a client that is not live; then the device base's
      // start ("Invalid device name" without one).
      void start(CommResourceManagerClient *client_, Qel::SharedPtr<Qel::Messaging::Router> router);

      void finish() override;

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_device_ready() override;
      void on_device_failure(std::uint32_t failure) override;

      void on_started(ConnectionManager *manager) override;
      void on_failure(ConnectionManager *manager, std::uint32_t failure, Qel::StrUni const &text) override;

      // The text of a failure code; that of code 0 for an unknown one.
      static void format_failure(std::ostream &out, std::uint32_t failure);

   private:
      using DeviceBase::on_started;
      using DeviceBase::on_failure;
      using DeviceBase::start;

      void post_failure(std::uint32_t failure);

      std::uint32_t option;
      CommResourceManagerClient *client;
      std::uint32_t state;
      Qel::SharedPtr<ConnectionManager> connection_manager;
   };
}

#endif
