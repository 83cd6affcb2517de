/*
 * Drives the settings page of one device session: editors for the manager's settings on tabs or a
 * single page, help below them and an optional row of command buttons. The manager answers through
 * callbacks; on_started builds the editors through rebuild, and later ones report how a revert,
 * commit or cancel went. Commands that wait for the manager disable the panel, and on_started,
 * on_revert_complete and on_commit_failure enable it again. Each editor is both in the editors
 * list and on the window's event handler chain, and the two have to stay in step. The host learns
 * of changes, ended sessions and sash moves through posted events.
 */
#include "settings/panel/paneltunewright2/Tunewright.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/DlgConfigBrowser.h"
#include "settings/panel/DlgConfigSummary.h"
#include "settings/panel/HtmlPage.h"
#include "settings/panel/HtmlPrinter.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/logic/PanelTexts.h"
#include "settings/panel/logic/TabPlan.h"
#include "settings/panel/paneltunewright2/CompEditorBase.h"
#include "settings/panel/paneltunewright2/MakeEditor.h"
#include "settings/panel/paneltunewright2/SettingsPanel.h"
#include "settings/panel/paneltunewright2/event_sash_pos_changed.h"
#include "settings/panel/paneltunewright2/event_session_ended.h"
#include "settings/panel/paneltunewright2/event_setting_changed.h"

#include "core/OStrAscStream.h"
#include "core/html/Document.h"
#include "core/PositionalFormat.h"
#include "core/Trace.h"
#include "core/wx/OwxStringStream.h"

#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

wxDEFINE_EVENT(myEVT_PRINT_SUMMARY_REQUEST, PanelTunewright2::SummaryRequestEvent);
wxDEFINE_EVENT(myEVT_PREVIEW_SUMMARY_REQUEST, PanelTunewright2::SummaryRequestEvent);
wxDEFINE_EVENT(myEVT_REFRESH_REQUEST, wxCommandEvent);

namespace PanelTunewright2
{
   // The command buttons appear twice, once for the click and once for the focus, so that reaching
   // a button with the keyboard already shows its help. The print, preview and refresh requests
   // are matched by event type alone, without an id.
   wxBEGIN_EVENT_TABLE(Tunewright, wxPanel)
      EVT_CHOICE(Tunewright::id_chooser, Tunewright::on_chooser)
      EVT_BUTTON(Tunewright::id_apply, Tunewright::on_button)
      EVT_BUTTON(Tunewright::id_factory_defaults, Tunewright::on_button)
      EVT_BUTTON(Tunewright::id_cancel, Tunewright::on_button)
      EVT_BUTTON(Tunewright::id_read_file, Tunewright::on_button)
      EVT_BUTTON(Tunewright::id_summary, Tunewright::on_button)
      EVT_COMMAND(Tunewright::id_apply, wxEVT_COMMAND_SET_FOCUS, Tunewright::on_button_focus)
      EVT_COMMAND(Tunewright::id_factory_defaults, wxEVT_COMMAND_SET_FOCUS, Tunewright::on_button_focus)
      EVT_COMMAND(Tunewright::id_cancel, wxEVT_COMMAND_SET_FOCUS, Tunewright::on_button_focus)
      EVT_COMMAND(Tunewright::id_read_file, wxEVT_COMMAND_SET_FOCUS, Tunewright::on_button_focus)
      EVT_COMMAND(Tunewright::id_summary, wxEVT_COMMAND_SET_FOCUS, Tunewright::on_button_focus)
      wx__DECLARE_EVT0(myEVT_PRINT_SUMMARY_REQUEST, SummaryRequestEventHandler(Tunewright::on_summary_request))
      wx__DECLARE_EVT0(myEVT_PREVIEW_SUMMARY_REQUEST, SummaryRequestEventHandler(Tunewright::on_summary_request))
      EVT_MENU(Tunewright::id_refresh, Tunewright::on_refresh_command)
      EVT_MENU(Tunewright::id_previous_page, Tunewright::on_page_command)
      EVT_MENU(Tunewright::id_next_page, Tunewright::on_page_command)
      wx__DECLARE_EVT0(myEVT_REFRESH_REQUEST, wxCommandEventHandler(Tunewright::on_refresh_command))
      EVT_SPLITTER_SASH_POS_CHANGED(Tunewright::id_splitter, Tunewright::on_sash_changed)
   wxEND_EVENT_TABLE()

   namespace
   {
      using Qel::SharedPtr;
      using Qel::StrAsc;
      using Qel::Prydon::Setting;
      using Qel::Prydon::SettingsManager;
      using Qel::Prydon::SettingComp::CompBase;

      // Also handed to start_failure_text by address, so it has to stay a plain function that
      // takes one row number.
      StrAsc panel_text(std::uint32_t id)
      { return WidgetryStrings::get_string(WidgetryStrings::tunewright, id); }

      // The rows of the panel's table its commands use.
      enum: std::uint32_t
      {
         text_saving = 4,
         text_cancelling = 5,
         text_cancel_without_session = 6,
         text_reverting = 7,
         text_choose_summary = 8,
         text_application_error = 12,
         text_summary_title = 13,
         text_apply_help = 26,
         text_defaults_help = 27,
         text_cancel_help = 28,
         text_read_file_help = 29,
         text_summary_help = 30,
         text_reloading = 31,
         text_confirm_cancel = 39,
         text_confirm_cancel_caption = 40
      };


