#ifndef SETTINGS_MODEL_SETTINGSMANAGER_H
#define SETTINGS_MODEL_SETTINGSMANAGER_H

#include "settings/model/DeviceDesc.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/SessionBase.h"
#include "settings/model/Setting.h"
#include "settings/model/SettingCatalog.h"
#include "settings/model/SettingDesc.h"
#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "messaging/InstanceValidator.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <string>

namespace Qel::Expression
{
   class TokenFactory;
}

namespace Qel::Prydon
{
   class SettingsManagerClient;

   // The settings of one device for the length of one device-configuration
   // session: loads them (choosing the description and catalogue from what
   // the device reports), holds them while the user edits, writes the changed
   // ones back, restores factory defaults, reloads, or ends the session
   // without saving. Every exchange only queues a request; its result comes
   // to the registered clients through their callbacks, and every end of a
   // session (start failure, commit failure, session ended) empties the
   // client list. A failed commit keeps the settings with the values that
   // were not applied. GUI thread only.
   class SettingsManager: public TransactionClient
   {
   public:
      enum state_type: std::uint32_t
      {
         state_standby = 0,
         state_loading = 1,
         state_committing = 2,
         state_reverting = 3,
         state_cancelling = 4,
         state_ready = 5,
         state_cancel_retry = 6,
         state_cancel_commit = 7
      };

      enum start_outcome_type: std::uint32_t
      {
         start_outcome_unrecognised = 0,
         start_outcome_device_type_not_found = 1,
         start_outcome_major_version_not_found = 2,
         start_outcome_comm_failed = 3,
         start_outcome_invalid_security_code = 4,
         start_outcome_locked = 5
      };

      enum commit_outcome_type: std::uint32_t
      {
         commit_outcome_unrecognised = 0,
         commit_outcome_invalid_security_code = 1,
         commit_outcome_comm_failed = 2,
         commit_outcome_locked = 3,
         commit_outcome_setting_not_recognised = 4,
         commit_outcome_setting_malformed = 5,
         commit_outcome_setting_read_only = 6,
         commit_outcome_out_of_memory = 7,
         commit_outcome_system_error = 8
      };

      // Ids of the manager's strings; there is no 12.
      enum strings_id_type: std::uint32_t
      {
         strid_device_type_not_found = 1,
         strid_major_version_not_found = 2,
         strid_load_comm_failed = 3,
         strid_load_invalid_security_code = 4,
         strid_load_locked = 5,
         strid_unrecognised = 6,
         strid_commit_invalid_security_code = 7,
         strid_commit_comm_failed = 8,
         strid_commit_locked = 9,
         strid_setting_not_recognised = 10,
         strid_setting_malformed = 11,
         strid_out_of_memory = 13,
         strid_system_error = 14,
         strid_setting_read_only = 15
      };

      typedef SharedPtr<Setting> value_type;
      typedef std::list<value_type> settings_type;
      typedef settings_type::iterator iterator;
      typedef std::list<StrAsc> messages_type;

      // The value bytes of one fragmented setting are bounded: a device that
      // keeps sending pieces ends the load as a communication failure.
      static constexpr std::uint32_t max_fragmented_value = 1u << 20;

      explicit SettingsManager(SharedPtr<LibraryManager> library_);
      ~SettingsManager() override;
      SettingsManager(SettingsManager const &) = delete;
      SettingsManager &operator=(SettingsManager const &) = delete;

      // TransactionClient.
      void on_message(SharedPtr<Message> &request, SharedPtr<Message> &reply) override;
      void on_failure(SharedPtr<Message> &request, std::uint32_t failure_code) override;

      // MsgExcept "SettingsManager already started" unless standing by.
      // Enters loading before the first request goes, so that a session that
      // fails at once ends the start before this returns.
      virtual void start(SharedPtr<SessionBase> session_, std::uint16_t security_code_);
      virtual bool has_changes();
      // MsgExcept "Commit started from an invalid state" unless ready.
      virtual void commit();
      // MsgExcept "Revert started in an invalid state" unless ready.
      virtual void revert();
      // MsgExcept "Cancel started in an invalid state" unless ready; action 5
      // when forced, else 2.
      virtual void cancel(bool forced);
      // MsgExcept "Refresh started in an invalid state" unless ready.
      virtual void refresh();

      // MsgExcept "Invalid client pointer" unless the client is live. A
      // manager past loading calls its on_started at once.
      void add_client(SettingsManagerClient *client);

