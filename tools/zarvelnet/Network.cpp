/*
 * Builds a network of routers on one test bed and changes its links while simulated time runs.
 * Each link is a pair of joined ports, stored under (a, b) and (b, a), where the first address
 * names the router that owns the port. Routers must be added before they are connected, and
 * bring_up then starts contact over the links. After a change such as cut or restore,
 * run_until_quiet moves time on until the routers have settled.
 */
#include "tools/zarvelnet/Network.h"

#include <stdexcept>
#include <string>

namespace zarvelnet
{
   namespace
   {
      std::uint32_t constexpr step_ms = 10;
      // Longer than a router's tick.
      std::uint32_t constexpr quiet_ms = 1100;
   }

   Network::Network(std::uint32_t start_tick):
      bed(start_tick)
   { }

   Network::~Network()
   {
      // Ports hold references to their routers and remove themselves from them, so they go first.
      ports.clear();
      routers.clear();
   }

   HookRouter &Network::add_router(std::uint16_t address, bool leaf)
   {
      if(routers.count(address) != 0)
         throw std::invalid_argument("router " + std::to_string(address) + " exists");
      // The address doubles as the random seed, so routers differ from each other yet repeat the
      // same sequence in every run.
      auto made = std::make_unique<HookRouter>(bed.timer(), address);
      made->set_leaf_node(leaf);
      made->set_own_address(address);
      return *routers.emplace(address, std::move(made)).first->second;
   }

   void Network::connect(std::uint16_t a, std::uint16_t b, std::uint8_t hop_metric)
   {
      if(routers.count(a) == 0 || routers.count(b) == 0 || a == b)
         throw std::invalid_argument("no routers to join");
      // One direction is enough to check, as both are always added together.
      if(ports.count({a, b}) != 0)
         throw std::invalid_argument("link exists");
      auto from = std::make_unique<InMemoryPort>(bed.wire, *routers.at(a), Qel::StrAsc(("to" + std::to_string(b)).c_str()));
      auto to = std::make_unique<InMemoryPort>(bed.wire, *routers.at(b), Qel::StrAsc(("to" + std::to_string(a)).c_str()));
      from->hop_metric = to->hop_metric = hop_metric;
      from->join(*to);
      ports.emplace(std::make_pair(a, b), std::move(from));
      ports.emplace(std::make_pair(b, a), std::move(to));
      links.emplace_back(a, b);
   }

   void Network::bring_up()
   {
      // Only the first end of each link is told that it heard its neighbour; the other end hears
      // of it through the messages that arrive.
      for(auto const &[a, b]: links)
         port(a, b).get_router().on_neighbour_heard(&port(a, b), b, false);
   }

   bool Network::is_quiet() const
   {
      if(bed.wire.pending() != 0)
         return false;
      for(auto const &[address, r]: routers)
      {
         // An empty wire is not enough: a router may still hold transactions, pending messages or
         // focus work that will send something later.
         if(!r->get_transactions().empty() || !r->get_pending_messages().empty() || r->get_focus().get_rep() != nullptr ||
            !r->get_focus_requests().empty())
            return false;
      }
      return true;
   }

   bool Network::run_until_quiet(std::uint32_t limit_ms)
   {
      std::uint32_t quiet_for = 0;
      for(std::uint32_t ran = 0; ran < limit_ms; ran += step_ms)
      {
         bed.run_for(step_ms);
         // One busy step resets the count, so the quiet time must be unbroken. It takes 111 quiet
         // steps of 10 ms, 1110 ms, to pass 1100, so a limit of 1100 or less always returns false.
         quiet_for = is_quiet() ? quiet_for + step_ms : 0;
         if(quiet_for > quiet_ms)
            return true;
      }
      return false;
   }

   void Network::cut(std::uint16_t a, std::uint16_t b)
   {
      InMemoryPort &from = port(a, b);
      InMemoryPort &to = port(b, a);
      // Both ends go down and lose their queued deliveries before either router is told, so
      // neither reacts while the other end still looks up.
      for(InMemoryPort *p: {&from, &to})
      {
         p->set_link_up(false);
         p->open = false;
         bed.wire.drop_for(p);
      }
      for(InMemoryPort *p: {&from, &to})
         p->get_router().on_port_delivery_failure(p, 0);
   }

   void Network::restore(std::uint16_t a, std::uint16_t b)
   {
      InMemoryPort &from = port(a, b);
      InMemoryPort &to = port(b, a);
      // Both ends are open and up before either router hears its neighbour, so whatever it sends
      // in response can cross.
      from.open = to.open = true;
      from.set_link_up(true);
      to.set_link_up(true);
      from.get_router().on_neighbour_heard(&from, b, false);
      to.get_router().on_neighbour_heard(&to, a, false);
   }

   void Network::reprice(std::uint16_t a, std::uint16_t b, std::uint8_t hop_metric)
   {
      for(InMemoryPort *p: {&port(a, b), &port(b, a)})
      {
         p->hop_metric = hop_metric;
         p->get_router().reverify_port_neighbours(p);
      }
   }

   HookRouter &Network::router(std::uint16_t address) const
   {
      return *routers.at(address);
   }

   InMemoryPort &Network::port(std::uint16_t from, std::uint16_t to) const
   {
      // The order of the addresses matters, and at throws std::out_of_range for an unknown link.
      return *ports.at({from, to});
   }
}