      // A help page is small; a larger file is no help page.
      constexpr std::size_t help_file_limit = 1 << 20;

      // The whole file as bytes; false when it does not open, is no regular
      // file (a pipe or a device could block the window or never end) or
      // is larger than a help page.
      bool read_file(char const *name, StrAsc &out)
      {
         // O_NONBLOCK keeps the open itself from waiting on a pipe that has no writer; the fstat
         // below can then reject the pipe. O_NOCTTY keeps a terminal from becoming the controlling
         // one.
         int const fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
         if(fd < 0)
            return false;
         struct stat info{};
         // The limit is 1 << 20, or 1048576 bytes: a file of exactly that size passes and one byte
         // more fails. Checking here avoids reading a large file at all.
         bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
            && static_cast<std::uint64_t>(info.st_size) <= help_file_limit;
         StrAsc bytes;
         char buffer[4096];
         while(ok)
         {
            ssize_t const count = ::read(fd, buffer, sizeof(buffer));
            if(count < 0 && errno == EINTR)
               continue;
            // Only a count of 0, the end of the file, is a good way out of the loop. A negative
            // count other than an interrupted call makes the whole read fail.
            if(count <= 0)
            {
               ok = count == 0;
               break;
            }
            // the file may grow while it is read
            ok = bytes.length() + static_cast<std::size_t>(count) <= help_file_limit;
            if(ok)
               bytes.append(buffer, static_cast<std::uint32_t>(count));
         }
         ::close(fd);
         // The caller's string is touched only after a complete read, so a failure halfway leaves
         // no partial page in it.
         if(ok)
            out.append(bytes);
         return ok;
      }
   }

   // Builds the fixed frame only; the editors and their pages come later in rebuild. Without
   // has_buttons the button pointers stay null, which is why the other methods test has_buttons
   // before they use them.
   Tunewright::Tunewright(wxWindow *parent, SharedPtr<SettingsManager> const &manager_, Qel::EventReceiver *host_,
      bool has_buttons_, StrAsc const &work_folder_, HtmlPrinter *printing_):
      wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      apply_button(nullptr),
      factory_defaults_button(nullptr),
      cancel_button(nullptr),
      read_file_button(nullptr),
      summary_button(nullptr),
      button_row(nullptr),
      host(host_),
      has_buttons(has_buttons_),
      uses_tabs(true),
      work_folder(work_folder_),
      printing(printing_),
      loading_defaults(false),
      schedule_id(0),
      poll_pending(false),
      close_after_commit(false),
      auto_refresh(true),
      link_redirected(false),
      saved_notice(false)
   {
      main_sizer = new wxBoxSizer(wxVERTICAL);
      top_row = new wxBoxSizer(wxHORIZONTAL);
      current_setting_label = new wxStaticText(this, wxID_ANY, make_wxString(panel_text(text_current_setting)),
         wxDefaultPosition, wxDefaultSize, 0, "staticText");
      top_row->Add(current_setting_label, 0, wxALIGN_CENTER_VERTICAL, 0);
      top_row->Add(5, 5);
      chooser = new MyChoice(this, id_chooser, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0,
         wxDefaultValidator, "choice");
      top_row->Add(chooser, 1, wxRIGHT, 10);
      main_sizer->Add(10, 10);
      main_sizer->Add(top_row, 0, wxEXPAND, 0);

      splitter = new wxSplitterWindow(this, id_splitter, wxDefaultPosition, wxDefaultSize,
         wxSP_3DSASH | wxSP_3DBORDER, "splitter");
      // Neither pane can be made smaller than 150 pixels. With a gravity of 1.0 a change of the
      // window's height goes to the upper pane, so the help keeps its size.
      splitter->SetMinimumPaneSize(150);
      splitter->SetSashGravity(1.0);
      main_sizer->Add(splitter, 1, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 10);
      notebook = new wxNotebook(splitter, id_notebook, wxDefaultPosition, wxDefaultSize, 0, "notebook");
      help_pane = new MyLinkedHtmlWindow(splitter, id_help_pane, wxDefaultPosition, wxDefaultSize,
         wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER, "htmlwindow");
      // A sash position of 0 asks for a split in the middle.
      splitter->SplitHorizontally(notebook, help_pane, 0);

      if(has_buttons)
      {
         button_row = new wxBoxSizer(wxHORIZONTAL);
         struct
         {
            // A reference to the member pointer, so that the loop below fills apply_button and the
            // others while it creates the buttons in the order of this table.
            MyButton *&button;
            int id;
            wxString caption;
         } const buttons[] = {
            {apply_button, id_apply, common_string(common_strings::apply)},
            {cancel_button, id_cancel, common_string(common_strings::cancel)},
            {factory_defaults_button, id_factory_defaults, make_wxString(panel_text(1))},
            {read_file_button, id_read_file, make_wxString(panel_text(2))},
            {summary_button, id_summary, make_wxString(panel_text(3))},
         };
         for(auto const &b: buttons)
         {
            if(button_row->GetItemCount() != 0)
               button_row->Add(10, 10);
            b.button = new MyButton(this, b.id, b.caption, wxDefaultPosition, wxDefaultSize, 0,
               wxDefaultValidator, "button");
            // There is nothing to act on before a session has started; on_started then sets the
            // state of each button.
            b.button->Enable(false);
            button_row->Add(b.button, 0, 0, 0);
         }
         main_sizer->Add(button_row, 0, wxALL, 10);
      }

      wxAcceleratorEntry entries[3];
      // Accelerators arrive as menu commands, so these ids are taken up by the EVT_MENU entries of
      // the event table although the panel has no menu.
      entries[0].Set(wxACCEL_NORMAL, WXK_F5, id_refresh);
      entries[1].Set(wxACCEL_CTRL, WXK_TAB, id_next_page);
      entries[2].Set(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB, id_previous_page);
      SetAcceleratorTable(wxAcceleratorTable(3, entries));

      SetSizerAndFit(main_sizer);
      Bind(myEVT_HTML_OPENING_URL, &Tunewright::on_opening_url, this, id_help_pane);
      Bind(myEVT_HTML_LINK, &Tunewright::on_help_link, this, id_help_pane);

      // Attached last, when the controls the callbacks work on exist. Without a manager the panel
      // stays empty until set_manager supplies one.
      if(manager_.get_rep() != nullptr)
         set_manager(manager_);
   }