      // std::invalid_argument "Invalid setting identifier" when none is held.
      SharedPtr<Setting> get_setting(std::uint16_t id);
      SharedPtr<Setting> clone_setting(std::uint16_t id);
      // std::invalid_argument "Invalid setting name" when none is held;
      // letter case is ignored.
      SharedPtr<Setting> clone_setting_by_name(StrAsc const &name);
      // Copies the source's values into the held setting of its identifier
      // and marks the manager changed ("Invalid setting name" when none).
      void set_setting(Setting const &source);
      StrAsc get_comp_description(StrAsc const &setting_name, StrAsc const &comp_name);

      // MsgExcept "Invalid device description" before the first reply.
      StrAsc get_model_no() const;
      // The session's answer and the description's flag (SharedPtrException
      // without either).
      bool supports_defaults();
      bool uses_tabs() const;
      // Whether the setting's value is not the one the device held when the
      // settings were last read (factory defaults and summary files change
      // values too); never for a read-only setting.
      bool differs_from_device(Setting const &setting) const;

      iterator settings_begin()
      { return settings.begin(); }
      iterator settings_end()
      { return settings.end(); }
      std::uint32_t settings_size() const
      { return std::uint32_t(settings.size()); }

      std::uint32_t get_state() const
      { return state; }
      std::uint16_t get_device_type() const
      { return device_type; }
      std::uint8_t get_major_version() const
      { return major_version; }
      std::uint8_t get_minor_version() const
      { return minor_version; }
      std::uint16_t get_security_code() const
      { return security_code; }
      messages_type const &get_commit_messages() const
      { return commit_messages; }
      SharedPtr<LibraryManager> get_library() const
      { return library; }
      SharedPtr<SettingCatalog> get_catalog() const
      { return catalog; }
      SharedPtr<DeviceDesc> get_device_desc() const
      { return device_desc; }
      SharedPtr<SessionBase> get_session() const
      { return session; }

      // Evaluates the validation rules of every component of every held
      // setting; messages gets the messages of the rules that fired (in the
      // order settings, components, rules). True when none fired.
      bool check_rules(messages_type &messages);

      static void format_start_outcome(std::ostream &out, std::uint32_t outcome);
      static void format_commit_outcome(std::ostream &out, std::uint32_t outcome);
      static StrAsc const &get_string(std::uint32_t id);

      static bool is_valid_client(SettingsManagerClient const *client);

   private:
      struct pending_setting
      {
         SharedPtr<SettingDesc> desc;
         SharedPtr<Message> content;
      };
      typedef std::list<pending_setting> pending_type;
      typedef std::list<SettingsManagerClient *> clients_type;

      SharedPtr<Message> new_request(std::uint8_t type) const;
      void send(SharedPtr<Message> const &request, std::uint32_t timeout_ms = 3000);
      void send_get_settings();
      void send_control(std::uint8_t action, std::uint32_t timeout_ms = 3000);
      void request_fragment();
      void send_next_commit();

      void on_get_settings_ack(Message &reply);
      void on_get_fragment_ack(Message &reply);
      void on_set_settings_ack(Message &reply);
      void on_set_fragment_ack(Message &reply);
      void on_control_ack(Message &reply);
      // The reply could not be read: the end that the state asks for.
      void on_unreadable_reply();

      // False when the catalogue could not be chosen (the start has failed).
      bool choose_catalog();
      void load_complete();
      void start_failed(std::uint32_t outcome);
      void commit_failed(std::uint32_t outcome);
      void session_ended(bool cancelled);

      iterator find_setting(std::uint16_t id);
      iterator find_setting_by_name(StrAsc const &name);

      std::uint32_t state;
      clients_type clients;
      SharedPtr<SessionBase> session;
      SharedPtr<LibraryManager> library;
      SharedPtr<SettingCatalog> catalog;
      SharedPtr<DeviceDesc> device_desc;
      std::uint16_t device_type;
      std::uint8_t major_version;
      std::uint8_t minor_version;
      settings_type settings;
      pending_type commit_queue;
      pending_type fragment_queue;
      bool forced_changes;
      std::uint16_t security_code;
      messages_type commit_messages;
      SharedPtr<Expression::TokenFactory> validate_factory;
      // the next get-settings reply is the first of a load
      bool first_reply;
      // the plain text of every setting as the last load read it, by id
      std::map<std::uint16_t, std::string> device_values;
   };

   // Hears what a settings manager does; every callback is empty unless
   // overridden. Registered with the instance validator, so a client that
   // has gone is never called.
   class SettingsManagerClient: public InstanceValidator
   {
   public:
      ~SettingsManagerClient() override = default;

      virtual void on_start_failure(SettingsManager *, SettingsManager::start_outcome_type)
      { }
      virtual void on_started(SettingsManager *)
      { }
      virtual void on_revert_complete(SettingsManager *)
      { }
      virtual void on_commit_failure(SettingsManager *, SettingsManager::commit_outcome_type)
      { }
      virtual void on_session_ended(SettingsManager *, bool)
      { }
   };
}

#endif
