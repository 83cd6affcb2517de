#ifndef SETTINGS_MODEL_IVRAZARVELSESSION_H
#define SETTINGS_MODEL_IVRAZARVELSESSION_H

#include "settings/model/DeviceDesc.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/SessionBase.h"
#include "settings/model/Setting.h"
#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "messaging/ClientBase.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/SettingsGetter.h"
#include "messaging/zvrouter/SettingsSetter.h"
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <list>

namespace Qel::Prydon
{
   namespace IvraZarvelSessionHelpers
   {
      // One request handed to the session.
      struct Transaction
      {
         TransactionClient *client = nullptr;
         SharedPtr<Message> request;
         std::uint32_t retries = 0;    // kept, not acted on
         std::uint32_t timeout_ms = 0; // kept, not acted on
         SharedPtr<Ivra::ZvRouter::ZvCtrlMessageSender> sender;
         bool started = false;
      };
   }

   // The device-configuration session to one node of a Zarvel network
   // through the Tidewell server. Opening reserves the node's communication
   // resource and reads the node's settings as named texts; a node whose
   // "ZvCtrlCodes" name code 15 gets every request forwarded as a control
   // message, any other is played by the session from those settings and the
   // description of its "Model". Requests are worked one at a time, in the
   // order they came. A failure of the server side fails every queued
   // request with failure code 1 and closes the session; the next request
   // opens it again. GUI thread only.
   class IvraZarvelSession:
      public SessionBase,
      public EventReceiver,
      public Ivra::ZvRouter::CommResourceManagerClient,
      public Ivra::ZvRouter::SettingsGetterClient,
      public Ivra::ZvRouter::SettingsSetterClient,
      public Ivra::ZvRouter::ZvCtrlMessageSenderClient
   {
   public:
      typedef SharedPtr<IvraZarvelSessionHelpers::Transaction> transaction_handle;

      enum state_type: std::uint32_t
      {
         state_closed = 0,
         state_opening = 1,
         state_ready = 2
      };

      // A value of the server's list, as the local answers hold it.
      struct setting_entry
      {
         bool changed;
         SharedPtr<Setting> setting;
      };
      typedef std::list<setting_entry> settings_type;

      // Values of 16384 bytes and more cannot be told in a get-settings
      // reply: their length would reach the flag bits.
      static constexpr std::uint32_t max_local_value = 16383;

      IvraZarvelSession(
         SharedPtr<LibraryManager> library_, SharedPtr<Ivra::ClientBase> logon_client_, StrUni const &router_name,
         std::uint16_t node_address);
      ~IvraZarvelSession() override;

      // std::invalid_argument "Cannot specify the server transaction number"
      // when keep_transaction_number is set.
      void add_transaction(
         TransactionClient *client, SharedPtr<Message> request, std::uint32_t retries, std::uint32_t timeout_ms,
         bool keep_transaction_number) override;
      bool supports_defaults() override;

      // The model number under which the description library is searched.
      virtual void map_model_name(StrAsc &model);

      std::uint32_t get_state() const
      { return state; }
      bool get_forward_messages() const
      { return forward_messages; }
      SharedPtr<DeviceDesc> get_device_desc() const
      { return device_desc; }
      settings_type const &get_settings() const
      { return settings; }
      std::uint32_t queued() const
      { return std::uint32_t(transactions.size()); }

      void receive(SharedPtr<Event> &event) override;
      void on_comm_resource_started(Ivra::ZvRouter::CommResourceManager *manager) override;
      void on_comm_resource_failed(Ivra::ZvRouter::CommResourceManager *manager, std::uint32_t failure) override;
      void on_complete(
         Ivra::ZvRouter::SettingsGetter *getter, std::uint32_t outcome, Ivra::ZvRouter::NodeSettings &list) override;
      void on_complete(Ivra::ZvRouter::SettingsSetter *setter, std::uint32_t outcome, std::uint32_t value) override;
      void on_complete(
         Ivra::ZvRouter::ZvCtrlMessageSender *sender, std::uint32_t outcome,
         SharedPtr<Zarvel::ZvCtrlMessage> &answer, std::uint32_t value) override;

      // The local answers, for a session that plays the device: the reply to
      // the request, or null for a type the session does not answer. Each
      // may throw for a request or value it cannot read. The control answer
      // is given through answer_control.
      SharedPtr<Message> answer_get_settings(Message const &request);
      SharedPtr<Message> answer_set_settings(Message const &request);
      SharedPtr<Message> answer_fragment(Message const &request);

      // The list built from the server's names and values and the catalogue
      // of major version 0 of the description, which becomes the session's.
      void build_settings(SharedPtr<DeviceDesc> const &desc, Ivra::ZvRouter::NodeSettings const &list);

   private:
      void post_next();
      void start_next();
      void forward(transaction_handle const &transaction);
      void answer_locally(transaction_handle const &transaction);
      // The reply outcome of a control request, or -1 while a commit goes
      // to the server.
      int answer_control(transaction_handle const &transaction);
      void fail_transactions();
      void end_session(transaction_handle const &transaction, std::uint8_t outcome);
      void drop_clients();

      std::list<transaction_handle> transactions;
      SharedPtr<Ivra::ZvRouter::CommResourceManager> resource_manager;
      SharedPtr<Ivra::ZvRouter::SettingsGetter> settings_getter;
      SharedPtr<Ivra::ZvRouter::SettingsSetter> settings_setter;
      bool forward_messages;
      settings_type settings;
      SharedPtr<LibraryManager> library;
      std::uint32_t state;
      SharedPtr<Ivra::ClientBase> logon_client;
      SharedPtr<DeviceDesc> device_desc;
      // the control request whose commit the setter carries
      transaction_handle commit_transaction;
      // server clients let go from inside their own callbacks live until
      // the session's next event
      std::list<SharedPtr<Ivra::ClientBase>> retired;
      std::list<transaction_handle> retired_transactions;
   };
}

#endif
