#ifndef ZARVELGRAPH_APP_SETTINGSDIALOG_H
#define ZARVELGRAPH_APP_SETTINGSDIALOG_H

#include "messaging/EventReceiver.h"
#include "messaging/OneShot.h"
#include "messaging/device/SettingsEnumerator.h"
#include "settings/model/SettingsManager.h"
#include "settings/panel/ModalRunner.h"
#include "zarvelgraph/app/SettingsNode.h"
#include "zarvelgraph/app/logic/AppConfig.h"

#include "core/SharedPtr.h"

#include <wx/dialog.h>

#include <cstdint>

class MySettingButton;

namespace PanelTunewright2
{
   class Tunewright;
}

// The modeless window with the settings of the device at one graph node:
// the settings panel without its own buttons, and six buttons that drive
// it. It reads the node's security code from the server, starts a settings
// session on the node, asks for another code when the device refuses it,
// starts a new session after each commit, keeps its geometry per node, and
// when closed tells its node, which destroys it. GUI thread only.
class SettingsDialog:
   public wxDialog,
   public Qel::EventReceiver,
   public Qel::Prydon::SettingsManagerClient,
   public Ivra::Device::SettingsEnumeratorClient,
   public OneShotClient
{
public:
   enum control_id
   {
      id_apply_and_close = 5100,
      id_cancel = 5101,
      id_apply = 5102,
      id_factory_defaults = 5103,
      id_read_file = 5104,
      id_summary = 5105
   };

   // (Re)starts the settings session; posted by the dialog to itself and by
   // its node.
   static std::uint32_t const event_start_settings_manager;

   // How long a close waits, again and again, for a running commit.
   static constexpr std::uint32_t close_wait_ms = 2000;

   // Left hidden; the node shows it. The node outlives the dialog.
   SettingsDialog(wxWindow *parent, std::uint16_t node_address, ZarvelGraph::SettingsNode *node);
   ~SettingsDialog() override;

   void update_title();
   void start_manager();

   // SettingsManagerClient.
   void on_start_failure(Qel::Prydon::SettingsManager *manager_,
      Qel::Prydon::SettingsManager::start_outcome_type reason) override;
   void on_started(Qel::Prydon::SettingsManager *manager_) override;
   void on_commit_failure(Qel::Prydon::SettingsManager *manager_,
      Qel::Prydon::SettingsManager::commit_outcome_type outcome) override;
   void on_session_ended(Qel::Prydon::SettingsManager *manager_, bool cancelled) override;

   // SettingsEnumeratorClient.
   void on_started(Ivra::Device::SettingsEnumerator *enumerator_) override;
   void on_failure(Ivra::Device::SettingsEnumerator *enumerator_, std::uint32_t failure) override;
   void on_setting_changed(Ivra::Device::SettingsEnumerator *enumerator_, Qel::SharedPtr<Ivra::Setting> &setting) override;

   void onOneShotFired(std::uint32_t id) override;
   void receive(Qel::SharedPtr<Qel::Event> &event) override;

   // For the program's exit: true while it shows values changed and not
   // applied, no commit running, which a close would ask about.
   bool has_unapplied_changes() const;
   // Closes it as its close box does: asks whether to apply the changes
   // first; false when the user chose Cancel and it stays. Else it waits,
   // hidden, for the commit or the cancel to end before it goes, and shows
   // again when the commit fails.
   bool close_asking();

   // For tests: how the security code question is shown (ShowModal when
   // empty).
   void set_modal_runner(ModalRunner runner)
   { modal_runner = std::move(runner); }
   PanelTunewright2::Tunewright *get_panel() const
   { return panel; }
   MySettingButton *get_button(control_id id) const;
   Qel::Prydon::SettingsManager *get_manager() const
   { return manager.get_rep(); }
   Ivra::Device::SettingsEnumerator *get_enumerator() const
   { return enumerator.get_rep(); }
   std::uint16_t get_security_code() const
   { return security_code; }
   bool is_commit_running() const
   { return commit_running; }
   bool get_close_after_commit() const
   { return close_after_commit; }
   std::uint32_t get_close_timer() const
   { return close_timer; }
   // Managers made so far.
   std::uint32_t get_managers_made() const
   { return managers_made; }

private:
   void on_close_event(wxCloseEvent &event);
   void on_apply_and_close(wxCommandEvent &event);
   void on_cancel(wxCommandEvent &event);
   void on_apply(wxCommandEvent &event);
   void on_factory_defaults(wxCommandEvent &event);
   void on_read_file(wxCommandEvent &event);
   void on_summary(wxCommandEvent &event);
   void on_char_hook(wxKeyEvent &event);

   void on_panel_setting_changed();
   void on_panel_session_ended(Qel::Event &event);
   void close_dialog();
   // Read File and Summary, which need a started session.
   void enable_session_commands(bool enable);
   // Without a stored size the dialog grows, once, to what the device's pages need.
   void grow_to_pages();
   bool has_session() const;
   void apply();
   void post_start();
   void tell_node_closed();
   void store_geometry(bool with_sash);
   bool is_current(Qel::Prydon::SettingsManager const *manager_) const
   { return manager_ == manager.get_rep(); }

   bool commit_running;
   std::uint16_t node_address;
   ZarvelGraph::SettingsNode *node;
   wxWindow *parent;
   PanelTunewright2::Tunewright *panel;
   MySettingButton *apply_and_close_button;
   MySettingButton *cancel_button;
   MySettingButton *apply_button;
   MySettingButton *factory_defaults_button;
   MySettingButton *read_file_button;
   MySettingButton *summary_button;
   Qel::SharedPtr<Qel::Prydon::SettingsManager> manager;
   std::uint16_t security_code;
   Qel::SharedPtr<Ivra::Device::SettingsEnumerator> enumerator;
   std::uint32_t close_timer;
   bool close_after_commit;
   Qel::SharedPtr<ZarvelGraph::AppConfig> configuration;
   // The panel's end-of-session event that follows a failed start or commit
   // restarts nothing: a start that failed would fail again, and a new
   // session would wipe the failure and the edited values.
   bool start_failed;
   bool commit_failed;
   bool size_stored = false;
   bool position_stored = false;
   bool grown = false;
   std::uint32_t managers_made;
   ModalRunner modal_runner;
   // An enumerator that reported its failure is kept until the next start:
   // it may still be on the call stack of its own report.
   Qel::SharedPtr<Ivra::Device::SettingsEnumerator> ended_enumerator;

   wxDECLARE_EVENT_TABLE();
};

#endif
