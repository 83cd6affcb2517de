#ifndef ZARVELGRAPH_APP_MYFRAME_H
#define ZARVELGRAPH_APP_MYFRAME_H

#include "messaging/OneShot.h"
#include "zarvelgraph/app/FrameManager.h"
#include "zarvelgraph/app/MyStatusBar.h"
#include "zarvelgraph/app/ServerLink.h"
#include "zarvelgraph/app/ViewFrame.h"
#include "zarvelgraph/app/logic/AppConfig.h"
#include "zarvelgraph/app/logic/LogLines.h"

#include "core/LgrDate.h"
#include "core/LoginManager.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include "platform/CommandRecord.h"

#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <vector>

class MyCanvas;
class MyNode;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxGrid;
class wxHtmlEasyPrinting;
class wxArtProvider;
class wxPanel;

namespace PanelTunewright2
{
   class HtmlPrinter;
}

namespace platform
{
   class CommandBar;
}

namespace ZarvelGraph
{
   class ComponentList;

   // ZarvelGraph's only top-level window: the graph view in the middle, the
   // event log, the tool bar with the router choice and the zoom box, the
   // status bar, the menus. GUI thread only.
   class MyFrame:
      public wxFrame, public MyStatusBarClient, public OneShotClient, public ServerLinkHost, public ViewFrame
   {
   public:
      // How long the router choice stays still before the network menu is
      // built again.
      static constexpr std::uint32_t frame_timer_ms = 500;
      // How often an exit that waits for device settings looks again.
      static constexpr int exit_wait_ms = 100;

      MyFrame(
         Qel::SharedPtr<Qel::LoginManager> login_store, wxString const &title, wxPoint const &position,
         wxSize const &size, long style);
      ~MyFrame() override;

      // The event log; both return the line's time stamp.
      Qel::StrAsc add_log(wxString const &message) override;
      Qel::StrAsc add_log_at(Qel::LgrDate const &time, wxString const &message) override;
      void clear_log() override;
      // Replaces the file with the log's lines; false when that failed.
      bool save_log_to(wxString const &path);
      // The same, with the reason of a failure (the old file stays whole).
      bool save_log_to(wxString const &path, std::string &error);

      void on_router_added(Qel::StrAsc const &name) override;
      void on_router_deleted(Qel::StrAsc const &name) override;
      void clear_routers() override;
      wxString get_selected_router() override;
      void update_zoom_text() override;
      // The graph's size changed after a layout.
      void layout_resized() override;

      void start_network_mapper() override;
      void refresh_node_list() override;
      // The view's selection moved.
      void select_in_node_list(MyNode *node) override;
      void save_settings();
      // After another server was chosen: the old one's settings saved, the
      // new one's applied.
      void reload_settings() override;

      ServerLink &get_server_link() const
      { return *server_link; }
      std::vector<Qel::StrUni> get_port_names() const override
      { return server_link->get_port_names(); }
      ComponentList *get_node_list() const
      { return node_list; }

      // The server link's side.
      wxTopLevelWindow *get_frame() override;
      void show_select_server(bool shown) override;
      Qel::EventReceiver *get_view_receiver() override;
      ConnectionStatus *get_status() override;
      void log_line(wxString const &line) override;
      void cancel_connect_timers() override;
      void clear_tracker_started() override;
      void choose_saved_router() override;
      Ivra::ClientBase *get_enumeration_client() override;
      // Closes the frame as File > Exit does (a close the frame may veto);
      // false when the user chose to keep the program running.
      bool close_asking() override;
      // True while an exit waits for device settings to be applied or
      // cancelled before the frame closes.
      bool is_exit_waiting() const
      { return !exit_waits.empty(); }

      MyCanvas *get_canvas() const
      { return canvas; }
      MyStatusBar *get_status_bar() const override
      { return status_bar; }
      wxAuiManager &get_manager()
      { return manager; }
      wxChoice *get_router_choice() const
      { return router_choice; }
      wxAuiToolBar *get_tool_bar() const
      { return tool_bar; }
      wxComboBox *get_zoom_box() const
      { return zoom_box; }
      wxGrid *get_log_grid() const
      { return log_grid; }
      wxMenu *get_network_menu() const
      { return network_menu; }
      LogLines const &get_log_lines() const
      { return log_lines; }
      wxHtmlEasyPrinting *get_html_printer() const
      { return html_printer; }
      // The same printer as the settings panel prints through it.
      PanelTunewright2::HtmlPrinter *get_panel_printer() const override
      { return panel_printer.get(); }
      Qel::SharedPtr<Qel::LoginManager> const &get_login_store() const
      { return login_store; }

      // The help page: next to the program unless a test names another.
      wxString get_help_file() const;
      void set_help_file(wxString const &path)
      { help_file = path; }

      bool can_select_server() const override;

      void on_status_double_click() override;
      void onOneShotFired(std::uint32_t timer_id) override;

      // Handlers, public for the tests that drive them.
      void on_zoom(wxCommandEvent &event);
      void on_zoom_text(wxCommandEvent &event);
      void on_router_choice(wxCommandEvent &event);
      void on_pause_log(wxCommandEvent &event);
      void on_clear_log(wxCommandEvent &event);
      void on_save_log(wxCommandEvent &event);

   private:
      void build_menus();
      // The menus' items and the tool bar's tools, one record each.
      struct FrameState
      {
      };
      using FrameCommand = platform::CommandRecord<FrameState>;
      enum frame_menu : int
      {
         menu_file,
         menu_view,
         menu_network,
         menu_help
      };
      std::vector<FrameCommand> frame_commands();
      void build_toolbar();
      void build_log_pane();
      void build_node_list_pane();
      void load_layout(wxString const &layout);
      void arm_frame_timer();
      void show_followed_router();
      void build_port_menu();
      void show_log_rows(std::size_t first);
      void show_newest_log_row();
      // The message column: its messages' width, or the rest of the grid's.
      void fit_log_column();
      void on_log_grid_size(wxSizeEvent &event);
      // A default size grows to what the tool bar and the panes need.
      void grow_to_first_size();
      // A stored size and place, on a display that still shows it.
      void restore_geometry(wxPoint const &position, wxSize const &size);

      void on_select_server(wxCommandEvent &event);
      void on_show_list(wxCommandEvent &event);
      void on_show_log(wxCommandEvent &event);
      void on_show_hop_metrics(wxCommandEvent &event);
      void on_sort_by_name(wxCommandEvent &event);
      void on_print(wxCommandEvent &event);
      void on_exit(wxCommandEvent &event);
      void on_about(wxCommandEvent &event);
      void on_router_menu(wxCommandEvent &event);
      void on_show_toolbar(wxCommandEvent &event);
      void on_show_status_bar(wxCommandEvent &event);
      void on_help(wxCommandEvent &event);
      void on_restore_default_view(wxCommandEvent &event);
      void on_unlock_all(wxCommandEvent &event);
      void on_char_hook(wxKeyEvent &event);
      void on_close(wxCloseEvent &event);
      // Before an exit: each settings dialog with changes not applied asks
      // as its own close does.
      enum class ExitAnswer { close_now, keep_running, wait };
      ExitAnswer ask_settings_dialogs();
      void on_exit_wait(wxTimerEvent &event);
      void on_maximize(wxMaximizeEvent &event);
      void on_size(wxSizeEvent &event);
      void on_update_ui(wxUpdateUIEvent &event);
      void show_pane(char const *name, bool show);
      void sync_check_boxes();
      bool is_pane_shown(char const *name);
      void show_help();
      AppConfig &settings();

      std::uint32_t frame_timer;
      FrameManager manager;
      std::unique_ptr<platform::CommandBar> commands;
      wxMenu *file_menu;
      wxMenuItem *select_server_item;
      wxMenu *view_menu;
      wxMenu *network_menu;
      MyCanvas *canvas;
      wxAuiToolBar *tool_bar;
      wxString default_perspective;
      MyStatusBar *status_bar;
      wxChoice *router_choice;
      wxGrid *log_grid;
      wxCheckBox *list_check;
      wxCheckBox *hop_metrics_check;
      wxCheckBox *log_check;
      wxCheckBox *pause_check;
      wxComboBox *zoom_box;
      ComponentList *node_list;
      wxCheckBox *sort_check;
      std::unique_ptr<ServerLink> server_link;
      LogLines log_lines;
      Qel::SharedPtr<Qel::LoginManager> login_store;
      Qel::SharedPtr<AppConfig> config;
      wxHtmlEasyPrinting *html_printer;
      std::unique_ptr<PanelTunewright2::HtmlPrinter> panel_printer;
      bool load_problem_told;
      wxString help_file;
      // the message column's width as the toolkit fitted it to the messages
      int log_messages_width;
      // the settings dialogs an exit waits for, hidden while their commit
      // or cancel runs; the frame closes once they are gone
      std::vector<wxWeakRef<wxWindow>> exit_waits;
      wxTimer exit_timer;
      // set by a close the user's Cancel kept from going
      bool kept_open = false;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
