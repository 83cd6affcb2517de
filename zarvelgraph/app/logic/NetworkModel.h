#ifndef ZARVELGRAPH_APP_LOGIC_NETWORKMODEL_H
#define ZARVELGRAPH_APP_LOGIC_NETWORKMODEL_H

#include "messaging/EventReceiver.h"
#include "messaging/OneShot.h"
#include "messaging/zvrouter/NetworkTracker.h"
#include "zarvelgraph/app/logic/LayoutExchange.h"
#include "zarvelgraph/app/logic/LayoutRunner.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <unordered_map>
#include <vector>

namespace Ivra
{
   class ClientBase;
}

namespace ZarvelGraph
{
   using node_record = Ivra::ZvRouter::NetworkTrackerHelpers::node_type;

   // " [address] " and, with a server device, its name and a blank (UTF-8).
   Qel::StrAsc node_label(node_record const &record);

   // The fill a view gives a node: green for the tracked router, white for
   // the others, cyan while selected.
   enum class NodeFill
   {
      root,
      plain,
      selected
   };

   struct NetworkNode
   {
      node_record record;
      Qel::StrAsc label;  // UTF-8
      NodeFill fill = NodeFill::plain;
      // Where the view has the node, and whether the user pinned it there.
      bool locked = false;
      double x = 0;
      double y = 0;
      // A layout has placed it: an engine that takes places starts it there.
      bool laid_out = false;

      std::uint16_t address() const
      { return record.address; }
   };

   struct NetworkLink
   {
      // Given by the model, never reused while it lives.
      std::uint32_t id = 0;
      std::uint16_t a = 0;
      std::uint16_t b = 0;
      std::uint32_t cost = 0;  // milliseconds
      bool is_static = false;
      // On the highlighted route between the two selected nodes.
      bool on_route = false;
      // The cost label as the layout wrote it; empty with hop metrics off.
      Qel::StrAsc label;

      bool joins(std::uint16_t x, std::uint16_t y) const
      { return (a == x && b == y) || (a == y && b == x); }
      bool touches(std::uint16_t x) const
      { return a == x || b == x; }
   };

   // What a view of the network hears. The references are valid for the
   // call only. A handler may call the model back.
   class NetworkObserver
   {
   public:
      virtual ~NetworkObserver() = default;

      virtual void on_tracker_started()
      { }
      // The tracker has stopped.
      virtual void on_tracker_failed(std::uint32_t)
      { }
      virtual void on_node_added(NetworkNode const &)
      { }
      // Its record, label or fill changed.
      virtual void on_node_changed(NetworkNode const &)
      { }
      // The layout placed it.
      virtual void on_node_moved(NetworkNode const &)
      { }
      virtual void on_node_removed(std::uint16_t)
      { }
      // A node's label for the ping dialogs; present is false when it left.
      virtual void on_node_announced(Qel::StrAsc const &, std::uint16_t, bool)
      { }
      virtual void on_link_added(NetworkLink const &)
      { }
      // Its cost, kind, route mark or label changed.
      virtual void on_link_changed(NetworkLink const &)
      { }
      virtual void on_link_removed(std::uint32_t)
      { }
      // Every node and link has gone.
      virtual void on_cleared()
      { }
      // A node became the selected one.
      virtual void on_selected(std::uint16_t)
      { }
      // A line for the event log (UTF-8).
      virtual void on_log(Qel::StrAsc const &)
      { }
      virtual void on_repaint(bool)
      { }
      // A layout is about to write the graph.
      virtual void on_layout_starting()
      { }
      // The layout's graph size in pixels.
      virtual void on_graph_sized(int, int)
      { }
      // A layout was read back; whether it placed any node.
      virtual void on_layout_read(bool)
      { }
      // A layout is under way on its thread (one following another keeps it
      // so), or none is any more.
      virtual void on_layout_running(bool)
      { }
   };

   class NetworkModel;

   // An observer's tie to the model: destroying it, or the model going,
   // ends the tie, so that a view that has gone is never called.
   class [[nodiscard]] NetworkConnection
   {
   public:
      NetworkConnection() = default;
      NetworkConnection(NetworkConnection &&other) noexcept;
      NetworkConnection &operator=(NetworkConnection &&other) noexcept;
      NetworkConnection(NetworkConnection const &) = delete;
      NetworkConnection &operator=(NetworkConnection const &) = delete;
      ~NetworkConnection();

      void disconnect();
      bool connected() const;

   private:
      friend class NetworkModel;
      struct Slots;
      NetworkConnection(std::shared_ptr<Slots> const &slots, std::uint64_t id);

      std::weak_ptr<Slots> slots;
      std::uint64_t id = 0;
   };

