/*
 * Keeps the graph of nodes and links that a NetworkTracker reports and passes its changes on to
 * observers. Tracker callbacks alter the graph and schedule a layout; the timer leads to
 * do_layout, which writes the graph file and starts a LayoutRunner, whose result returns through
 * layout_ended into take_layout. The two nodes selected last span a least-cost route that is
 * marked on the links. The indexes have to change together with the containers they describe, and
 * since observers may call back in, they are handed copies and ids, not references into those
 * containers.
 */
#include "zarvelgraph/app/logic/NetworkModel.h"

#include "zarvelgraph/app/logic/RouteSearch.h"
#include "zarvelgraph/app/logic/ViewText.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

namespace ZarvelGraph
{
   // Registrations shared between the model and its connections. Ids start at 1, because connect
   // raises last_id before using it, so 0 can stand for a connection that holds nothing.
   struct NetworkConnection::Slots
   {
      struct Slot
      {
         std::uint64_t id;
         NetworkObserver *observer;
      };
      std::vector<Slot> slots;
      std::uint64_t last_id = 0;

      bool has(std::uint64_t id) const
      {
         return std::any_of(slots.begin(), slots.end(), [id](Slot const &slot) { return slot.id == id; });
      }
   };

   NetworkConnection::NetworkConnection(std::shared_ptr<Slots> const &slots_, std::uint64_t id_):
      slots(slots_),
      id(id_)
   { }

   // The source is left with id 0, so that its destructor does not take away the registration that
   // has moved here.
   NetworkConnection::NetworkConnection(NetworkConnection &&other) noexcept:
      slots(std::move(other.slots)),
      id(std::exchange(other.id, 0))
   { }

   NetworkConnection &NetworkConnection::operator=(NetworkConnection &&other) noexcept
   {
      // Without this test a move onto itself would first disconnect and so lose its own
      // registration.
      if(this != &other)
      {
         disconnect();
         slots = std::move(other.slots);
         id = std::exchange(other.id, 0);
      }
      return *this;
   }

   NetworkConnection::~NetworkConnection()
   {
      disconnect();
   }

   // May be called repeatedly, and after the model has gone: the lock then yields null and there
   // is no list left to edit.
   void NetworkConnection::disconnect()
   {
      if(auto const held = slots.lock(); held != nullptr)
         std::erase_if(held->slots, [this](Slots::Slot const &slot) { return slot.id == id; });
      slots.reset();
      id = 0;
   }

   bool NetworkConnection::connected() const
   {
      auto const held = slots.lock();
      return held != nullptr && held->has(id);
   }

   namespace
   {
      using Qel::StrAsc;

      StrAsc decimal(std::uint64_t value)
      { return std::to_string(value).c_str(); }

      StrAsc kind_of(node_record const &node)
      { return view_text(node.is_router ? 19 : 20); }

      // lo(kind) to hi(kind), the lower address first
      StrAsc ends_text(node_record const &a, node_record const &b)
      {
         node_record const &lo = a.address <= b.address ? a : b;
         node_record const &hi = a.address <= b.address ? b : a;
         StrAsc rtn = decimal(lo.address);
         rtn += "(";
         rtn += kind_of(lo);
         rtn += view_text(15);
         rtn += decimal(hi.address);
         rtn += "(";
         rtn += kind_of(hi);
         return rtn;
      }

      StrAsc plain_ends(std::uint16_t a, std::uint16_t b)
      {
         StrAsc rtn = decimal(std::min(a, b));
         rtn += view_text(15);
         rtn += decimal(std::max(a, b));
         return rtn;
      }

      StrAsc concat(std::initializer_list<StrAsc> parts)
      {
         StrAsc rtn;
         for(auto const &part: parts)
            rtn += part;
         return rtn;
      }
   }

   // Address 12 with a device named Pump gives " [12] Pump ", and without a device " [12] ".
   StrAsc node_label(node_record const &record)
   {
      StrAsc rtn(" [");
      rtn += decimal(record.address);
      rtn += "] ";
      if(record.device.get_rep() != nullptr)
      {
         rtn += record.device->get_name().to_utf8();
         rtn += " ";
      }
      return rtn;
   }

   // The timers may be null. Layouts are then not scheduled by themselves and no sweep is armed.
   NetworkModel::NetworkModel(Qel::SharedPtr<OneShot> timers_):
      observers(std::make_shared<NetworkConnection::Slots>()),
      timers(std::move(timers_))
   { }

   NetworkModel::~NetworkModel()
   {
      // before this receiver goes: its thread may still be posting to it
      stop_layout();
      if(timers.get_rep() != nullptr)
      {
         // Both timers were armed with this object as their target, so neither may fire once it is
         // gone.
         timers->disarm(layout_timer);
         timers->disarm(sweep_timer);
      }
      release_tracker();
   }

