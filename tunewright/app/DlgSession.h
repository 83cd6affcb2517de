#ifndef TUNEWRIGHT_APP_DLGSESSION_H
#define TUNEWRIGHT_APP_DLGSESSION_H

#include "tunewright/session/Session.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"
#include "messaging/ToolbarCommunicator.h"
#include "messaging/device/CommResourceManager.h"
#include "messaging/device/SettingsEnumerator.h"
#include "settings/model/SettingsManager.h"
#include "settings/panel/ModalRunner.h"

#include <wx/dialog.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace PanelTunewright2
{
   class Tunewright;
}

// Tunewright's window for one session: connects to the server for the
// station (after the launcher tool bar accepted the program, when it named
// a port), holds the station's communication resource, reads the station's
// Zarvel settings, and gives the settings panel the manager it then starts
// on the station's Zarvel session. Progress and failures show in the panel's
// help pane. It keeps its geometry in the window settings, asks before
// closing with changes, and ends the program when its session was the last.
// GUI thread only.
class DlgSession: public wxDialog,
                  public Qel::Prydon::SettingsManagerClient,
                  public Ivra::Device::CommResourceManagerClient,
                  public Ivra::Device::SettingsEnumeratorClient,
                  public Qel::ToolbarCommunicatorClient,
                  public SessionWindow
{
public:
   // Builds the window and starts the connection; the caller shows it.
   explicit DlgSession(Session *session_);
   ~DlgSession() override;

   // Restores, raises and asks for the user's attention.
   void bring_to_front() override;
   // A later start for this session: when the session has ended (a refused
   // logon, a lost server) the later start's logon replaces the window's,
   // and the window connects again.
   void start_again(Session const &later) override;
   // When the session has ended or lost its server: asks before dropping
   // changes not applied, then connects again from the start; true then
   // (and when the user said no). False while the session goes on.
   bool reconnect();
   // Whether values not applied wait to be committed once connected again.
   bool get_commit_on_connect() const noexcept
   { return commit_on_connect; }

   // The manager's start, after the panel's: values carried over from an
   // ended session are written to it and committed.
   void on_started(Qel::Prydon::SettingsManager *manager) override;
   // After the panel's: the help pane also says how to go on.
   void on_commit_failure(
      Qel::Prydon::SettingsManager *manager, Qel::Prydon::SettingsManager::commit_outcome_type outcome) override;

   void on_started(Ivra::Device::CommResourceManager *manager) override;
   void on_failure(Ivra::Device::CommResourceManager *manager, std::uint32_t failure) override;

   void on_started(Ivra::Device::SettingsEnumerator *enumerator) override;
   void on_failure(Ivra::Device::SettingsEnumerator *enumerator, std::uint32_t failure) override;
   void on_setting_changed(Ivra::Device::SettingsEnumerator *enumerator, Qel::SharedPtr<Ivra::Setting> &setting) override;

   void on_registered(Qel::ToolbarCommunicator *communicator) override;
   bool on_hide(Qel::ToolbarCommunicator *communicator) override;
   bool on_show(Qel::ToolbarCommunicator *communicator) override;
   bool on_restore(Qel::ToolbarCommunicator *communicator) override;
   bool on_close(Qel::ToolbarCommunicator *communicator) override;
   void on_failure(Qel::ToolbarCommunicator *communicator, std::uint32_t failure) override;

   // The panel's events; the session's end is the only one acted upon.
   void receive(Qel::SharedPtr<Qel::Event> &event) override;

   // The program's help page in the help pane (F1), or why it is not there.
   void show_program_help();

   // What the help pane shows, as text.
   wxString get_help_text() const;
   Session *get_session() const noexcept
   { return session; }
   bool has_launcher_link() const noexcept
   { return launcher.get_rep() != nullptr; }
   Ivra::Device::CommResourceManager *get_resource_manager() const noexcept
   { return resource_manager.get_rep(); }
   PanelTunewright2::Tunewright *get_panel() const noexcept
   { return panel; }
   // The panel's manager; empty before the station's settings were read.
   Qel::SharedPtr<Qel::Prydon::SettingsManager> get_manager() const;
   bool get_closing() const noexcept
   { return closing; }
   bool get_session_over() const noexcept
   { return session_over; }

   // How the close question is shown; tests answer it.
   void set_modal_runner(ModalRunner runner)
   { modal_runner = std::move(runner); }

   // The server connection: at once without a launcher, else once the
   // launcher accepted the program.
   void start_connection();

private:
   void start_manager();
   // Connects again from the start, dropping what the ended session held.
   void connect_again();
   // Closing an ended session's window with values not applied: Yes
   // connects again and commits them, then closes; No drops them. False
   // when the window stays.
   bool close_ended_session();
   void show_help(wxString const &text);
   void show_failure(wxString const &argument);
   void on_close_event(wxCloseEvent &event);
   void on_size_event(wxSizeEvent &event);
   void on_move_event(wxMoveEvent &event);
   void on_activate_event(wxActivateEvent &event);
   void on_idle_event(wxIdleEvent &event);
   void on_help_command(wxCommandEvent &event);
   // Moves the shown window to the place it was given before it showed,
   // once.
   void take_place();
   // Keeps the geometry in the window settings, unless the window has next
   // to no room inside its frame.
   void store_geometry(wxPoint const &position, wxSize const &size);
   bool showing_nothing() const;
   // Out of the table; the main loop ends with the last session. False
   // when the table still holds others.
   bool leave_table();

   Session *session;
   Qel::SharedPtr<Ivra::Device::CommResourceManager> resource_manager;
   Qel::SharedPtr<Ivra::Device::SettingsEnumerator> enumerator;
   PanelTunewright2::Tunewright *panel;
   Qel::StrUni network_name;
   std::uint16_t zarvel_address;
   std::uint16_t security_code;
   bool closing;
   // The close waits for a commit, whose failure keeps the window.
   bool closing_by_commit;
   // No session goes on: the connection failed or the session ended.
   bool session_over;
   // The values of an ended session, to commit on the next session's start.
   std::vector<Qel::SharedPtr<Qel::Prydon::Setting>> carried;
   bool commit_on_connect;
   Qel::SharedPtr<Qel::ToolbarCommunicator> launcher;
   ModalRunner modal_runner;
   // Where the window goes once the window manager has placed it.
   std::optional<wxPoint> placing;

   wxDECLARE_EVENT_TABLE();
};

#endif
