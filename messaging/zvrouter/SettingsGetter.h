#ifndef MESSAGING_ZVROUTER_SETTINGSGETTER_H
#define MESSAGING_ZVROUTER_SETTINGSGETTER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/RouterTransaction.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Ivra::ZvRouter
{
   class SettingsGetter;

   // A node setting by name, as text.
   using NodeSetting = std::pair<Qel::StrAsc, Qel::StrAsc>;
   using NodeSettings = std::vector<NodeSetting>;

   // Hears the one outcome of a read of node settings, on the GUI thread.
   class SettingsGetterClient: public Qel::InstanceValidator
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
         outcome_server_code_4 = 7,
         outcome_server_code_5 = 8,
         outcome_unsupported = 9
      };

      ~SettingsGetterClient() override = default;

      // The getter has been finished before this is called; the pairs live
      // only as long as the call.
      virtual void on_complete(SettingsGetter *getter, std::uint32_t outcome, NodeSettings &settings) = 0;
   };

   namespace SettingsGetterHelpers
   {
      class event_complete: public ClientEvent<SettingsGetter, SettingsGetterClient>
      {
      public:
         static std::uint32_t const event_id;
         event_complete(SettingsGetter *getter, SettingsGetterClient *client, std::uint32_t outcome);
         void notify() override;

         std::uint32_t const outcome;
         NodeSettings settings;
      };
   }

   // Reads settings of a Zarvel node by name through one of the server's
   // Zarvel routers. GUI thread only.
   class SettingsGetter: public RouterTransaction<SettingsGetterClient>
   {
   public:
      SettingsGetter();
      ~SettingsGetter() override;

      // exc_invalid_state unless standing by. The names stay after finish.
      void set_node_address(std::uint16_t address);
      void add_name(Qel::StrAsc const &name);
      void clear_names();
      std::uint16_t get_node_address() const noexcept
      { return node_address; }
      std::vector<Qel::StrAsc> const &get_names() const noexcept
      { return names; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

   private:
      void on_reply(Qel::Messaging::Message &message);

      std::uint16_t node_address;
      std::vector<Qel::StrAsc> names;
   };
}

#endif