   Tunewright::~Tunewright()
   {
      // The editors leave the handler chain first, because a window must not be destroyed while
      // pushed handlers are still on it.
      drop_editors();
      // A schedule left running would call on_schedule_due on a panel that no longer exists.
      if(scheduler.get_rep() != nullptr && schedule_id != 0)
         scheduler->cancel_schedule(schedule_id);
      // the children go while this class's handlers can still take their
      // last events
      DestroyChildren();
   }

   void Tunewright::set_manager(SharedPtr<SettingsManager> const &manager_)
   {
      manager = manager_;
      // Registering as a client is what brings the manager's callbacks to this panel.
      if(manager.get_rep() != nullptr)
         manager->add_client(this);
   }

   // Takes the help text itself or, with is_url, the name of a file that holds it. Empty text
   // changes nothing. A file that cannot be read leaves help_folder as it was, but the page is
   // still drawn again with the current rule messages.
   void Tunewright::show_help(StrAsc const &text, bool is_url)
   {
      if(text.length() == 0)
         return;
      help_text.cut(0);
      if(!is_url)
         help_text = text;
      else
      {
         StrAsc content;
         if(read_file(text.c_str(), content))
         {
            std::string const name(text.c_str());
            // The folder is kept without its last slash: "/opt/help/net.html" gives "/opt/help",
            // and a bare "net.html" gives an empty folder. on_opening_url puts the slash back when
            // it joins a name to it.
            std::size_t const slash = name.rfind('/');
            help_folder = slash == std::string::npos ? StrAsc() : StrAsc(name.substr(0, slash).c_str());
            help_text = content;
         }
      }
      show_help_page();
   }

   // Compares without regard to case and stops at the first match; a name the chooser does not
   // hold leaves its selection alone. select_setting, which goes the other way, compares exactly.
   void Tunewright::select_editor_name(CompEditorBase *editor)
   {
      wxString const name = editor->get_name();
      for(unsigned i = 0; i < chooser->GetCount(); ++i)
      {
         if(chooser->GetString(i).IsSameAs(name, false))
         {
            chooser->SetSelection(static_cast<int>(i));
            return;
         }
      }
   }

   void Tunewright::on_editor_changed(CompEditorBase *)
   {
      // Has to come before can_commit, which looks at the rule messages this call collects.
      check_enabled();
      if(has_buttons)
      {
         apply_button->Enable(can_commit());
         cancel_button->Enable(true);
         read_file_button->Enable(true);
      }
      event_setting_changed::cpost(host, this);
   }

   // Apply needs a changed value, no broken rule and no editor with an error. The rule messages
   // are those of the last check_enabled, so a caller that has just changed values runs that
   // first. A manager must be set.
   bool Tunewright::can_commit()
   {
      if(!manager->has_changes() || !rule_messages.empty())
         return false;
      for(auto const &editor: editors)
         if(editor->get_has_error())
            return false;
      return true;
   }

   void Tunewright::make_editor(SharedPtr<Setting> const &setting, SharedPtr<CompBase> const &comp,
      std::int32_t comp_pos)
   {
      // The qualified name reaches the free function, which this method would otherwise hide.
      PanelTunewright2::make_editor(this, editors, setting, comp, comp_pos);
   }

   void Tunewright::check_enabled()
   {
      manager->check_rules(rule_messages);
      for(auto const &editor: editors)
         editor->enable(editor->is_enabled());
      // The help page contains the rule messages, so it is drawn again after each check. This
      // replaces whatever page was shown, which is why callers with a message of their own call
      // show_page afterwards.
      show_help_page();
   }

   SharedPtr<SettingsManager> Tunewright::get_manager()
   { return manager; }