   // The followed network without a window: the nodes and links the
   // tracker reports (one node per address), the two selected nodes and the
   // least-cost route between them, the layout timer and the exchange with
   // the layout program, and the sweep that removes nodes which could not
   // leave at once. It is the tracker's client and tells its observers of
   // every change. Links are indexed by their ends and nodes by address, so
   // that a report costs no walk through the graph. GUI thread only; with
   // the layout thread on, the layout program and the reading of its output
   // run on the runner's thread, and the read layout comes back, finished,
   // in an event.
   class NetworkModel:
      public Ivra::ZvRouter::NetworkTrackerClient,
      public OneShotClient,
      public Qel::EventReceiver
   {
   public:
      using NetworkTracker = Ivra::ZvRouter::NetworkTracker;

      static constexpr std::uint32_t layout_delay_ms = 500;
      static constexpr std::uint32_t sweep_ms = 5000;
      static constexpr std::uint32_t layout_timeout_ms = 30000;

      // Without a timer service nothing is scheduled.
      explicit NetworkModel(Qel::SharedPtr<OneShot> timers);
      ~NetworkModel() override;

      NetworkConnection connect(NetworkObserver *observer);

      // Whether a node may not leave yet besides its links (its dialogs are
      // shown, say); by default none is held.
      void set_hold_query(std::function<bool(std::uint16_t)> query)
      { held = std::move(query); }

      // Starts following the named router's network on the client's logon;
      // throws when the tracker cannot start.
      void start_tracker(Qel::StrUni const &router, Ivra::ClientBase *logged_on);
      NetworkTracker *get_tracker() const
      { return tracker.get_rep(); }
      void release_tracker();

      // Empties the graph and the selection; no layout until the tracker
      // reports its start again.
      void reset();

      std::vector<NetworkNode> const &get_nodes() const
      { return nodes; }
      // By id, which is the order they came in.
      std::map<std::uint32_t, NetworkLink> const &get_links() const
      { return links; }
      NetworkNode const *find_node(std::uint16_t address) const;
      // The first link joining the two, in either order.
      NetworkLink const *find_link(std::uint16_t a, std::uint16_t b) const;
      bool has_links(std::uint16_t address) const;

      // 1 static links only, 0 dynamic only, anything else all; false when
      // the mode was the one already set.
      bool set_link_filter(std::int32_t mode);
      std::int32_t get_link_filter() const
      { return link_filter; }
      void drop_link(std::uint16_t a, std::uint16_t b);

      // Removes the node, or, while it still has links or is held, leaves it
      // for the sweep.
      void remove_node(std::uint16_t address);
      // The view's own record of where a node is and whether it is pinned.
      void place_node(std::uint16_t address, bool locked, double x, double y);

      // Selection and route.
      void select(std::uint16_t address);
      void clear_selection();
      // A click on the empty canvas: clears a selection there is.
      void clear_selection_if_any();
      std::optional<std::uint16_t> get_selected() const
      { return selected; }
      std::optional<std::uint16_t> get_previous() const
      { return previous; }
      bool find_route();
      void clear_route();
      bool is_route_shown() const
      { return route_shown; }

      // Layout.
      // The first layout, a while after start-up.
      void start_layout_timer();
      void schedule_layout();
      void set_closing()
      { closing = true; }
      void set_show_metrics(bool on);
      bool get_show_metrics() const
      { return show_metrics; }
      void set_dot_attributes(GraphLayout::DotAttributes attributes)
      { dot_attributes = std::move(attributes); }
      // The graph files' directory (ending in a slash) and the program.
      void set_layout_files(Qel::StrAsc const &dir, Qel::StrAsc const &program);
      void set_layout_program(Qel::StrAsc const &program)
      { layout_program = program; }
      Qel::StrAsc const &get_layout_program() const
      { return layout_program; }
      Qel::StrAsc const &get_layout_dir() const
      { return layout_dir; }
      void set_pixels_per_inch(double x, double y);
      // On: the layout program runs and its output is read on a thread of
      // its own, and the graph keeps its places until that layout comes
      // back; layouts asked for meanwhile make one that starts as soon as
      // the running one's places are taken (an event dispatcher must be
      // set). Off: do_layout returns once the layout has been read back.
      void set_layout_thread(bool on)
      { layout_on_thread = on; }
      // How long the program may run before it is ended, with either engine.
      void set_layout_timeout(std::uint32_t ms)
      {
         layout_timeout = ms;
         dot_timeout = ms;
      }
      // With dot only: dot ended at it hands the network to sfdp at once.
      void set_dot_timeout(std::uint32_t ms)
      { dot_timeout = ms; }
      // The engine of the running layout, or of the last one.
      LayoutEngine get_layout_engine() const
      { return layout_engine; }
      bool is_layout_running() const
      { return layout_running; }
      // Ends a running layout program and waits for its thread; nothing is
      // read or told, and no layout runs after it. For the view's end,
      // before the graph files go. (A reset ends it too, without waiting.)
      void stop_layout();
      void do_layout();
      bool write_dot_file();
      bool read_plain_layout();
      std::int32_t get_graph_width() const
      { return graph_width; }
      std::int32_t get_graph_height() const
      { return graph_height; }
      double get_graph_scale() const
      { return graph_scale; }
      // Layouts taken in, read or told as failed; one of a graph that was
      // reset does not count.
      std::uint32_t get_layout_count() const
      { return layout_count; }
      // For tests: the pending timers, 0 when none.
      std::uint32_t get_layout_timer() const
      { return layout_timer; }
      std::uint32_t get_sweep_timer() const
      { return sweep_timer; }

      void onOneShotFired(std::uint32_t id) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_started(NetworkTracker *tracker) override;
      void on_failure(NetworkTracker *tracker, std::uint32_t code) override;
      void on_node_added(NetworkTracker *tracker, node_record const &node) override;
      void on_node_deleted(NetworkTracker *tracker, node_record const &node) override;
      void on_node_changed(NetworkTracker *tracker, node_record const &node) override;
      void on_link_added(NetworkTracker *tracker, node_record const &a, node_record const &b, std::uint32_t cost,
         bool is_static) override;
      void on_link_deleted(NetworkTracker *tracker, node_record const &a, node_record const &b) override;
      void on_link_changed(NetworkTracker *tracker, node_record const &a, node_record const &b, std::uint32_t cost,
         bool is_static) override;

   private:
      NetworkNode *node_at(std::uint16_t address);
      NetworkLink *link_between(std::uint16_t a, std::uint16_t b);
      static std::uint32_t pair_key(std::uint16_t a, std::uint16_t b);
      template <class Call>
      void notify(Call const &call);
      void log(Qel::StrAsc const &line);
      bool filtered_out(bool is_static) const;
      bool can_remove(std::uint16_t address) const;
      void selection_fix_up(std::uint16_t address);
      void remove_orphan(std::uint16_t address);
      void add_node(node_record const &record, Qel::StrAsc const &label, NodeFill fill);
      void add_link(node_record const &a, node_record const &b, std::uint32_t cost, bool is_static);
      void remove_link(std::uint32_t id);
      void remove_link_of(std::uint16_t a, std::uint16_t b, bool filtered);
      void set_fill(std::uint16_t address, NodeFill fill);
      void normal_fill(std::optional<std::uint16_t> const &address);
      void set_on_route(NetworkLink &link, bool on);
      void show_route();
      void sweep();
      void arm_sweep();
      void layout_failed(Qel::StrAsc const &line);
      void tell_layout_running(bool running);
      void layout_ended(
         std::uint32_t outcome, std::uint32_t exit_code, Qel::StrAsc const &message,
         GraphLayout::PlainLayout const *layout);
      void take_layout(GraphLayout::PlainLayout const &layout);
      LayoutEngine choose_engine() const;
      std::size_t count_laid_out() const;
      void start_runner(LayoutEngine engine);

      std::shared_ptr<NetworkConnection::Slots> observers;
      Qel::SharedPtr<OneShot> timers;
      Qel::SharedPtr<NetworkTracker> tracker;
      std::function<bool(std::uint16_t)> held;
      std::vector<NetworkNode> nodes;
      std::unordered_map<std::uint16_t, std::size_t> node_index;
      std::map<std::uint32_t, NetworkLink> links;
      // the ids of the links that join two ends (either order), and that
      // end at a node; the lowest id is the first in list order
      std::unordered_map<std::uint32_t, std::set<std::uint32_t>> links_by_pair;
      std::unordered_map<std::uint16_t, std::set<std::uint32_t>> links_by_node;
      std::set<std::uint32_t> route_links;
      std::uint32_t last_link_id = 0;
      std::optional<std::uint16_t> selected;
      std::optional<std::uint16_t> previous;
      bool route_shown = false;
      std::int32_t link_filter = 0;
      bool layout_wanted = false;
      bool closing = false;
      bool show_metrics = false;
      std::uint32_t layout_timer = 0;
      std::uint32_t sweep_timer = 0;

      GraphLayout::DotAttributes dot_attributes;
      Qel::StrAsc layout_dir;
      Qel::StrAsc layout_program;
      Qel::SharedPtr<LayoutRunner> layout_runner;
      std::uint32_t layout_timeout = layout_timeout_ms;
      std::uint32_t dot_timeout = layout_timeout_ms;
      LayoutEngine layout_engine = LayoutEngine::dot;
      // the size of the running layout's network, and the least one dot did
      // not lay out in time, which goes to sfdp from then on
      std::size_t layout_nodes = 0;
      std::size_t layout_links = 0;
      std::optional<std::pair<std::size_t, std::size_t>> too_big_for_dot;
      bool layout_on_thread = false;
      // a runner's end is awaited
      bool layout_running = false;
      // asked for while one ran: starts at its end
      bool layout_again = false;
      // the graph was reset while the running one was at work: its output
      // is of a graph that has gone
      bool layout_stale = false;
      // what the observers were last told
      bool layout_running_told = false;
      double pixels_x = 96;
      double pixels_y = 96;
      double graph_scale = 0;
      std::int32_t graph_width = 0;
      std::int32_t graph_height = 0;
      std::uint32_t layout_count = 0;
      // a failed layout is told once, until one succeeds
      bool layout_failure_told = false;
   };
}

#endif
