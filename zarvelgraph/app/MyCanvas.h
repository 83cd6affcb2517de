#ifndef ZARVELGRAPH_APP_MYCANVAS_H
#define ZARVELGRAPH_APP_MYCANVAS_H

#include "messaging/EventReceiver.h"
#include "messaging/OneShot.h"
#include "messaging/ProgramRunner.h"
#include "messaging/device/SettingSetter.h"
#include "messaging/tdwl/SettingSetter.h"
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/NetworkTracker.h"
#include "messaging/zvrouter/RouterResetter.h"
#include "settings/panel/ModalRunner.h"
#include "zarvelgraph/app/NodeListView.h"
#include "zarvelgraph/canvas/CanvasBase.h"

#include "core/LoginManager.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

class MyLink;
class wxDialog;
class MyNode;

namespace ZarvelGraph
{
   class MyFrame;
}

// The graph view: logs on to the server, lists its routers into the frame's
// router choice, follows the network of the chosen router and draws it, laid
// out by the outside layout program; it runs the node commands, keeps two
// selected nodes with the route between them, and the view of each network.
// GUI thread only.
class MyCanvas:
   public Shapes::CanvasBase,
   public OneShotClient,
   public Qel::EventReceiver,
   public Ivra::Tdwl::ZarvelRoutersEnumeratorClient,
   public Ivra::ZvRouter::RouterResetterClient,
   public Ivra::ZvRouter::NetworkTrackerClient,
   public Ivra::Tdwl::SettingSetterClient,
   public Ivra::Device::SettingSetterClient,
   public ZarvelGraph::NodeListView
{
public:
   using node_type = Ivra::ZvRouter::NetworkTrackerHelpers::node_type;
   using NetworkTracker = Ivra::ZvRouter::NetworkTracker;

   // How long a failed connection or tracker waits before the next try.
   static constexpr std::uint32_t default_retry_ms = 30000;
   static constexpr std::uint32_t layout_delay_ms = 500;
   static constexpr std::uint32_t sweep_ms = 5000;
   static constexpr std::uint32_t layout_timeout_ms = 30000;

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
   MyCanvas(ZarvelGraph::MyFrame *frame, Qel::SharedPtr<Qel::LoginManager> login_store, wxWindow *parent);
   ~MyCanvas() override;

   // Connection and start-up.
   void start();
   void set_closing();
   void cancel_connect_timers();
   void connect();
   void start_connection(Qel::SharedPtr<Ivra::ClientBase> client);
   void start_tracker();
   void reset_graph();
   wxString get_selected_router();
   ZarvelGraph::MyFrame *get_frame() const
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
   { return show_metrics; }
   void do_layout();
   // Zooms out until every node shows; never beyond the smallest zoom step.
   void fit_graph();
   static constexpr double smallest_fit_scale = 0.25;
   bool write_dot_file();
   bool read_plain_layout();
   // The layout program; by default "dot" beside the program, else "dot"
   // from the PATH.
   void set_layout_program(Qel::StrAsc const &program)
   { layout_program = program; }
   Qel::StrAsc const &get_layout_program() const
   { return layout_program; }
   // Where the graph files go: a directory of this process's own.
   Qel::StrAsc const &get_layout_dir() const
   { return layout_dir; }
   Qel::StrAsc const &get_work_dir() const
   { return work_dir; }

   // The node commands.
   void popup_node_menu(MyNode *node, wxPoint const &point);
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
   void on_node_clicked(MyNode *node);
   void set_selected_node(MyNode *node);
   MyNode *get_selected_node();
   MyNode *get_previous_node();
   void unlock_all_positions();
   void clear_route();
   bool find_route();
   bool is_route_shown() const
   { return route_shown; }

   // The node list's side.
   void list_nodes(std::vector<ZarvelGraph::NodeListEntry> &nodes) override;
   bool set_menu_node(std::uint16_t address) override;
   void add_node_menu_items(wxMenu &menu) override;
   void select_menu_node() override;
   wxEvtHandler *get_command_handler() override;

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
   { return tracker.get_rep(); }
   Ivra::Tdwl::ZarvelRoutersEnumerator *get_routers_enumerator() const
   { return routers_enumerator.get_rep(); }
   // The logged-on server client, whose session other clients share.
   Qel::SharedPtr<Ivra::ClientBase> get_logged_on_client() const
   { return Qel::SharedPtr<Ivra::ClientBase>(routers_enumerator); }
   bool is_tracker_started() const
   { return tracker_started; }
   std::int32_t get_graph_width() const
   { return graph_width; }
   std::int32_t get_graph_height() const
   { return graph_height; }
   std::uint32_t get_layout_count() const
   { return layout_count; }
   std::uint32_t get_connection_attempts() const
   { return connection_attempts; }

   void receive(Qel::SharedPtr<Qel::Event> &event) override;
   void onOneShotFired(std::uint32_t timer_id) override;

   void on_router_added(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator, Qel::StrUni const &name) override;
   void on_router_deleted(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator, Qel::StrUni const &name) override;
   void on_started(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator) override;
   void on_failure(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator, std::uint32_t code) override;

   void on_started(NetworkTracker *tracker) override;
   void on_failure(NetworkTracker *tracker, std::uint32_t code) override;
   void on_node_added(NetworkTracker *tracker, node_type const &node) override;
   void on_node_deleted(NetworkTracker *tracker, node_type const &node) override;
   void on_node_changed(NetworkTracker *tracker, node_type const &node) override;
   void on_link_added(
      NetworkTracker *tracker, node_type const &a, node_type const &b, std::uint32_t cost, bool is_static) override;
   void on_link_deleted(NetworkTracker *tracker, node_type const &a, node_type const &b) override;
   void on_link_changed(
      NetworkTracker *tracker, node_type const &a, node_type const &b, std::uint32_t cost, bool is_static) override;

   void on_complete(Ivra::ZvRouter::RouterResetter *resetter, std::uint32_t outcome) override;
   void on_complete(Ivra::Tdwl::SettingSetter *setter, std::uint32_t outcome) override;
   void on_complete(Ivra::Device::SettingSetter *setter, std::uint32_t outcome) override;

private:
   void on_mouse(wxMouseEvent &event);
   void on_capture_lost(wxMouseCaptureLostEvent &event);
   MyNode *node_at(std::optional<std::uint16_t> const &address);
   void set_normal_colour(MyNode *node);
   void select_and_route(MyNode *node);
   void show_route();
   std::uint32_t access_level() const;
   OneShot &timers();
   bool automatic_logon() const
   { return login_store->automatic; }
   Qel::StrAsc server_text() const;
   void begin_busy();
   void end_busy();
   void create_router();
   void log(wxString const &text);
   bool filtered_out(bool is_static) const;
   void selection_fix_up(MyNode *node);
   void remove_orphan(std::uint16_t address);
   void add_link(node_type const &a, node_type const &b, std::uint32_t cost, bool is_static);
   void remove_link_of(std::uint16_t a, std::uint16_t b, bool filtered);
   void sweep();
   void layout_failed(wxString const &text);

   Qel::SharedPtr<Qel::LoginManager> login_store;
   Qel::SharedPtr<Ivra::Tdwl::ZarvelRoutersEnumerator> routers_enumerator;
   bool layout_wanted;
   std::uint32_t connect_timer;
   std::uint32_t tracker_timer;
   std::uint32_t layout_timer;
   bool closing;
   // Held by address, so that a node that has left is never touched.
   std::optional<std::uint16_t> selected_node;
   std::optional<std::uint16_t> previous_node;
   std::optional<std::uint16_t> menu_node;
   bool route_shown;
   bool show_metrics;
   Qel::StrAsc dot_graph_attributes;
   Qel::StrAsc dot_node_attributes;
   Qel::StrAsc dot_edge_attributes;
   double graph_scale;
   Qel::SharedPtr<Qel::Win32::ProgramRunner> layout_runner;
   Qel::SharedPtr<Ivra::ZvRouter::RouterResetter> resetter;
   bool broadcast_pending;
   Qel::SharedPtr<Ivra::Tdwl::SettingSetter> server_setting_setter;
   Qel::SharedPtr<Ivra::Device::SettingSetter> device_setting_setter;
   std::int32_t graph_width;
   std::int32_t graph_height;
   std::int32_t last_mouse_x;
   std::int32_t last_mouse_y;
   ZarvelGraph::MyFrame *frame;
   Qel::SharedPtr<NetworkTracker> tracker;
   std::int32_t link_filter;
   Qel::StrAsc work_dir;
   bool tracker_started;
   std::uint32_t router_timer;
   std::uint32_t sweep_timer;

   Qel::StrAsc layout_dir;
   Qel::StrAsc layout_program;
   bool busy;
   // a failed layout is told once, until one succeeds
   bool layout_failure_told;
   // a network with no zoom of its own is fitted to the view once laid out
   bool fit_after_layout = false;
   std::uint32_t layout_count;
   std::uint32_t connection_attempts;
   std::uint32_t retry_ms;
   // A setter that reported its end is kept until the next one: it may
   // still be on the call stack of its own report.
   Qel::SharedPtr<Ivra::Tdwl::SettingSetter> ended_server_setter;
   Qel::SharedPtr<Ivra::Device::SettingSetter> ended_device_setter;
   ModalRunner modal_runner;

   wxDECLARE_EVENT_TABLE();
};

#endif