   // Returns the former state so that a caller can put it back. Turning the refresh off does not
   // stop the schedule; on_schedule_due still runs at each interval and returns without polling.
   bool Tunewright::set_auto_refresh(bool enabled)
   {
      bool const previous = auto_refresh;
      auto_refresh = enabled;
      return previous;
   }

   bool Tunewright::get_auto_refresh()
   { return auto_refresh; }

   void Tunewright::on_start_failure(SettingsManager *manager_, SettingsManager::start_outcome_type reason)
   {
      StrAsc const text =
         start_failure_text(reason, manager_->get_device_type(), manager_->get_major_version(), &panel_text);
      show_page(text);
      // The first flag is true only for a wrong security code, which lets the host tell that case
      // from the other reasons.
      event_session_ended::cpost(host, this, text, SharedPtr<Qel::Prydon::ConfigSummary>(),
         reason == SettingsManager::start_outcome_invalid_security_code, false);
   }

   void Tunewright::on_started(SettingsManager *)
   {
      summary.bind(new Qel::Prydon::ConfigSummary(*manager, false));
      // The editors have to exist before check_enabled can switch them, and the notice is shown
      // last because check_enabled draws the help page.
      rebuild();
      Enable(true);
      check_enabled();
      // after an Apply the host starts a new session: the saving is what
      // the user last did
      show_page(saved_notice ? panel_text(text_saved) : StrAsc());
      // The notice is good for one start; a later session that follows no Apply begins without it.
      saved_notice = false;
      if(has_buttons)
      {
         // A new session has nothing to apply or take back yet. Both buttons come on when an
         // editor changes or when defaults or a summary file are loaded.
         apply_button->Enable(false);
         factory_defaults_button->Enable(manager->supports_defaults());
         cancel_button->Enable(false);
         read_file_button->Enable(true);
         summary_button->Enable(true);
      }
   }

   void Tunewright::on_revert_complete(SettingsManager *)
   {
      // Only a revert begun by load_factory_defaults is taken up here; any other leaves the panel
      // as it is.
      if(!loading_defaults)
         return;
      loading_defaults = false;
      Enable(true);
      rebuild();
      check_enabled();
      show_page(panel_text(text_defaults_loaded));
      // The loaded defaults count as an edit: they can be applied or cancelled, and the host is
      // told of a change just as after typing.
      if(has_buttons)
      {
         cancel_button->Enable(true);
         apply_button->Enable(true);
         summary_button->Enable(true);
      }
      event_setting_changed::cpost(host, this);
   }

   void Tunewright::on_commit_failure(SettingsManager *, SettingsManager::commit_outcome_type outcome)
   {
      Qel::OStrAscStream reason;
      SettingsManager::format_commit_outcome(reason, outcome);
      StrAsc const text = Qel::format_positional(panel_text(text_commit_failed), {reason.str().c_str()});
      // the session is over, but the values not applied stay in view and
      // in the summary, which can keep them in a file
      Enable(true);
      // Enabling the panel is needed for the summary button, so the editors have to be locked one
      // by one.
      for(auto const &editor: editors)
         editor->enable(false);
      if(has_buttons)
      {
         apply_button->Enable(false);
         factory_defaults_button->Enable(false);
         cancel_button->Enable(false);
         read_file_button->Enable(false);
         summary_button->Enable(true);
      }
      show_page(text);
      event_session_ended::cpost(host, this, text, SharedPtr<Qel::Prydon::ConfigSummary>(), false, false);
   }

   void Tunewright::on_session_ended(SettingsManager *, bool cancelled)
   {
      // With the list empty, the next rebuild counts as a first build and makes all editors and
      // pages anew.
      drop_editors();
      for(auto *page: pages)
         page->clear();
      if(cancelled)
      {
         show_page(panel_text(text_cancelled));
         post_closing_event();
         return;
      }
      StrAsc const saved = panel_text(text_saved);
      show_page(saved);
      // Set by cancel_session when the user chose to apply before leaving, so the host is asked to
      // close instead of being given the summary.
      if(close_after_commit)
      {
         post_closing_event();
         return;
      }
      // This is the summary commit_changes took before the commit, completed with the manager's
      // errors before it goes to the host.
      if(summary.get_rep() != nullptr && manager.get_rep() != nullptr)
         summary->add_errors(*manager);
      saved_notice = true;
      event_session_ended::cpost(host, this, saved, summary, false, false);
   }

   void Tunewright::post_closing_event()
   {
      // Changes the manager still holds at this point are being given up, so the cancelled text
      // goes with the event; otherwise the text is empty.
      bool const changes = manager.get_rep() != nullptr && manager->has_changes();
      // The last flag is true only in this method and marks the end of a session after which the
      // panel is to close.
      event_session_ended::cpost(host, this, changes ? panel_text(text_cancelled) : StrAsc(),
         SharedPtr<Qel::Prydon::ConfigSummary>(), false, true);
   }

   void Tunewright::drop_editors()
   {
      // Each editor is taken off the chain before the list lets go of it, since the window keeps
      // plain pointers to its handlers. Going from the back undoes the pushes of rebuild in
      // reverse order.
      while(!editors.empty())
      {
         RemoveEventHandler(editors.back().get_rep());
         editors.pop_back();
      }
   }

