#ifndef ZARVELGRAPH_APP_MYNODE_H
#define ZARVELGRAPH_APP_MYNODE_H

#include "messaging/EventReceiver.h"
#include "messaging/OneShot.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/NetworkTracker.h"
#include "messaging/zvrouter/Pinger.h"
#include "messaging/zvrouter/RouterResetter.h"
#include "zarvelgraph/app/DialogNode.h"
#include "zarvelgraph/app/NodeHost.h"
#include "zarvelgraph/app/SettingsNode.h"
#include "zarvelgraph/canvas/ShapeBase.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>

class SettingsDialog;

namespace ZarvelGraph
{
   class AppConfig;
   class NodeFinderDialog;
   class PingDialog;
}

// One node of the followed network on the graph view: its label in a
// rounded box, with a position the user may pin, kept per network and
// address in the per-server settings. It runs the node's commands (reset or
// verify, a ping run) and owns the node's dialogs. GUI thread only.
class MyNode:
   public Shapes::ShapeBase,
   public Ivra::ZvRouter::RouterResetterClient,
   public Qel::EventReceiver,
   public Ivra::ZvRouter::PingerClient,
   public Ivra::ZvRouter::CommResourceManagerClient,
   public OneShotClient,
   public ZarvelGraph::DialogNode,
   public ZarvelGraph::SettingsNode
{
public:
   using record_type = Ivra::ZvRouter::NetworkTrackerHelpers::node_type;

   // Pings wanted when a run goes on until stopped.
   static constexpr std::uint32_t until_stopped = 4294967295u;

   MyNode(record_type const &record, ZarvelGraph::NodeHost *host);
   ~MyNode() override;

   // Below a scale of 1 the box and its label shrink with the scale, down
   // to a label that can still be read; further out the node is a mark.
   static constexpr double smallest_box_scale = 7.0 / 12.0;
   static constexpr int mark_size = 5;

   void draw(wxDC &dc) override;
   void draw_selected(wxDC &dc) override;
   void draw_overlay(wxDC &dc) override;
   void draw_label(wxDC &dc) override;
   // The label, while the node is a mark.
   void write_tooltip(std::ostream &out) override;
   void on_right_click(wxPoint const &point) override;
   void on_left_up(wxPoint const &point) override;
   // Every move is stored, pinned or not.
   void set_position(Shapes::WorldPoint const &point, bool refresh) override;
   int get_width() override;
   int get_height() override;
   bool is_line() override;
   double get_margin() override;
   int next_free_side() override;
   bool on_mouse(wxMouseEvent &event) override;

   // A mark shows its label beside it while the node is selected.
   void set_label_beside_mark(bool on)
   { label_beside_mark = on; }
   bool is_mark() const;

   void set_record(record_type const &record_);
   record_type const &get_record() const override
   { return record; }
   std::uint16_t get_address() const
   { return record.address; }

   // " [address] " and, with a server device, its name and a blank (UTF-8).
   Qel::StrAsc get_node_label() const;

   void set_locked(bool locked_, bool save);
   bool get_locked() const
   { return locked; }

   // Whether the node may leave the view: no line ends at it and none of
   // its dialogs is shown.
   bool can_remove();
   // The node's dialogs that are shown.
   virtual bool has_shown_dialog();

   // Hands a node's new label to the node's ping dialog, when it has one.
   void rename_in_ping_dialog(Qel::StrAsc const &label, std::uint16_t address, bool present);

   // Reset (true) or only verify (false) the node's routing; refused while
   // one runs.
   void reset_node(bool reset);
   void open_settings_dialog();
   void open_ping_dialog();
   void open_search_dialog();

   // The dialogs' side.
   Qel::EventReceiver *get_dialog_receiver() override
   { return this; }
   bool start_ping(std::uint32_t count, std::uint32_t packet_size, std::int32_t delay, bool keep_connection,
      std::uint16_t control_destination) override;
   void stop_ping() override;
   std::vector<ZarvelGraph::GraphNodeName> list_graph_nodes() override;
   Ivra::ClientBase *get_logged_on_client() override;
   std::vector<Qel::StrUni> get_port_names() override;
   OneShot &get_one_shot() override;
   void add_log_at(Qel::LgrDate const &time, Qel::StrAsc const &message) override;

   // The settings dialog's side.
   Qel::SharedPtr<Ivra::ClientBase> get_session_client() override;
   Qel::StrAsc get_network_name() override;
   PanelTunewright2::HtmlPrinter *get_panel_printer() override
   { return host->get_panel_printer(); }

   void on_complete(Ivra::ZvRouter::RouterResetter *resetter, std::uint32_t outcome) override;
   void on_ping_complete(Ivra::ZvRouter::Pinger *pinger, std::uint32_t outcome, std::uint32_t round_trip_ms,
      std::uint16_t bytes) override;
   void on_comm_resource_started(Ivra::ZvRouter::CommResourceManager *manager) override;
   void on_comm_resource_failed(Ivra::ZvRouter::CommResourceManager *manager, std::uint32_t failure) override;
   void onOneShotFired(std::uint32_t id) override;
   void receive(Qel::SharedPtr<Qel::Event> &event) override;

   // For tests.
   bool is_pinging() const
   { return pinging; }
   bool is_resetting() const
   { return resetter.get_rep() != nullptr; }
   bool holds_comm_resource() const
   { return comm_resource.get_rep() != nullptr; }
   ZarvelGraph::PingDialog *get_ping_dialog() const
   { return ping_dialog; }
   ZarvelGraph::NodeFinderDialog *get_search_dialog() const
   { return search_dialog; }
   SettingsDialog *get_settings_dialog() const
   { return settings_dialog; }
   ZarvelGraph::NodeHost *get_host() const
   { return host; }

private:
   void main_log(wxString const &text);
   void ping_log(wxString const &text);
   void ping_log_at(Qel::LgrDate const &time, wxString const &text);
   void start_pinger();
   void start_managed_ping();
   // A run waits for its first ping.
   bool pinger_idle() const;
   void release_comm_resource();
   void finish_ping();
   // The canvas's scale, but at most 1.
   double box_scale() const;

   Qel::SharedPtr<Ivra::ZvRouter::RouterResetter> resetter;
   Qel::SharedPtr<Ivra::ZvRouter::Pinger> pinger;
   SettingsDialog *settings_dialog;
   ZarvelGraph::PingDialog *ping_dialog;
   ZarvelGraph::NodeFinderDialog *search_dialog;
   ZarvelGraph::NodeHost *host;
   bool label_beside_mark = false;
   bool locked;
   bool pinging;
   std::uint32_t count;
   std::uint32_t received;
   std::uint32_t lost;
   std::int32_t delay;
   std::uint32_t timer_id;
   std::uint32_t maximum;
   std::uint32_t minimum;
   std::uint32_t total;
   Qel::SharedPtr<Ivra::ZvRouter::CommResourceManager> comm_resource;
   bool keep_connection;
   record_type record;
   Qel::SharedPtr<ZarvelGraph::AppConfig> settings;
   // A transaction that reported its end is kept until the next one: it may
   // still be on the call stack of its own report.
   Qel::SharedPtr<Ivra::ZvRouter::RouterResetter> ended_resetter;
   Qel::SharedPtr<Ivra::ZvRouter::CommResourceManager> ended_comm_resource;
};

#endif
