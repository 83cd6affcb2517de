#ifndef MESSAGING_DEVICE_SETTINGSENUMERATOR_H
#define MESSAGING_DEVICE_SETTINGSENUMERATOR_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/Setting.h"
#include "messaging/SettingHandler.h"
#include "messaging/device/DeviceBase.h"
#include "messaging/device/DeviceSettingFactory.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <iosfwd>
#include <set>

namespace Ivra::Device
{
   class SettingsEnumerator;

   // Hears the settings the server keeps for one device, their changes and
   // overrides, on the GUI thread.
   class SettingsEnumeratorClient: public Qel::InstanceValidator
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_connection_failed = 1,
         failure_invalid_logon = 2,
         failure_server_security_blocked = 3,
         failure_invalid_device_name = 4
      };

      ~SettingsEnumeratorClient() override = default;

      // Every setting has been told once.
      virtual void on_started(SettingsEnumerator *)
      { }
      // The enumerator has been finished before this is called.
      virtual void on_failure(SettingsEnumerator *enumerator, std::uint32_t failure) = 0;
      virtual void on_setting_changed(SettingsEnumerator *, Qel::SharedPtr<Setting> &)
      { }
      virtual void on_setting_overridden(SettingsEnumerator *, Qel::SharedPtr<Setting> &)
      { }
      virtual void on_override_stopped(SettingsEnumerator *)
      { }
   };

   namespace SettingsEnumeratorHelpers
   {
      using event_base = ClientEvent<SettingsEnumerator, SettingsEnumeratorClient>;

      class event_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_started(SettingsEnumerator *enumerator, SettingsEnumeratorClient *client);
         void notify() override;
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(SettingsEnumerator *enumerator, SettingsEnumeratorClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };

      class event_setting_changed: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_setting_changed(
            SettingsEnumerator *enumerator, SettingsEnumeratorClient *client, Qel::SharedPtr<Setting> const &setting);
         void notify() override;

         Qel::SharedPtr<Setting> setting;
      };

      class event_setting_overridden: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_setting_overridden(
            SettingsEnumerator *enumerator, SettingsEnumeratorClient *client, Qel::SharedPtr<Setting> const &setting);
         void notify() override;

         Qel::SharedPtr<Setting> setting;
      };

      class event_override_stopped: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_override_stopped(SettingsEnumerator *enumerator, SettingsEnumeratorClient *client);
         void notify() override;
      };
   }

   // Follows the settings the server keeps for one device: all of them
   // once, then every change, temporary override and the end of an
   // override, until finished. Name the device, then start. GUI thread only.
   class SettingsEnumerator: public DeviceBase, public Qel::EventReceiver, public SettingHandler
   {
   public:
      enum enum_state_type : std::uint32_t
      {
         enum_state_standby = 0,
         enum_state_starting = 1,
         enum_state_requested = 2, // waiting for the first settings
         enum_state_started = 3
      };

      // The context of read_settings: the message the settings came in.
      static constexpr std::uint32_t context_overridden = 306;

      SettingsEnumerator();
      ~SettingsEnumerator() override;

      // Makes the setting objects; a device setting factory of its own by
      // default. exc_invalid_state unless idle; the plain pointer is owned
      // (and deleted on a refusal) all the same.
      void set_setting_factory(Qel::SharedPtr<DeviceSettingFactory> factory);
      void set_setting_factory(DeviceSettingFactory *factory);

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // pointer" for a client that is not live; then the device base's
      // checks. After an exception the enumerator keeps its state and client
      // until finish.
      void start(SettingsEnumeratorClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(SettingsEnumeratorClient *client, ClientBase *other_client);

      void finish() override;

      // Whether the server marked the setting (message 1007). Only while
      // the request is out or the enumerator is started, else exc_invalid_state.
      bool is_setting_marked(std::uint32_t identifier) const;

      std::uint32_t get_enum_state() const noexcept
      { return enum_state; }
      SettingsEnumeratorClient *get_client() const noexcept
      { return client; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;
      void on_setting(Qel::SharedPtr<Setting> &setting, std::uint32_t context) override;

      void on_device_ready() override;
      void on_device_failure(std::uint32_t failure) override;
      void on_device_session_failure() override;

      // The text of each failure code; nothing for an unknown code.
      static void format_failure(std::ostream &out, std::uint32_t failure);

   private:
      // Started only with a client of its own.
      using DeviceBase::start;

      void take_settings(Qel::Messaging::Message &message, bool with_transaction, std::uint32_t context);
      void take_marks(Qel::Messaging::Message &message);

      Qel::SharedPtr<DeviceSettingFactory> setting_factory;
      std::uint32_t enum_state;
      SettingsEnumeratorClient *client;
      std::set<std::uint32_t> marked_settings;
   };
}

#endif
