#ifndef ZARVELGRAPH_APP_MYCANVAS_H
#define ZARVELGRAPH_APP_MYCANVAS_H

#include "messaging/EventReceiver.h"
#include "messaging/OneShot.h"
#include "messaging/device/SettingSetter.h"
#include "messaging/tdwl/SettingSetter.h"
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/NetworkTracker.h"
#include "messaging/zvrouter/RouterResetter.h"
#include "settings/panel/ModalRunner.h"
#include "zarvelgraph/app/NodeHost.h"
#include "zarvelgraph/app/NodeListView.h"
#include "zarvelgraph/app/logic/NetworkModel.h"
#include "zarvelgraph/canvas/CanvasBase.h"

#include "core/LgrDate.h"
#include "core/LoginManager.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class MyLink;
class wxDialog;
class MyNode;

namespace ZarvelGraph
{
   class ViewFrame;
}

// The graph view: logs on to the server, lists its routers into the frame's
// router choice and has the network model follow the chosen router; it draws
// the model's nodes and links, laid out by the outside layout program, and
// forwards the user's input to it. It runs the node commands and keeps the
// view of each network. GUI thread only.
class MyCanvas:
   public Shapes::CanvasBase,
   public OneShotClient,
   public Qel::EventReceiver,
   public Ivra::Tdwl::ZarvelRoutersEnumeratorClient,
   public Ivra::ZvRouter::RouterResetterClient,
   public Ivra::Tdwl::SettingSetterClient,
   public Ivra::Device::SettingSetterClient,
   public ZarvelGraph::NodeListView,
   public ZarvelGraph::NodeHost,
   private ZarvelGraph::NetworkObserver
{
public:
   using node_type = Ivra::ZvRouter::NetworkTrackerHelpers::node_type;
   using NetworkTracker = Ivra::ZvRouter::NetworkTracker;

   // How long a failed connection or tracker waits before the next try.
   static constexpr std::uint32_t default_retry_ms = 30000;
   static constexpr std::uint32_t layout_delay_ms = ZarvelGraph::NetworkModel::layout_delay_ms;
   static constexpr std::uint32_t sweep_ms = ZarvelGraph::NetworkModel::sweep_ms;
   static constexpr std::uint32_t layout_timeout_ms = ZarvelGraph::NetworkModel::layout_timeout_ms;

   // The node menu's commands.
   enum command_id
   {
      id_reset_node = 7000,
      id_edit_settings = 7001,
      id_broadcast_reset = 7002,
      id_ping_node = 7003,
      id_change_address = 7004,
      id_search_neighbours = 7005,
      id_unlock_position = 7006,
      id_verify_routing = 7007,
      id_schedule_layout = 7008
   };

   // Throws a standard exception, after telling the user, when the work
   // directory cannot be made.
   MyCanvas(ZarvelGraph::ViewFrame *frame, Qel::SharedPtr<Qel::LoginManager> login_store, wxWindow *parent);
   ~MyCanvas() override;

   ZarvelGraph::NetworkModel &get_model()
   { return model; }

   // Connection and start-up.
   void start();
   void set_closing();
   void cancel_connect_timers();
   void connect();
   void start_connection(Qel::SharedPtr<Ivra::ClientBase> client);
   void start_tracker();
   void reset_graph();
   wxString get_selected_router() override;
   ZarvelGraph::ViewFrame *get_frame() const
   { return frame; }
   void clear_tracker_started()
   { tracker_started = false; }

   // The network.
   void set_link_filter(std::int32_t mode, bool restart);
   virtual void drop_link(std::uint16_t a, std::uint16_t b);
   void remove_shape(Shapes::ShapeBase *shape) override;
   void announce_node(Qel::StrAsc const &label, std::uint16_t address, bool present);
   MyNode *find_node(std::uint16_t address);
   shape_handle find_node_shape(std::uint16_t address);
   MyLink *find_link(std::uint16_t a, std::uint16_t b);

   // Layout.
   void schedule_layout();
   void set_show_metrics(bool on);
   bool get_show_metrics() const
   { return model.get_show_metrics(); }
   void do_layout();
   // Zooms out until every node shows; never beyond the smallest zoom step.
   void fit_graph();
   static constexpr double smallest_fit_scale = 0.25;
   bool write_dot_file();
   bool read_plain_layout();
   // The layout program; by default "dot" beside the program, else "dot"
   // from the PATH.
   void set_layout_program(Qel::StrAsc const &program)
   { model.set_layout_program(program); }
   Qel::StrAsc const &get_layout_program() const
   { return model.get_layout_program(); }
   // Where the graph files go: a directory of this process's own.
   Qel::StrAsc const &get_layout_dir() const
   { return model.get_layout_dir(); }
   Qel::StrAsc const &get_work_dir() const
   { return work_dir; }

   // The node commands.
   void popup_node_menu(MyNode *node, wxPoint const &point) override;
   // The node's items, offered by its kind and lock, and by the server's
   // interface version and the access level it granted.
   void add_node_menu_items(wxMenu &menu, MyNode *node);
   void on_command(wxCommandEvent &event);
   void broadcast_reset();
   void change_address();
   // Null once the node has left the graph.
   MyNode *get_menu_node();
   bool is_broadcast_pending() const
   { return broadcast_pending; }
   // For tests: the address dialog is shown through this, modally by default.
   void set_modal_runner(ModalRunner runner)
   { modal_runner = std::move(runner); }

   // Selection and route.
   void on_node_clicked(MyNode *node) override;
   void set_selected_node(MyNode *node);
   MyNode *get_selected_node();
   MyNode *get_previous_node();
   void unlock_all_positions();
   void clear_route();
   bool find_route();
   bool is_route_shown() const
   { return model.is_route_shown(); }

   // The node list's side.
   void list_nodes(std::vector<ZarvelGraph::NodeListEntry> &nodes) override;
   bool set_menu_node(std::uint16_t address) override;
   void add_node_menu_items(wxMenu &menu) override;
   void select_menu_node() override;
   wxEvtHandler *get_command_handler() override;

   // The node shapes' side.
   Shapes::CanvasBase *get_node_canvas() override
   { return this; }
   Qel::StrAsc add_log_at(Qel::LgrDate const &time, wxString const &line) override;
   std::vector<Qel::StrUni> get_port_names() override;
   std::vector<ZarvelGraph::GraphNodeName> list_graph_nodes() override;
   bool node_has_links(std::uint16_t address) override;
   void node_placed(std::uint16_t address, bool locked, Shapes::WorldPoint const &position) override;
   PanelTunewright2::HtmlPrinter *get_panel_printer() override;

   // Links under nodes; cost labels only with hop metrics on.
   void draw_shapes(wxDC &dc) override;
   // Store the view of the network as well.
   void set_scale(double scale) override;
   void set_origin(Shapes::WorldPoint const &origin) override;
   void prepare_draw(wxDC &dc) override;
   void on_right_up_empty(int x, int y) override;
   void on_left_up_empty(int x, int y) override;
   bool forward_mouse(wxMouseEvent &event) override;

   // For tests: the retry interval of failed connections and trackers.
   void set_retry_interval(std::uint32_t ms)
   { retry_ms = ms; }
   NetworkTracker *get_tracker() const
   { return model.get_tracker(); }
   Ivra::Tdwl::ZarvelRoutersEnumerator *get_routers_enumerator() const
   { return routers_enumerator.get_rep(); }
   // The logged-on server client, whose session other clients share.
   Qel::SharedPtr<Ivra::ClientBase> get_logged_on_client() const override
   { return Qel::SharedPtr<Ivra::ClientBase>(routers_enumerator); }
   bool is_tracker_started() const
   { return tracker_started; }
   std::int32_t get_graph_width() const
   { return model.get_graph_width(); }
   std::int32_t get_graph_height() const
   { return model.get_graph_height(); }
   std::uint32_t get_layout_count() const
   { return model.get_layout_count(); }
   std::uint32_t get_connection_attempts() const
   { return connection_attempts; }

   void receive(Qel::SharedPtr<Qel::Event> &event) override;
   void onOneShotFired(std::uint32_t timer_id) override;

   void on_router_added(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator, Qel::StrUni const &name) override;
   void on_router_deleted(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator, Qel::StrUni const &name) override;
   void on_started(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator) override;
   void on_failure(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator, std::uint32_t code) override;

   void on_complete(Ivra::ZvRouter::RouterResetter *resetter, std::uint32_t outcome) override;
   void on_complete(Ivra::Tdwl::SettingSetter *setter, std::uint32_t outcome) override;
   void on_complete(Ivra::Device::SettingSetter *setter, std::uint32_t outcome) override;

private:
   // Ctrl and the wheel zoom by the zoom steps about the pointer.
   void on_wheel_zoom(wxMouseEvent &event);
   // What the model tells.
   void on_tracker_started() override;
   void on_tracker_failed(std::uint32_t code) override;
   void on_node_added(ZarvelGraph::NetworkNode const &node) override;
   void on_node_changed(ZarvelGraph::NetworkNode const &node) override;
   void on_node_moved(ZarvelGraph::NetworkNode const &node) override;
   void on_node_removed(std::uint16_t address) override;
   void on_node_announced(Qel::StrAsc const &label, std::uint16_t address, bool present) override;
   void on_link_added(ZarvelGraph::NetworkLink const &link) override;
   void on_link_changed(ZarvelGraph::NetworkLink const &link) override;
   void on_link_removed(std::uint32_t id) override;
   void on_cleared() override;
   void on_selected(std::uint16_t address) override;
   void on_log(Qel::StrAsc const &line) override;
   void on_repaint(bool erase) override;
   void on_layout_starting() override;
   void on_graph_sized(int width, int height) override;
   void on_layout_read(bool placed_nodes) override;
   void on_layout_running(bool running) override;

   void on_mouse(wxMouseEvent &event);
   void on_capture_lost(wxMouseCaptureLostEvent &event);
   MyNode *node_at(std::optional<std::uint16_t> const &address);
   std::uint32_t access_level() const;
   OneShot &timers();
   bool automatic_logon() const
   { return login_store->automatic; }
   Qel::StrAsc server_text() const;
   void begin_busy();
   void end_busy();
   void create_router();
   void log(wxString const &text);
   // Tells in the log why the connection failed or ended, and what comes next.
   void log_connection_failure(std::uint32_t code, std::uint32_t retry_ms);

   Qel::SharedPtr<Qel::LoginManager> login_store;
   Qel::SharedPtr<Ivra::Tdwl::ZarvelRoutersEnumerator> routers_enumerator;
   std::uint32_t connect_timer;
   std::uint32_t tracker_timer;
   // Held by address, so that a node that has left is never touched.
   std::optional<std::uint16_t> menu_node;
   Qel::SharedPtr<Ivra::ZvRouter::RouterResetter> resetter;
   bool broadcast_pending;
   Qel::SharedPtr<Ivra::Tdwl::SettingSetter> server_setting_setter;
   Qel::SharedPtr<Ivra::Device::SettingSetter> device_setting_setter;
   std::int32_t last_mouse_x;
   std::int32_t last_mouse_y;
   ZarvelGraph::ViewFrame *frame;
   Qel::StrAsc work_dir;
   bool tracker_started;
   std::uint32_t router_timer;

   bool busy;
   // the current connection's routers were listed: a failure now is a loss
   bool enumerator_started = false;
   // The line that told why the last connection ended; a new connection
   // empties the log but this.
   std::optional<std::pair<Qel::LgrDate, wxString>> failure_line;
   // a network with no zoom of its own is fitted to the view once laid out
   bool fit_after_layout = false;
   std::uint32_t connection_attempts;
   std::uint32_t retry_ms;
   // A setter that reported its end is kept until the next one: it may
   // still be on the call stack of its own report.
   Qel::SharedPtr<Ivra::Tdwl::SettingSetter> ended_server_setter;
   Qel::SharedPtr<Ivra::Device::SettingSetter> ended_device_setter;
   ModalRunner modal_runner;

   // The shapes that draw the model's nodes and links.
   std::map<std::uint16_t, shape_handle> node_shapes;
   std::map<std::uint32_t, shape_handle> link_shapes;
   ZarvelGraph::NetworkModel model;
   // Declared last: it ends before anything the handlers use goes.
   ZarvelGraph::NetworkConnection model_connection;

   wxDECLARE_EVENT_TABLE();
};

#endif