   // Brings the editors in line with the manager's settings. An editor that already exists for a
   // setting and position is bound to the current objects and keeps its controls. Only a new
   // editor or a switch between tabs and a single page makes all pages be laid out again; in other
   // cases just the values and marks are refreshed.
   void Tunewright::rebuild()
   {
      SettingsManager &man = *manager;
      // uses_tabs starts as true and the notebook starts in the splitter, so a first device
      // without tabs goes through the switch from tabs to a single page below.
      bool const old_tabs = uses_tabs;
      uses_tabs = man.uses_tabs();
      bool relayout = old_tabs != uses_tabs;
      // In a first build the map below stays empty, so two settings with the same identifier and
      // position get an editor each. In a later build the second one finds the editor of the
      // first.
      bool const first_build = editors.empty();
      std::uint32_t auto_refreshed = 0;

      // The existing editors by setting and position, looked up once each:
      // the first of a pair wins, as a search from the front would find it.
      std::map<std::pair<std::uint16_t, std::int32_t>, CompEditorBase *> existing;
      for(auto const &editor: editors)
         existing.emplace(
            std::make_pair(editor->get_setting()->get_desc()->get_identifier(), editor->get_comp_pos()), editor.get_rep());

      // The existing editor of the setting at that position, else a new
      // one on the handler chain.
      auto place = [&](SharedPtr<Setting> const &setting, SharedPtr<CompBase> const &comp, std::int32_t pos) {
         auto const found = existing.find(std::make_pair(setting->get_desc()->get_identifier(), pos));
         if(found != existing.end())
         {
            found->second->bind(setting, comp);
            return;
         }
         // make_editor may add nothing, so the growth of the list tells whether there is an editor
         // to push. Pushing it lets it see events ahead of the panel; drop_editors takes it off
         // again.
         std::size_t const count = editors.size();
         make_editor(setting, comp, pos);
         if(editors.size() > count)
         {
            relayout = true;
            PushEventHandler(editors.back().get_rep());
            // a later build takes the editors it made itself too
            if(!first_build)
               existing.emplace(std::make_pair(setting->get_desc()->get_identifier(), pos), editors.back().get_rep());
         }
      };

      for(auto it = man.settings_begin(); it != man.settings_end(); ++it)
      {
         SharedPtr<Setting> const setting = *it;
         auto const desc = setting->get_desc();
         if(!desc->get_displayable())
            continue;
         if(desc->get_auto_refresh())
            ++auto_refreshed;
         // A setting with three components and a repeat count of 1 asks for three editors, at
         // positions 0, 1 and 2. With a repeat count of 2 or more it asks for a single one, at
         // position 0 and with a null component, that stands for the whole setting.
         if(desc->get_repeat_count() < 2)
         {
            std::int32_t pos = 0;
            for(auto comp = setting->comps_begin(); comp != setting->comps_end(); ++comp, ++pos)
               place(setting, *comp, pos);
         }
         else
            place(setting, SharedPtr<CompBase>(), 0);
      }

      if(relayout)
      {
         splitter->Hide();
         // Must happen before the pages are deleted: otherwise the editors would keep pointers to
         // destroyed controls, and create_controls would take them for a row already built.
         for(auto const &editor: editors)
            editor->release_controls();
         // When a device has no tabs the notebook is only taken out of the splitter and hidden,
         // not destroyed, so that a later device with tabs can have it back.
         if(old_tabs && uses_tabs)
            notebook->DeleteAllPages();
         else if(!old_tabs && uses_tabs)
         {
            wxWindow *single = splitter->GetWindow1();
            // ReplaceWindow neither hides nor deletes the window it takes out, so both windows are
            // switched by hand.
            splitter->ReplaceWindow(single, notebook);
            single->Hide();
            notebook->Show();
         }
         else if(old_tabs && !uses_tabs)
         {
            notebook->Hide();
            auto *single = new SettingsPanel(splitter, StrAsc());
            splitter->ReplaceWindow(notebook, single);
            notebook->DeleteAllPages();
         }
         else
         {
            // the controls of the released editors are still on it
            static_cast<SettingsPanel *>(splitter->GetWindow1())->clear();
         }

         // One name per editor in the order of the list, because page_of is indexed by the
         // editor's place in it further down.
         std::vector<StrAsc> tabs;
         for(auto const &editor: editors)
            tabs.push_back(editor->get_setting()->get_desc()->get_tab_name());
         TabPlan const plan = plan_tabs(tabs, uses_tabs, panel_text(text_main_tab));
         // The list may hold pointers to pages deleted just above, so it is filled again from
         // scratch.
         pages.clear();
         if(!uses_tabs)
            pages.push_back(static_cast<SettingsPanel *>(splitter->GetWindow1()));
         else
            for(auto const &tab: plan.pages)
            {
               pages.push_back(new SettingsPanel(notebook, tab));
               notebook->AddPage(pages.back(), make_wxString(tab), false);
            }

         std::vector<SettingsPanel *> const planned(pages.begin(), pages.end());
         std::vector<wxString> names;
         for(std::size_t i = 0; i < editors.size(); ++i)
         {
            auto const &editor = editors[i];
            names.push_back(editor->get_name());
            SettingsPanel *const page = planned[plan.page_of[i]];
            // The controls have to exist before show_value can fill them. Adding the editor to its
            // page is what later lets select_setting find the tab it is on.
            editor->create_controls(page, page->get_sizer());
            editor->show_value();
            page->add_editor(editor);
         }

         chooser->Clear();
         // The chooser is in order of names, not of editors, so an entry's index says nothing
         // about its editor; the choice is looked up by its text.
         std::sort(names.begin(), names.end());
         for(auto const &name: names)
            chooser->append_text(name);

         for(auto *page: pages)
         {
            page->FitInside();
            page->Layout();
         }
         splitter->Show();
         Layout();
      }
      else
      {
         // Editors may have been bound to other objects above, so their values are shown again
         // even though the layout stays.
         for(auto const &editor: editors)
            editor->show_value();
      }
      // factory defaults and summary files change values as typing does
      for(auto const &editor: editors)
         editor->show_mark(man.differs_from_device(*editor->get_setting()));
      start_periodic_refresh(auto_refreshed);
   }