   // The observer is not owned. The caller has to keep the returned connection, as destroying it
   // ends the registration.
   NetworkConnection NetworkModel::connect(NetworkObserver *observer)
   {
      std::uint64_t const id = ++observers->last_id;
      observers->slots.push_back({id, observer});
      return NetworkConnection(observers, id);
   }

   template <class Call>
   void NetworkModel::notify(Call const &call)
   {
      // copied: an observer may connect or go while it is told
      auto const slots = observers->slots;
      // The copy sets who is told in this round, the live list who is still there: an observer
      // disconnected by an earlier one is skipped, and one that connects meanwhile is first told
      // of the next event.
      for(auto const &slot: slots)
      {
         if(observers->has(slot.id))
            call(*slot.observer);
      }
   }

   void NetworkModel::log(StrAsc const &line)
   {
      notify([&](NetworkObserver &o) { o.on_log(line); });
   }

   void NetworkModel::start_tracker(Qel::StrUni const &router, Ivra::ClientBase *logged_on)
   {
      // The old tracker is let go before the new one is made, and the new one gets its router name
      // and timers before start.
      release_tracker();
      tracker.bind(new NetworkTracker);
      tracker->set_router_name(router);
      if(timers.get_rep() != nullptr)
         tracker->set_one_shot(timers);
      tracker->start(this, logged_on);
   }

   void NetworkModel::release_tracker()
   {
      tracker = decltype(tracker)();
   }

   // Empties the graph but keeps settings such as the link filter and the metrics switch.
   // last_link_id runs on as well, so an id an observer still remembers is not given to a link of
   // the next graph. Until on_started sets layout_wanted again, schedule_layout does nothing.
   void NetworkModel::reset()
   {
      selected = std::nullopt;
      previous = std::nullopt;
      nodes.clear();
      node_index.clear();
      links.clear();
      links_by_pair.clear();
      links_by_node.clear();
      route_links.clear();
      route_shown = false;
      layout_wanted = false;
      layout_again = false;
      if(layout_running)
      {
         // its output is of a graph that has gone: ended at once
         layout_stale = true;
         layout_runner->request_stop();
      }
      notify([](NetworkObserver &o) { o.on_cleared(); });
   }

   // The pointer leads into the nodes vector and is good only until a node is added or removed.
   // Callers that notify therefore copy the node first.
   NetworkNode *NetworkModel::node_at(std::uint16_t address)
   {
      auto const found = node_index.find(address);
      return found == node_index.end() ? nullptr : &nodes[found->second];
   }

   std::uint32_t NetworkModel::pair_key(std::uint16_t a, std::uint16_t b)
   {
      // The smaller address goes into the high half, so both directions give one key: 5 and 3,
      // like 3 and 5, give 3 * 65536 + 5 = 196613.
      return (static_cast<std::uint32_t>(std::min(a, b)) << 16) | std::max(a, b);
   }

   NetworkNode const *NetworkModel::find_node(std::uint16_t address) const
   {
      // node_at changes nothing, so the cast only spares a second copy of the lookup, and the
      // result is const again. find_link does the same.
      return const_cast<NetworkModel *>(this)->node_at(address);
   }

   NetworkLink *NetworkModel::link_between(std::uint16_t a, std::uint16_t b)
   {
      // Several links may join the same two nodes. The first id of the pair's set is taken, so a
      // caller that removes or changes a link by its ends deals with one link per call.
      auto const found = links_by_pair.find(pair_key(a, b));
      if(found == links_by_pair.end() || found->second.empty())
         return nullptr;
      return &links.at(*found->second.begin());
   }

   NetworkLink const *NetworkModel::find_link(std::uint16_t a, std::uint16_t b) const
   {
      return const_cast<NetworkModel *>(this)->link_between(a, b);
   }

   bool NetworkModel::has_links(std::uint16_t address) const
   {
      auto const found = links_by_node.find(address);
      return found != links_by_node.end() && !found->second.empty();
   }

   bool NetworkModel::filtered_out(bool is_static) const
   {
      // Mode 0 keeps static links out, mode 1 the others, and with a different value both kinds
      // pass.
      return (is_static && link_filter == 0) || (!is_static && link_filter == 1);
   }

   // Affects links reported from now on; those already in the graph stay. The result says whether
   // the mode changed.
   bool NetworkModel::set_link_filter(std::int32_t mode)
   {
      if(mode == link_filter)
         return false;
      link_filter = mode;
      return true;
   }

   bool NetworkModel::can_remove(std::uint16_t address) const
   {
      // Without a held callback no node counts as held, and having no links is enough.
      return !has_links(address) && !(held && held(address));
   }

   // With 7 selected after 3, losing 7 makes 3 the selected node and leaves no previous one;
   // losing 3 just empties previous. The route ran between the two and goes first. A second call
   // for the same address finds no match, so remove_orphan and remove_node may both make it.
   void NetworkModel::selection_fix_up(std::uint16_t address)
   {
      if(address == selected)
      {
         clear_route();
         selected = previous;
         previous = std::nullopt;
      }
      else if(address == previous)
      {
         clear_route();
         previous = std::nullopt;
      }
   }

