#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_TUNEWRIGHT_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_TUNEWRIGHT_H

#include "settings/panel/paneltunewright2/TunewrightBase.h"
#include "settings/panel/paneltunewright2/SummaryRequestEvent.h"

#include "settings/panel/ModalRunner.h"

#include "settings/model/ConfigSummary.h"
#include "settings/model/SettingPoller.h"
#include "settings/model/SettingsManager.h"

#include "messaging/EventReceiver.h"
#include "messaging/Scheduler.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <list>

class MyButton;
class MyChoice;
class wxSplitterEvent;
class MyHtmlWindowLinkEvent;
class MyHtmlWindowOpeningUrlEvent;
class MyLinkedHtmlWindow;
class wxBoxSizer;
class wxNotebook;
class wxSplitterWindow;
class wxStaticText;

namespace PanelTunewright2
{
   class HtmlPrinter;
   class SettingsPanel;

   // The window in which the user edits the settings of one device during
   // one settings session: a chooser of the setting names, the editors on
   // tab pages (one page when no setting names a tab) and a help pane below
   // them, split. The host hands it the session's manager and learns what
   // happens only through the panel's events. GUI thread only.
   class Tunewright: public wxPanel,
                     public TunewrightBase,
                     public Qel::Prydon::SettingsManagerClient,
                     public Qel::Prydon::SettingPoller,
                     public SchedulerClient
   {
   public:
      // Window and command ids.
      enum
      {
         id_previous_page = 10399,
         id_next_page = 10400,
         id_refresh = 10401,
         id_splitter = 10403,
         id_chooser = 10404,
         id_apply = 10405,
         id_factory_defaults = 10406,
         id_cancel = 10407,
         id_help_pane = 10408,
         id_read_file = 10409,
         id_summary = 10410,
         id_notebook = 10412
      };

      typedef std::list<SettingsPanel *> pages_type;
      typedef std::list<Qel::StrAsc> messages_type;

      // manager may be empty (set_manager gives it later); host gets the
      // events and is not owned; printing may be null.
      Tunewright(wxWindow *parent, Qel::SharedPtr<Qel::Prydon::SettingsManager> const &manager_,
         Qel::EventReceiver *host_, bool has_buttons_, Qel::StrAsc const &work_folder_, HtmlPrinter *printing_);
      ~Tunewright() override;

      // Takes the manager and becomes its client; a manager that has started
      // already calls on_started from here.
      void set_manager(Qel::SharedPtr<Qel::Prydon::SettingsManager> const &manager_);

      // TunewrightBase.
      void show_help(Qel::StrAsc const &text, bool is_url) override;
      void select_editor_name(CompEditorBase *editor) override;
      void on_editor_changed(CompEditorBase *editor) override;
      bool can_commit() override;
      void make_editor(Qel::SharedPtr<Qel::Prydon::Setting> const &setting,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp, std::int32_t comp_pos) override;
      void check_enabled() override;
      Qel::SharedPtr<Qel::Prydon::SettingsManager> get_manager() override;
      bool set_auto_refresh(bool enabled) override;
      bool get_auto_refresh() override;

      // SettingsManagerClient.
      void on_start_failure(Qel::Prydon::SettingsManager *manager_,
         Qel::Prydon::SettingsManager::start_outcome_type reason) override;
      void on_started(Qel::Prydon::SettingsManager *manager_) override;
      void on_revert_complete(Qel::Prydon::SettingsManager *manager_) override;
      void on_commit_failure(Qel::Prydon::SettingsManager *manager_,
         Qel::Prydon::SettingsManager::commit_outcome_type outcome) override;
      void on_session_ended(Qel::Prydon::SettingsManager *manager_, bool cancelled) override;

      // The commands of the buttons, which a host without buttons calls
      // itself. Without a manager they throw the shared-pointer exception,
      // except where said.
      //
      // Writes the changed settings; the panel stays disabled until the
      // manager's answer.
      void commit_changes();
      // Ends the session without writing, asking first (Yes applies, No
      // cancels) when there are changes. True when the session goes on.
      // Without a manager: posts the session's end, "Cancelled", and
      // returns true.
      bool cancel_session();
      // Asks the device for its factory defaults and reads them.
      void load_factory_defaults();
      // Lets the user pick a summary file and applies it; failures go to a
      // message box.
      void read_summary_file();
      // Shows the summary of the current values; failures are swallowed.
      void show_summary();
      // Reads all settings again; a failure (no manager, not ready) goes to
      // the help pane.
      void refresh_settings();
      // The chooser's pick: the editor of that name, its tab selected, gets
      // the focus.
      void select_setting(wxString const &name);
      // Next or previous tab, wrapping; the wrap is marked and passed on.
      void on_page_command(wxCommandEvent &event);
      // The summary as HTML to the request's printing service.
      void on_summary_request(SummaryRequestEvent &event);

      // How the message boxes and the dialogs the panel opens are shown.
      void set_modal_runner(ModalRunner runner)
      { modal_runner = std::move(runner); }

      // What F5 does first: a host that can start a new session (its
      // session has ended or lost its server) returns true when it has
      // taken the command; false lets the panel read the settings again.
      void set_reconnect(std::function<bool()> reconnect_)
      { reconnect = std::move(reconnect_); }

      // Editors for the manager's settings, made or bound anew to its
      // setting objects; the pages and the chooser are laid out again only
      // when editors were added or the use of tabs changed. The shared-pointer
      // exception without a manager.
      void rebuild();

      // SchedulerClient: the periodic refresh is due.
      void on_schedule_due(std::uint32_t schedule_id) override;

      void set_sash_pos(std::int32_t pixels);
      std::int32_t get_sash_pos() const;

      // The help text with the failed rules' block, as the help pane gets it.
      Qel::StrAsc make_help_page() const;

      MyChoice *get_chooser() const
      { return chooser; }
      wxSplitterWindow *get_splitter() const
      { return splitter; }
      wxNotebook *get_notebook() const
      { return notebook; }
      MyLinkedHtmlWindow *get_help_pane() const
      { return help_pane; }
      MyButton *get_apply_button() const
      { return apply_button; }
      MyButton *get_factory_defaults_button() const
      { return factory_defaults_button; }
      MyButton *get_cancel_button() const
      { return cancel_button; }
      MyButton *get_read_file_button() const
      { return read_file_button; }
      MyButton *get_summary_button() const
      { return summary_button; }
      pages_type const &get_pages() const
      { return pages; }
      bool get_uses_tabs() const
      { return uses_tabs; }
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &get_summary() const
      { return summary; }
      Qel::StrAsc const &get_help_text() const
      { return help_text; }
      Qel::StrAsc const &get_help_folder() const
      { return help_folder; }
      messages_type const &get_rule_messages() const
      { return rule_messages; }
      Qel::EventReceiver *get_host() const
      { return host; }
      Qel::StrAsc const &get_work_folder() const
      { return work_folder; }
      HtmlPrinter *get_printing() const
      { return printing; }
      Qel::SharedPtr<Scheduler> const &get_scheduler() const
      { return scheduler; }
      std::uint32_t get_schedule_id() const
      { return schedule_id; }
      bool get_poll_pending() const
      { return poll_pending; }
      bool get_close_after_commit() const
      { return close_after_commit; }

   protected:
      // The scheduler of the periodic refresh, with a timer service of its
      // own.
      virtual Qel::SharedPtr<Scheduler> make_scheduler();

      // The last step of rebuild, given the count of shown settings that are
      // refreshed automatically: the periodic refresh starts from here.
      virtual void start_periodic_refresh(std::uint32_t auto_refreshed);

      // SettingPoller: the periodic refresh's poll has ended.
      void on_complete(std::uint32_t outcome) override;

      void on_chooser(wxCommandEvent &event);
      void on_button(wxCommandEvent &event);
      void on_button_focus(wxCommandEvent &event);
      void on_refresh_command(wxCommandEvent &event);
      void on_sash_changed(wxSplitterEvent &event);

      // The help page into the help pane.
      void show_help_page();
      void show_page(Qel::StrAsc const &page);

      // Relative links of a help file open in that file's folder.
      void on_opening_url(MyHtmlWindowOpeningUrlEvent &event);
      // A link to a local file shows that file in the help pane.
      void on_help_link(MyHtmlWindowLinkEvent &event);

      // Takes every editor off the handler chain, the last one first, and
      // drops it.
      void drop_editors();

      // The closing event: as after a cancel.
      void post_closing_event();

      Qel::SharedPtr<Qel::Prydon::SettingsManager> manager;
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> summary;
      wxBoxSizer *main_sizer;
      wxStaticText *current_setting_label;
      wxBoxSizer *top_row;
      MyChoice *chooser;
      wxSplitterWindow *splitter;
      pages_type pages;
      wxNotebook *notebook;
      MyButton *apply_button;
      MyButton *factory_defaults_button;
      MyButton *cancel_button;
      MyButton *read_file_button;
      MyButton *summary_button;
      wxBoxSizer *button_row;
      MyLinkedHtmlWindow *help_pane;
      Qel::EventReceiver *host;
      bool has_buttons;
      bool uses_tabs;
      Qel::StrAsc work_folder;
      HtmlPrinter *printing;
      bool loading_defaults;
      Qel::SharedPtr<Scheduler> scheduler;
      std::uint32_t schedule_id;
      bool poll_pending;
      bool close_after_commit;
      bool auto_refresh;
      Qel::StrAsc help_text;
      Qel::StrAsc help_folder;
      bool link_redirected;
      messages_type rule_messages;
      ModalRunner modal_runner;
      std::function<bool()> reconnect;
      // the next start keeps "saved" in the help pane
      bool saved_notice;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