   void Tunewright::start_periodic_refresh(std::uint32_t auto_refreshed)
   {
      std::uint32_t const interval = manager->get_device_desc()->get_refresh_interval();
      // Later rebuilds keep the schedule already running. None is started when the device gives no
      // interval or no displayed setting asks for a refresh.
      if(schedule_id != 0 || interval == 0 || auto_refreshed == 0)
         return;
      scheduler = make_scheduler();
      schedule_id = scheduler->start_schedule(this, Qel::LgrDate(), interval, false);
   }

   SharedPtr<Scheduler> Tunewright::make_scheduler()
   { return SharedPtr<Scheduler>(new Scheduler); }

   void Tunewright::on_schedule_due(std::uint32_t id)
   {
      // A round is left out while the last poll is still running, the refresh is paused or the
      // panel is not visible. It is also left out while there are unapplied changes, because
      // on_complete would redraw fields the user has edited. A skipped round is not made up for;
      // the next interval simply tries again.
      if(poll_pending || id != schedule_id || manager.get_rep() == nullptr || manager->has_changes() ||
         !auto_refresh || !IsShownOnScreen())
         return;
      std::uint32_t count = 0;
      for(auto it = manager->settings_begin(); it != manager->settings_end(); ++it)
      {
         if((*it)->get_desc()->get_auto_refresh())
         {
            ++count;
            add_setting(*it);
         }
      }
      // The settings added above go out as one request, and none is started when no setting asked
      // for it.
      if(count != 0)
      {
         start(manager->get_session(), manager->get_security_code());
         // Stays set until on_complete, so that a device slower than the interval does not get a
         // second poll on top of the first.
         poll_pending = true;
      }
   }

   void Tunewright::on_complete(std::uint32_t outcome)
   {
      // Cleared before the early return below, or a poll that ends during a pause would block all
      // later ones.
      poll_pending = false;
      // A result that arrives while the refresh is off is dropped, a failure included, so it
      // neither redraws the editors nor ends the session in the host's view.
      if(!auto_refresh)
         return;
      if(outcome == outcome_success)
      {
         for(auto const &editor: editors)
            if(editor->get_setting()->get_desc()->get_auto_refresh())
               editor->show_value();
         return;
      }
      // One failed poll stops the polling, so the host is told once and not again at each
      // interval.
      auto_refresh = false;
      Qel::OStrAscStream text;
      format_outcome(text, outcome);
      event_session_ended::cpost(host, this, text.str().c_str(), SharedPtr<Qel::Prydon::ConfigSummary>(), false,
         false);
   }

   void Tunewright::commit_changes()
   {
      SettingsManager &man = *manager;
      Enable(false);
      show_page(panel_text(text_saving));
      // Taken before the commit starts, since on_session_ended adds its errors to this object and
      // hands it on. How the commit went arrives in on_session_ended or on_commit_failure.
      summary.bind(new Qel::Prydon::ConfigSummary(man, true));
      man.commit();
   }

   // Returns true when this call ended nothing: the user chose to stay, or there is no manager and
   // the host is only told so. False means that a commit or a cancel is under way, whose end is
   // reported by a later callback.
   bool Tunewright::cancel_session()
   {
      enum { keep_session, apply_first, cancel_it } choice = keep_session;
      if(manager.get_rep() != nullptr)
      {
         // Without changes there is nothing to lose, so the session is cancelled without a
         // question. Otherwise Yes applies first and then closes, No drops the changes, and any
         // other answer keeps the session.
         if(manager->has_changes())
         {
            ModalCounter counter;
            wxMessageDialog box(this, make_wxString(panel_text(text_confirm_cancel)),
               make_wxString(panel_text(text_confirm_cancel_caption)), wxYES_NO | wxCANCEL);
            int answer;
            {
               // The inner block ends the pause as soon as the box is answered, before a commit or
               // cancel below begins.
               AutoRefreshPause pause(*this);
               answer = run_modal(modal_runner, box);
            }
            if(answer == wxID_YES)
               choice = apply_first;
            else if(answer == wxID_NO)
               choice = cancel_it;
         }
         else
            choice = cancel_it;
      }
      if(choice == apply_first)
      {
         commit_changes();
         close_after_commit = true;
      }
      else if(choice == cancel_it)
      {
         Enable(false);
         show_page(panel_text(text_cancelling));
         manager->cancel(true);
      }
      else if(manager.get_rep() == nullptr)
         event_session_ended::cpost(host, this, panel_text(text_cancel_without_session),
            SharedPtr<Qel::Prydon::ConfigSummary>(), false, false);
      return choice == keep_session;
   }