   void NetworkModel::arm_sweep()
   {
      // 0 means not armed, which keeps this to one sweep timer at a time.
      if(sweep_timer == 0 && timers.get_rep() != nullptr)
         sweep_timer = timers->arm(this, sweep_ms);
   }

   void NetworkModel::remove_node(std::uint16_t address)
   {
      if(node_at(address) == nullptr)
         return;
      if(!can_remove(address))
      {
         // A node that still has links or is held stays in the graph for now; the sweep tries
         // again later.
         arm_sweep();
         return;
      }
      // also for the sweep, which removes nodes its callers never fixed up
      selection_fix_up(address);
      // the nodes after it move up one; a node goes only when it is bare, and
      // there are no more of them than addresses
      std::size_t const at = node_index.at(address);
      nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(at));
      node_index.erase(address);
      for(std::size_t i = at; i < nodes.size(); ++i)
         node_index[nodes[i].address()] = i;
      // Told last, when nodes and node_index agree again, so that an observer can look nodes up
      // from its callback.
      notify([&](NetworkObserver &o) { o.on_node_removed(address); });
   }

   // An unknown address is ignored. Observers are not told and no layout is scheduled; the place
   // is used when the next graph file is written.
   void NetworkModel::place_node(std::uint16_t address, bool locked, double x, double y)
   {
      if(NetworkNode *const node = node_at(address); node != nullptr)
      {
         node->locked = locked;
         node->x = x;
         node->y = y;
      }
   }

   // For a node that may have lost its last link. The tracked router stays even without links. The
   // node is announced as gone before remove_node, which may still leave it to the sweep if it is
   // held.
   void NetworkModel::remove_orphan(std::uint16_t address)
   {
      NetworkNode const *const node = node_at(address);
      if(node == nullptr || node->record.is_tracked_router || has_links(address))
         return;
      selection_fix_up(address);
      notify([&](NetworkObserver &o) { o.on_node_announced(StrAsc(), address, false); });
      remove_node(address);
   }

   void NetworkModel::sweep()
   {
      for(auto const &node: nodes)
      {
         if(can_remove(node.address()))
         {
            remove_node(node.address());
            // remove_node erases from the vector this loop runs over, so the loop has to end here.
            // One node goes per sweep, and the timer armed below brings the next.
            break;
         }
      }
      arm_sweep();
   }

   void NetworkModel::onOneShotFired(std::uint32_t id)
   {
      // An unarmed timer field is 0 as well, so an id of 0 would otherwise match and start a
      // layout.
      if(id == 0)
         return;
      if(id == layout_timer)
      {
         layout_timer = 0;
         do_layout();
      }
      else if(id == sweep_timer)
      {
         // Zeroed before the work, since arm_sweep, called at the end of sweep, arms nothing while
         // the field is set. layout_timer is handled likewise.
         sweep_timer = 0;
         sweep();
      }
   }

   // The address must not be in the graph yet, which the callers check: a second node would take
   // over the index entry of the first.
   void NetworkModel::add_node(node_record const &record, StrAsc const &label, NodeFill fill)
   {
      NetworkNode node;
      node.record = record;
      node.label = label;
      node.fill = fill;
      nodes.push_back(node);
      node_index[node.address()] = nodes.size() - 1;
      notify([&](NetworkObserver &o) { o.on_node_added(node); });
      notify([&](NetworkObserver &o) { o.on_node_announced(label, record.address, true); });
   }

   void NetworkModel::on_started(NetworkTracker *)
   {
      notify([](NetworkObserver &o) { o.on_tracker_started(); });
      // Changes reported before this point did not arm a timer; this schedules one layout for the
      // graph as it stands.
      layout_wanted = true;
      schedule_layout();
   }

   void NetworkModel::on_failure(NetworkTracker *, std::uint32_t code)
   {
      notify([code](NetworkObserver &o) { o.on_tracker_failed(code); });
   }

   void NetworkModel::on_node_added(NetworkTracker *, node_record const &record)
   {
      // Other nodes enter the graph through add_link, as ends of their first link.
      if(!record.is_tracked_router)
         return;
      StrAsc label(" [");
      label += decimal(record.address);
      label += "]  ";
      if(NetworkNode *const node = node_at(record.address); node != nullptr)
      {
         // first seen as the end of a link: one node per address
         node->record = record;
         node->label = label;
         node->fill = NodeFill::root;
         NetworkNode const copy = *node;
         notify([&](NetworkObserver &o) { o.on_node_changed(copy); });
         notify([&](NetworkObserver &o) { o.on_node_announced(label, record.address, true); });
         return;
      }
      add_node(record, label, NodeFill::root);
   }

   void NetworkModel::remove_link(std::uint32_t id)
   {
      auto const found = links.find(id);
      if(found == links.end())
         return;
      // A reference into the map entry, so the entry is erased only after the indexes that are
      // found through its ends.
      NetworkLink const &link = found->second;
      links_by_pair[pair_key(link.a, link.b)].erase(id);
      if(links_by_pair[pair_key(link.a, link.b)].empty())
         links_by_pair.erase(pair_key(link.a, link.b));
      for(std::uint16_t end: {link.a, link.b})
      {
         auto const of_end = links_by_node.find(end);
         // For a link whose two ends are the same node, the first round may already have erased
         // the set.
         if(of_end == links_by_node.end())
            continue;
         of_end->second.erase(id);
         if(of_end->second.empty())
            links_by_node.erase(of_end);
      }
      route_links.erase(id);
      links.erase(found);
      notify([id](NetworkObserver &o) { o.on_link_removed(id); });
   }

   void NetworkModel::on_node_deleted(NetworkTracker *, node_record const &record)
   {
      if(!record.is_tracked_router)
         return;
      std::vector<NetworkLink> touching;
      if(auto const found = links_by_node.find(record.address); found != links_by_node.end())
      {
         // Copied out first, because remove_link erases from the very set being walked here.
         for(std::uint32_t id: found->second)
            touching.push_back(links.at(id));
      }
      for(auto const &link: touching)
      {
         remove_link(link.id);
         log(concat({view_text(14), plain_ends(link.a, link.b)}));
      }
      if(node_at(record.address) != nullptr)
      {
         selection_fix_up(record.address);
         notify([&](NetworkObserver &o) { o.on_node_announced(StrAsc(), record.address, false); });
         remove_node(record.address);
      }
      route_shown = false;
      schedule_layout();
      notify([](NetworkObserver &o) { o.on_repaint(true); });
   }

   void NetworkModel::on_node_changed(NetworkTracker *, node_record const &record)
   {
      NetworkNode *const node = node_at(record.address);
      if(node == nullptr)
         return;
      node->record = record;
      node->label = node_label(record);
      NetworkNode const copy = *node;
      notify([&](NetworkObserver &o) { o.on_node_changed(copy); });
      notify([&](NetworkObserver &o) { o.on_node_announced(copy.label, copy.address(), true); });
      // The device name is written into the graph file, so a changed record calls for a new
      // layout.
      schedule_layout();
   }

   // Takes the link in without asking the filter or scheduling a layout; both are the callers'
   // part. It does not look for a link already joining the two nodes, so a further one is kept
   // beside it under its own id.
   void NetworkModel::add_link(node_record const &a, node_record const &b, std::uint32_t cost, bool is_static)
   {
      log(concat({view_text(is_static ? 16 : 17), view_text(18), ends_text(a, b), view_text(21), decimal(cost),
         view_text(24)}));
      // Missing ends are added before the link, so that both nodes are there when observers hear
      // of it.
      for(node_record const *end: {&a, &b})
      {
         if(node_at(end->address) == nullptr)
            add_node(*end, node_label(*end), NodeFill::plain);
      }
      NetworkLink link;
      link.id = ++last_link_id;
      link.a = a.address;
      link.b = b.address;
      link.cost = cost;
      link.is_static = is_static;
      links.emplace(link.id, link);
      links_by_pair[pair_key(link.a, link.b)].insert(link.id);
      links_by_node[link.a].insert(link.id);
      links_by_node[link.b].insert(link.id);
      notify([&](NetworkObserver &o) { o.on_link_added(link); });
   }

   void NetworkModel::on_link_added(
      NetworkTracker *, node_record const &a, node_record const &b, std::uint32_t cost, bool is_static)
   {
      if(filtered_out(is_static))
         return;
      add_link(a, b, cost, is_static);
      // find_route returns at once while route_shown is set, so it is cleared whenever links come
      // or go.
      route_shown = false;
      schedule_layout();
      notify([](NetworkObserver &o) { o.on_repaint(true); });
   }

   void NetworkModel::remove_link_of(std::uint16_t a, std::uint16_t b, bool filtered)
   {
      NetworkLink const *const link = link_between(a, b);
      // Remembered now, since the pointer leads to an erased link after remove_link. The ends are
      // checked for orphans and a layout is scheduled even if there was no link to remove.
      bool const removed = link != nullptr;
      if(removed)
         remove_link(link->id);
      remove_orphan(a);
      remove_orphan(b);
      route_shown = false;
      schedule_layout();
      notify([](NetworkObserver &o) { o.on_repaint(true); });
      if(removed)
         log(concat({view_text(filtered ? 25 : 14), plain_ends(a, b)}));
   }

   void NetworkModel::on_link_deleted(NetworkTracker *, node_record const &a, node_record const &b)
   {
      remove_link_of(a.address, b.address, false);
   }

   void NetworkModel::drop_link(std::uint16_t a, std::uint16_t b)
   {
      remove_link_of(a, b, true);
   }

   void NetworkModel::on_link_changed(
      NetworkTracker *, node_record const &a, node_record const &b, std::uint32_t cost, bool is_static)
   {
      // A link can change its kind: with filter mode 0, one that turns static is taken out of the
      // graph here.
      if(filtered_out(is_static))
      {
         drop_link(a.address, b.address);
         return;
      }
      StrAsc line = concat({view_text(23), ends_text(a, b), view_text(22)});
      for(node_record const *end: {&a, &b})
      {
         // The route search is given is_router for each node, so it has to be right before
         // find_route runs below.
         if(NetworkNode *const node = node_at(end->address); node != nullptr && node->record.is_router != end->is_router)
         {
            node->record.is_router = end->is_router;
            NetworkNode const copy = *node;
            notify([&](NetworkObserver &o) { o.on_node_changed(copy); });
         }
      }
      // A change may concern a link the graph lacks, for example one the filter kept out until it
      // changed its kind. It is then added.
      if(NetworkLink *const link = link_between(a.address, b.address); link == nullptr)
      {
         add_link(a, b, cost, is_static);
         schedule_layout();
         line += concat({decimal(cost), " msec"});
      }
      else
      {
         // Uses the old cost, so it comes before the assignment: 10 changed to 25 reads "10 to 25
         // msec".
         line += concat({decimal(link->cost), " to ", decimal(cost), " msec"});
         link->cost = cost;
         link->is_static = is_static;
         // the route, if any, is found again below
         link->on_route = false;
         // Done directly instead of through set_on_route, so that observers get a single
         // on_link_changed with the new cost and the cleared mark together.
         route_links.erase(link->id);
         // the label shows the cost as the layout wrote it
         if(show_metrics)
            link->label = decimal(cost);
         NetworkLink const copy = *link;
         notify([&](NetworkObserver &o) { o.on_link_changed(copy); });
      }
      log(line);
      route_shown = false;
      route_shown = find_route();
      notify([](NetworkObserver &o) { o.on_repaint(true); });
   }

   void NetworkModel::set_fill(std::uint16_t address, NodeFill fill)
   {
      NetworkNode *const node = node_at(address);
      if(node == nullptr)
         return;
      node->fill = fill;
      NetworkNode const copy = *node;
      notify([&](NetworkObserver &o) { o.on_node_changed(copy); });
   }

   // Puts back the fill a node has when unselected. No address, or one that has left the graph, is
   // passed over.
   void NetworkModel::normal_fill(std::optional<std::uint16_t> const &address)
   {
      if(!address)
         return;
      if(NetworkNode const *const node = node_at(*address); node != nullptr)
         set_fill(*address, node->record.is_tracked_router ? NodeFill::root : NodeFill::plain);
   }

   void NetworkModel::show_route()
   {
      clear_route();
      route_shown = false;
      route_shown = find_route();
      notify([](NetworkObserver &o) { o.on_repaint(true); });
   }

   void NetworkModel::select(std::uint16_t address)
   {
      if(address == selected || node_at(address) == nullptr)
         return;
      // With 2 previous and 8 selected, choosing 5 gives 2 its normal fill, makes 8 the previous
      // node with its selected fill kept, and looks for the route from 8 to 5.
      normal_fill(previous);
      previous = selected;
      selected = address;
      notify([address](NetworkObserver &o) { o.on_selected(address); });
      set_fill(address, NodeFill::selected);
      show_route();
   }

   void NetworkModel::clear_selection()
   {
      // The fills are put back while the addresses are still known. With neither node set,
      // show_route then only takes the old marks away.
      normal_fill(selected);
      normal_fill(previous);
      selected = previous = std::nullopt;
      show_route();
   }

   void NetworkModel::clear_selection_if_any()
   {
      if(selected || previous)
         clear_selection();
   }

   // Keeps the link's flag and route_links in step, and tells observers only if the flag really
   // changes.
   void NetworkModel::set_on_route(NetworkLink &link, bool on)
   {
      if(link.on_route == on)
         return;
      link.on_route = on;
      if(on)
         route_links.insert(link.id);
      else
         route_links.erase(link.id);
      NetworkLink const copy = link;
      notify([&](NetworkObserver &o) { o.on_link_changed(copy); });
   }

   void NetworkModel::clear_route()
   {
      // copied: set_on_route takes the ids out
      std::set<std::uint32_t> const marked = route_links;
      for(std::uint32_t id: marked)
         set_on_route(links.at(id), false);
   }

   // Marks the least-cost route from the previous to the selected node. True also means there was
   // nothing to search: fewer than two nodes chosen, one of them gone, or the route already shown.
   // False means the target was not reached or the route is not complete.
   bool NetworkModel::find_route()
   {
      if(!previous || !selected || node_at(*previous) == nullptr || node_at(*selected) == nullptr || route_shown)
         return true;
      std::uint16_t const start = *previous;
      std::uint16_t const target = *selected;
      std::vector<RouteNode> route_nodes;
      for(auto const &node: nodes)
         route_nodes.push_back({node.address(), node.record.is_router});
      std::vector<RouteLink> graph_links;
      // Runs parallel to graph_links, as the search answers with positions in that list: with ids
      // 4, 9 and 11, positions 0 and 2 stand for links 4 and 11.
      std::vector<std::uint32_t> ids;
      for(auto const &[id, link]: links)
      {
         graph_links.push_back({link.a, link.b, link.cost});
         ids.push_back(id);
      }
      auto const route = find_least_cost_route(route_nodes, graph_links, start, target);
      // The old marks go before the result is looked at, so none remain when the target is out of
      // reach.
      clear_route();
      if(!route.reached)
         return false;
      // the ids, since an observer may change the list
      std::vector<std::uint32_t> on_route;
      for(std::size_t index: route.links)
         on_route.push_back(ids[index]);
      for(std::uint32_t id: on_route)
      {
         // Looked up again each time, since telling an observer of the previous link may have led
         // to this one's removal.
         if(auto const found = links.find(id); found != links.end())
            set_on_route(found->second, true);
      }
      log(concat({view_text(28), decimal(start), view_text(15), decimal(target), ") = ", decimal(route.total),
         view_text(24)}));
      // An incomplete route is logged with its total, but its marks do not stay.
      if(!route.complete)
         clear_route();
      return route.complete;
   }

   // Arms the layout timer without asking layout_wanted, unlike schedule_layout, and replaces one
   // already running.
   void NetworkModel::start_layout_timer()
   {
      if(timers.get_rep() == nullptr)
         return;
      timers->disarm(layout_timer);
      layout_timer = timers->arm(this, layout_delay_ms);
   }

   void NetworkModel::schedule_layout()
   {
      if(closing || !layout_wanted || timers.get_rep() == nullptr)
         return;
      // An armed timer is reset instead of a second one being armed, so a burst of changes ends in
      // one layout.
      if(layout_timer == 0)
         layout_timer = timers->arm(this, layout_delay_ms);
      else
         timers->reset(layout_timer);
   }

   void NetworkModel::set_show_metrics(bool on)
   {
      show_metrics = on;
      // Existing labels are not touched here; take_layout fills or empties them when the new
      // layout comes in.
      schedule_layout();
   }

   // dir has to end in a slash, because the file names are appended to it as they are.
   void NetworkModel::set_layout_files(StrAsc const &dir, StrAsc const &program)
   {
      layout_dir = dir;
      layout_program = program;
   }

   // Neither value may be 0: write_dot_file divides by them to turn pixels into inches.
   void NetworkModel::set_pixels_per_inch(double x, double y)
   {
      pixels_x = x;
      pixels_y = y;
   }

   // Logs the first of a row of failures only. A run with exit code 0 clears the mark in
   // layout_ended, so a later failure is logged again.
   void NetworkModel::layout_failed(StrAsc const &line)
   {
      if(!layout_failure_told)
         log(line);
      layout_failure_told = true;
   }

   void NetworkModel::do_layout()
   {
      if(closing)
         return;
      if(layout_running)
      {
         // the graph file is the running program's input; ending it instead
         // would leave a network that changes faster than dot without any
         // layout at all
         layout_again = true;
         return;
      }
      // Told before the graph file is written, so places an observer sets now through place_node
      // still go into it.
      notify([](NetworkObserver &o) { o.on_layout_starting(); });
      start_runner(choose_engine());
   }

   std::size_t NetworkModel::count_laid_out() const
   {
      return static_cast<std::size_t>(
         std::count_if(nodes.begin(), nodes.end(), [](NetworkNode const &node) { return node.laid_out; }));
   }

   LayoutEngine NetworkModel::choose_engine() const
   {
      // Both counts must reach those of the run that timed out. After a time-out at 200 nodes and
      // 300 links, a graph of 250 and 310 skips dot, while one of 250 and 280 still goes through
      // engine_for.
      if(too_big_for_dot && nodes.size() >= too_big_for_dot->first && links.size() >= too_big_for_dot->second)
         return engine_beyond_dot(nodes.size(), count_laid_out());
      return engine_for(nodes.size(), links.size(), count_laid_out());
   }

   void NetworkModel::start_runner(LayoutEngine engine)
   {
      // Set before write_dot_file, which chooses the form of the positions by it. The counts are
      // kept because the graph may have changed by the time this run ends.
      layout_engine = engine;
      layout_nodes = nodes.size();
      layout_links = links.size();
      write_dot_file();
      bool const threaded = layout_on_thread;
      // The receiver is null for a synchronous run, whose result is fetched below instead of
      // arriving as an event.
      layout_runner.bind(new LayoutRunner(threaded ? this : nullptr, layout_program, layout_dir,
         engine == LayoutEngine::dot ? dot_timeout : layout_timeout, pixels_x, pixels_y, threaded, engine));
      // On before start, since receive ignores an end that comes while no layout is marked as
      // running.
      layout_running = true;
      layout_stale = false;
      if(threaded)
         tell_layout_running(true);
      try
      {
         layout_runner->start();
      }
      catch(std::exception &e)
      {
         // A failed start ends like a finished run, so the running flag is cleared, the failure
         // logged and a waiting layout begun in the same place.
         layout_ended(Qel::Win32::ProgramRunner::outcome_start_failed, 0, e.what(), nullptr);
         return;
      }
      if(!threaded)
      {
         // held here: an observer told of it may start the next layout
         auto const layout = layout_runner->get_layout();
         layout_ended(layout_runner->get_outcome(), layout_runner->get_exit_code(), layout_runner->get_message(),
            layout.get());
      }
   }

   void NetworkModel::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using Done = LayoutRunner::event_layout_done;
      if(event->get_type() != Done::event_id)
         return;
      auto const *done = static_cast<Done const *>(event.get_rep());
      // a runner is replaced only once its end has come, so it is this one's
      if(!layout_running || done->runner != layout_runner.get_rep())
         return;
      // The layout belongs to the event, which the caller keeps for the length of this call; what
      // is needed of it is copied by take_layout.
      layout_ended(done->outcome, done->exit_code, done->message, done->layout.get());
   }

   // Speaks up on a change only, so runs that follow each other directly show as one period of
   // activity.
   void NetworkModel::tell_layout_running(bool running)
   {
      if(running == layout_running_told)
         return;
      layout_running_told = running;
      notify([running](NetworkObserver &o) { o.on_layout_running(running); });
   }

   void NetworkModel::layout_ended(
      std::uint32_t outcome, std::uint32_t exit_code, StrAsc const &message, GraphLayout::PlainLayout const *layout)
   {
      // Cleared first, because start_runner or do_layout may be called from here, and do_layout
      // would otherwise just set layout_again.
      layout_running = false;
      // Only a time-out of dot is tried again with another engine; one of sfdp or neato goes on to
      // the default case and is reported as a failure.
      if(outcome == Qel::Win32::ProgramRunner::outcome_not_ended && layout_engine == LayoutEngine::dot &&
         !layout_stale && !closing)
      {
         // ended at its time limit: the graph goes to sfdp at once, and so do
         // those at least as big after it
         too_big_for_dot = std::make_pair(layout_nodes, layout_links);
         start_runner(engine_beyond_dot(nodes.size(), count_laid_out()));
         return;
      }
      // The result of a run that was overtaken by reset, or that ends during closing, is neither
      // counted nor taken in.
      if(!layout_stale && !closing)
      {
         ++layout_count;
         switch(outcome)
         {
         case Qel::Win32::ProgramRunner::outcome_ended:
            if(exit_code == 0)
            {
               layout_failure_told = false;
               // Exit code 0 without a layout means the output could not be opened; the places
               // then stay as they are.
               if(layout != nullptr)
                  take_layout(*layout);
            }
            else
               layout_failed(concat({view_text(61), decimal(exit_code)}));
            break;
         case Qel::Win32::ProgramRunner::outcome_start_failed:
            layout_failed(concat({view_text(59), message}));
            break;
         default:
            layout_failed(view_text(60));
            break;
         }
      }
      layout_stale = false;
      if(layout_again && !closing)
      {
         // the mark stays on: one layout follows the other
         layout_again = false;
         do_layout();
         return;
      }
      layout_again = false;
      if(layout_on_thread)
         tell_layout_running(false);
      notify([](NetworkObserver &o) { o.on_repaint(true); });
   }

   void NetworkModel::stop_layout()
   {
      // none after it: a new runner could take the old one's address, and
      // the end the old one posted would pass for the new one's
      closing = true;
      layout_again = false;
      layout_running = false;
      // ends the program and joins its thread; an end it posted meanwhile
      // finds no running layout
      layout_runner = decltype(layout_runner)();
   }

   bool NetworkModel::write_dot_file()
   {
      // Truncated, so that nothing of the previous graph is left in the file. False is returned if
      // it cannot be opened.
      std::ofstream out((std::string(layout_dir.c_str()) + "temp.dot").c_str(), std::ios::binary | std::ios::trunc);
      if(!out)
         return false;
      std::vector<GraphLayout::DotNode> dot_nodes;
      std::vector<GraphLayout::DotLink> dot_links;
      for(auto const &node: nodes)
      {
         GraphLayout::DotNode dot;
         dot.address = node.address();
         if(node.record.device.get_rep() != nullptr)
         {
            dot.has_device = true;
            dot.device_name = node.record.device->get_name().to_utf8();
         }
         dot.locked = node.locked;
         dot.x = node.x;
         dot.y = node.y;
         // With 96 pixels to the inch and a graph 960 high, a node at 192, 240 is written as 192 /
         // 96 = 2 and (960 - 240) / 96 = 7.5. For dot the pixel values stay as they are.
         if(layout_engine != LayoutEngine::dot && (node.locked || node.laid_out))
         {
            // inches, y up, as the layout's pixels came from them: the
            // engines take pos in inches unless told a scale
            dot.start = !node.locked;
            dot.x = node.x / pixels_x;
            dot.y = (graph_height - node.y) / pixels_y;
         }
         dot_nodes.push_back(dot);
      }
      for(auto const &[id, link]: links)
         dot_links.push_back({link.a, link.b, link.cost});
      GraphLayout::write_dot(out, dot_attributes, dot_nodes, dot_links);
      return true;
   }

   // Reads the output file on the calling thread, without a runner. If it cannot be read,
   // observers still get a repaint, and the graph keeps its places.
   bool NetworkModel::read_plain_layout()
   {
      auto const layout = GraphLayout::read_plain_file(
         layout_dir + "temp.qgf", pixels_x, pixels_y, [](int n) { return std::rand() % n; });
      if(!layout)
      {
         notify([](NetworkObserver &o) { o.on_repaint(true); });
         return false;
      }
      take_layout(*layout);
      return true;
   }

   void NetworkModel::take_layout(GraphLayout::PlainLayout const &layout)
   {
      // The height is taken in first because write_dot_file later turns y over with it; without a
      // graph line the former size stays in force.
      if(layout.has_graph)
      {
         graph_scale = layout.scale;
         graph_width = layout.width;
         graph_height = layout.height;
         notify([this](NetworkObserver &o) { o.on_graph_sized(graph_width, graph_height); });
      }
      // Graphviz puts a layout's corner at its origin: laid out again from
      // their places, the nodes placed before keep their middle where it was,
      // so that a join moves them no more than the engine did
      double shift_x = 0;
      double shift_y = 0;
      if(layout_engine != LayoutEngine::dot)
      {
         std::size_t count = 0;
         for(auto const &placed: layout.nodes)
         {
            NetworkNode const *const node =
               placed.address < 0 || placed.address > 0xFFFF ? nullptr : find_node(std::uint16_t(placed.address));
            if(node == nullptr || node->locked || !node->laid_out)
               continue;
            // Two nodes at x 100 and 200 that come back at 40 and 160 are off by 60 and 40. The
            // mean shift of 50 puts them at 90 and 210, with their middle still at 150. New and
            // locked nodes do not count towards it.
            shift_x += node->x - placed.x;
            shift_y += node->y - placed.y;
            ++count;
         }
         if(count > 0)
         {
            shift_x /= double(count);
            shift_y /= double(count);
         }
      }
      for(auto const &placed: layout.nodes)
      {
         // Checked before the cast, which would wrap: 65537 would turn into address 1 and move the
         // wrong node.
         if(placed.address < 0 || placed.address > 0xFFFF)
            continue;
         NetworkNode *const node = node_at(static_cast<std::uint16_t>(placed.address));
         // A locked node keeps the place it has, whatever the engine made of it.
         if(node == nullptr || node->locked)
            continue;
         node->x = placed.x + shift_x;
         node->y = placed.y + shift_y;
         // From now on the node counts as placed: count_laid_out includes it in the choice of
         // engine, and the next sfdp or neato run gets its position to start from.
         node->laid_out = true;
         NetworkNode const copy = *node;
         notify([&](NetworkObserver &o) { o.on_node_moved(copy); });
      }
      for(auto const &edge: layout.edges)
      {
         if(edge.tail < 0 || edge.tail > 0xFFFF || edge.head < 0 || edge.head > 0xFFFF)
            continue;
         // Found by the unordered pair, so tail and head may come in either order. Of several
         // links between the same nodes, the first one gets the label.
         NetworkLink *const link =
            link_between(static_cast<std::uint16_t>(edge.tail), static_cast<std::uint16_t>(edge.head));
         if(link == nullptr)
            continue;
         link->label = show_metrics ? edge.label : StrAsc();
         NetworkLink const copy = *link;
         notify([&](NetworkObserver &o) { o.on_link_changed(copy); });
      }
      if(layout.unreadable_line)
         log(GraphLayout::unreadable_text(*layout.unreadable_line));
      // Observers learn whether the layout held any nodes at all, which an empty or unreadable
      // output may not.
      bool const placed = !layout.nodes.empty();
      notify([placed](NetworkObserver &o) { o.on_layout_read(placed); });
      notify([](NetworkObserver &o) { o.on_repaint(true); });
   }
}
