#ifndef TOOLS_ZARVELNET_NETWORK_H
#define TOOLS_ZARVELNET_NETWORK_H

#include "tools/zarvelnet/HookRouter.h"
#include "tools/zarvelnet/InMemoryPort.h"
#include "tools/zarvelnet/TestBed.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zarvelnet
{
   // Routers on in-memory links, all on one test bed: each router is known
   // by its address, each link by the two addresses it joins (one link per
   // pair), its ports named "to" and the peer's address.
   class Network
   {
   public:
      explicit Network(std::uint32_t start_tick = 100000);
      ~Network();

      Network(Network const &) = delete;
      Network &operator=(Network const &) = delete;

      // A router with the address set, its generator seeded by the address.
      HookRouter &add_router(std::uint16_t address, bool leaf = false);

      // Joins the two routers by a port on each with that hop metric;
      // std::invalid_argument for an unknown router or a second link.
      void connect(std::uint16_t a, std::uint16_t b, std::uint8_t hop_metric = 1);

      // On each link the first end hears the other, as if a message had
      // come: its hello follows at its router's next tick, and the other end
      // learns of it from the hello.
      void bring_up();

      // Runs in 10 ms steps until the network has been quiet for more than
      // a second (so every router ticked in the quiet); false when that does
      // not happen within the limit.
      bool run_until_quiet(std::uint32_t limit_ms = 600000);

      // No router has a transaction, a focus or a queued message, and
      // nothing is on the wire.
      bool is_quiet() const;

      // The link goes down and closed, what was in flight on it is lost,
      // and each end's port gives up on its neighbours.
      void cut(std::uint16_t a, std::uint16_t b);
      // The link comes up again and each end hears the other.
      void restore(std::uint16_t a, std::uint16_t b);
      // Both ports take the metric and ask for their neighbours to be
      // greeted again, so that the hellos carry it.
      void reprice(std::uint16_t a, std::uint16_t b, std::uint8_t hop_metric);

      // std::out_of_range when absent.
      HookRouter &router(std::uint16_t address) const;
      // The port of from's router on the link to to.
      InMemoryPort &port(std::uint16_t from, std::uint16_t to) const;
      std::map<std::uint16_t, std::unique_ptr<HookRouter>> const &get_routers() const { return routers; }

      TestBed bed;

   private:
      // Declared before the ports, so that the ports go first.
      std::map<std::uint16_t, std::unique_ptr<HookRouter>> routers;
      std::map<std::pair<std::uint16_t, std::uint16_t>, std::unique_ptr<InMemoryPort>> ports;
      // In the order of connect, first end first.
      std::vector<std::pair<std::uint16_t, std::uint16_t>> links;
   };
}

#endif