   void Tunewright::load_factory_defaults()
   {
      // Set before the revert starts, because on_revert_complete ignores a revert it does not find
      // announced here.
      loading_defaults = true;
      Enable(false);
      show_page(panel_text(text_reverting));
      manager->revert();
   }

   void Tunewright::read_summary_file()
   {
      DlgConfigBrowser browser(this, make_wxString(panel_text(text_choose_summary)), manager->get_library(),
         DlgConfigBrowser::mode_choosing, nullptr, work_folder);
      int answer;
      {
         ModalCounter counter;
         AutoRefreshPause pause(*this);
         answer = run_modal(modal_runner, browser);
      }
      if(answer != wxID_OK)
         return;
      try
      {
         // The loaded file replaces the panel's summary, so a print or preview request made after
         // this prints the file's values until another summary is bound.
         summary.bind(new Qel::Prydon::ConfigSummary(browser.get_summary_file_name().c_str(), manager->get_library()));
         summary->apply(*manager, false);
         rebuild();
         if(has_buttons)
         {
            apply_button->Enable(true);
            cancel_button->Enable(true);
         }
         event_setting_changed::cpost(host, this);
      }
      catch(std::exception &e)
      {
         // whatever the apply wrote before it failed is what Apply would
         // commit: the editors and the buttons show it before the box
         try
         {
            rebuild();
            // The rules have to be checked again before can_commit is asked, as a file applied in
            // part can leave values that break one.
            check_enabled();
            if(manager->has_changes())
            {
               if(has_buttons)
               {
                  apply_button->Enable(can_commit());
                  cancel_button->Enable(true);
               }
               event_setting_changed::cpost(host, this);
            }
         }
         catch(std::exception &again)
         {
            // the box below tells of the first failure, which is what the user acted on
            Qel::trace("redraw after a failed apply failed: %s", again.what());
         }
         ModalCounter counter;
         wxMessageDialog box(this, make_wxString(e.what()), make_wxString(panel_text(text_application_error)),
            wxOK | wxICON_ERROR);
         run_modal(modal_runner, box);
      }
   }

   void Tunewright::show_summary()
   {
      try
      {
         ModalCounter counter;
         // Taken anew at each call, so the dialog shows the manager's values of this moment. It
         // stays bound afterwards, and the print and preview requests use it.
         summary.bind(new Qel::Prydon::ConfigSummary(*manager, false));
         DlgConfigSummary dialog(this, make_wxString(panel_text(text_summary_title)), summary, printing, work_folder);
         AutoRefreshPause pause(*this);
         run_modal(modal_runner, dialog);
      }
      catch(std::exception &e)
      {
         // the summary button of a panel without settings does nothing
         Qel::trace("summary not shown: %s", e.what());
      }
   }

   void Tunewright::refresh_settings()
   {
      // An optional callback of the owner. When it returns true it has taken over the reload and
      // nothing more is done here; when unset or false, the manager reloads the settings itself.
      if(reconnect && reconnect())
         return;
      try
      {
         Enable(false);
         show_page(panel_text(text_reloading));
         manager->refresh();
      }
      catch(std::exception &e)
      {
         show_page(e.what());
      }
   }

   // Acts on the first editor with exactly this name and does nothing when there is none. The
   // editor does not know its tab, so the page that holds it is searched for, and then the
   // notebook page with the same caption.
   void Tunewright::select_setting(wxString const &name)
   {
      for(auto const &editor: editors)
      {
         if(editor->get_name() != name)
            continue;
         if(uses_tabs)
         {
            for(auto const *page: pages)
            {
               auto const &held = page->get_editors();
               if(std::none_of(held.begin(), held.end(),
                     [&](SharedPtr<CompEditorBase> const &e) { return e.get_rep() == editor.get_rep(); }))
                  continue;
               wxString const caption = make_wxString(page->get_tab_name());
               for(std::size_t i = 0; i < notebook->GetPageCount(); ++i)
               {
                  if(notebook->GetPageText(i) == caption)
                  {
                     // ChangeSelection turns the page without sending page change events, unlike
                     // the SetSelection that on_page_command uses.
                     notebook->ChangeSelection(i);
                     break;
                  }
               }
            }
         }
         // Comes after the page is turned, because a control on a hidden page cannot take the
         // focus.
         editor->set_focus();
         return;
      }
   }

