#ifndef MESSAGING_ZVROUTER_SETTINGSSETTER_H
#define MESSAGING_ZVROUTER_SETTINGSSETTER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/RouterTransaction.h"
#include "messaging/zvrouter/SettingsGetter.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace Ivra::ZvRouter
{
   class SettingsSetter;

   // Hears the one outcome of a write of node settings, on the GUI thread.
   class SettingsSetterClient: public Qel::InstanceValidator
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_invalid_logon = 2,
         outcome_invalid_router = 3,
         outcome_security_blocked = 4,
         outcome_session_failed = 5,
         outcome_server_code_3 = 6,
         outcome_server_code_2 = 7,
         outcome_unsupported = 8,
         // 9 to 13 for the server's codes 4 to 8; a code above 8 comes as it is
         outcome_server_code_4 = 9,
         outcome_server_code_8 = 13
      };

      ~SettingsSetterClient() override = default;

      // The setter has been finished before this is called.
      virtual void on_complete(SettingsSetter *setter, std::uint32_t outcome, std::uint32_t value) = 0;
   };

   namespace SettingsSetterHelpers
   {
      class event_complete: public ClientEvent<SettingsSetter, SettingsSetterClient>
      {
      public:
         static std::uint32_t const event_id;
         event_complete(SettingsSetter *setter, SettingsSetterClient *client, std::uint32_t outcome, std::uint32_t value);
         void notify() override;

         std::uint32_t const outcome;
         std::uint32_t const value;
      };
   }

   // Writes settings of a Zarvel node by name, as text, through one of the
   // server's Zarvel routers. GUI thread only.
   class SettingsSetter: public RouterTransaction<SettingsSetterClient>
   {
   public:
      SettingsSetter();
      ~SettingsSetter() override;

      // exc_invalid_state unless standing by. A value's one last line feed
      // is not kept. The pairs stay after finish.
      void set_node_address(std::uint16_t address);
      void add_setting(Qel::StrAsc const &name, Qel::StrAsc const &value);
      void clear_settings();
      std::uint16_t get_node_address() const noexcept
      { return node_address; }
      NodeSettings const &get_settings() const noexcept
      { return settings; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

   private:
      void post_complete(std::uint32_t outcome, std::uint32_t value = 0);

      std::uint16_t node_address;
      NodeSettings settings;
   };
}

#endif