   void Tunewright::on_page_command(wxCommandEvent &event)
   {
      // The extra value marks a command that a panel has already answered at its first or last
      // page. It is passed on untouched, as it is when there are no tabs.
      if(!uses_tabs || event.GetExtraLong() != 0)
      {
         event.Skip();
         return;
      }
      int const count = static_cast<int>(notebook->GetPageCount());
      if(count == 0)
         return;
      int const current = notebook->GetSelection();
      int target;
      if(event.GetId() == id_next_page)
      {
         // At the end the panel wraps round and also passes the marked command on to the handlers
         // outside it. With three pages, next from index 2 goes to (2 + 1) % 3 = 0 and travels on,
         // while next from 0 goes to 1 and stops here.
         if(current == count - 1)
         {
            event.SetExtraLong(1);
            event.Skip();
         }
         target = (current + 1) % count;
      }
      else
      {
         // Index 0 wraps to the last page. The test also covers -1, which the notebook returns
         // when no page is selected.
         if(current <= 0)
         {
            event.SetExtraLong(1);
            event.Skip();
         }
         target = current <= 0 ? count - 1 : current - 1;
      }
      notebook->SetSelection(static_cast<std::size_t>(target));
   }

   void Tunewright::on_summary_request(SummaryRequestEvent &event)
   {
      // Prints whichever summary was bound last, on the printer the event brings along and not the
      // panel's own. If either is missing the request is dropped.
      if(summary.get_rep() == nullptr || event.printing == nullptr)
         return;
      Qel::Html::Document document("Settings Summary");
      summary->format_html(document);
      wxString const html = html_page_text(document);
      if(event.GetEventType() == myEVT_PRINT_SUMMARY_REQUEST)
         event.printing->print_text(html, wxEmptyString);
      else
         event.printing->preview_text(html, wxEmptyString);
   }

   void Tunewright::on_chooser(wxCommandEvent &event)
   {
      select_setting(event.GetString());
   }

   void Tunewright::on_button(wxCommandEvent &event)
   {
      switch(event.GetId())
      {
      case id_apply:
         commit_changes();
         break;
      case id_factory_defaults:
         load_factory_defaults();
         break;
      case id_cancel:
         cancel_session();
         break;
      case id_read_file:
         read_summary_file();
         break;
      case id_summary:
         show_summary();
         break;
      }
   }

   // Replaces only the page on view. The help text of the setting is kept, and the next
   // show_help_page brings it back.
   void Tunewright::on_button_focus(wxCommandEvent &event)
   {
      switch(event.GetId())
      {
      case id_apply:
         show_page(panel_text(text_apply_help));
         break;
      case id_factory_defaults:
         show_page(panel_text(text_defaults_help));
         break;
      case id_cancel:
         show_page(panel_text(text_cancel_help));
         break;
      case id_read_file:
         show_page(panel_text(text_read_file_help));
         break;
      case id_summary:
         show_page(panel_text(text_summary_help));
         break;
      }
   }

   void Tunewright::on_refresh_command(wxCommandEvent &)
   {
      refresh_settings();
   }

   void Tunewright::on_sash_changed(wxSplitterEvent &event)
   {
      event_sash_pos_changed::cpost(host, this, event.GetSashPosition());
      // Skipped so that the splitter's own handling of the move still takes place.
      event.Skip();
   }

   void Tunewright::set_sash_pos(std::int32_t pixels)
   {
      // The minimum pane size set in the constructor also limits a position given here, so
      // get_sash_pos may return another value.
      splitter->SetSashPosition(pixels, true);
   }

   std::int32_t Tunewright::get_sash_pos() const
   {
      return splitter->GetSashPosition();
   }

   StrAsc Tunewright::make_help_page() const
   {
      // The messages are joined in at each drawing and not stored in help_text, so they disappear
      // once the rules are met.
      return with_rule_block(help_text, rule_messages);
   }

   void Tunewright::show_help_page()
   {
      // Set before the page, so that the folder is in place while the page loads.
      help_pane->set_text_page_folder(help_folder.c_str());
      show_page(make_help_page());
   }

   void Tunewright::on_help_link(MyHtmlWindowLinkEvent &event)
   {
      // A link without a file name is left to the default handling.
      if(event.file.empty())
      {
         event.Skip();
         return;
      }
      // the linked page becomes the help, and its folder the base of its links
      event.follow = false;
      show_help(make_StrAsc(event.file), true);
   }

   void Tunewright::show_page(StrAsc const &page)
   {
      help_pane->SetPage(make_wxString(page));
   }

   void Tunewright::on_opening_url(MyHtmlWindowOpeningUrlEvent &event)
   {
      // A redirect makes the window ask again with the new address. The flag marks that second
      // call, which goes through unchanged; without it the folder would be put in front of the
      // address again and again. Calls are therefore expected in pairs, one redirected and one let
      // through.
      if(link_redirected)
         link_redirected = false;
      else
      {
         // Names in a help page are relative to its folder: with "/opt/help" as the folder,
         // "pic.png" becomes "/opt/help/pic.png" and then a file URL.
         StrAsc name(help_folder);
         name += "/";
         name += make_StrAsc(event.url);
         event.redirect = wxFileSystem::FileNameToURL(wxFileName(make_wxString(name)));
         event.status = wxHTML_REDIRECT;
         link_redirected = true;
      }
      event.Skip();
   }
}
