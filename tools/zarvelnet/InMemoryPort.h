#ifndef TOOLS_ZARVELNET_INMEMORYPORT_H
#define TOOLS_ZARVELNET_INMEMORYPORT_H

#include "tools/zarvelnet/Wire.h"

#include "routerengine/Router.h"

#include "messaging/zarvel/PortBase.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace zarvelnet
{
   // A port of a router joined to one peer port (of another router) through
   // a wire. A message the router announces is collected when the wire is
   // pumped, as long as the link is up, and a copy of it reaches the peer:
   // the peer's router first hears the sender (on_neighbour_heard), then
   // gets the copy (on_port_message). Without a peer messages are only
   // recorded. Every setting is a public field a test may change at any time.
   class InMemoryPort: public Qel::Zarvel::PortBase
   {
   public:
      using message_handle = Qel::SharedPtr<Qel::Zarvel::Message>;

      // Adds itself to the router; removes itself when destroyed.
      InMemoryPort(Wire &wire, Qel::Zarvel::Router &router, Qel::StrAsc const &name);
      ~InMemoryPort() override;

      InMemoryPort(InMemoryPort const &) = delete;
      InMemoryPort &operator=(InMemoryPort const &) = delete;

      // Joins the two both ways, ending any earlier joins.
      void join(InMemoryPort &peer);
      void unjoin();
      InMemoryPort *get_peer() const { return peer; }
      Qel::Zarvel::Router &get_router() const { return router; }

      // Bringing the link up collects what waited for it.
      void set_link_up(bool up);

      // PortBase.
      void on_message_ready(std::uint16_t physical_address, std::uint32_t priority) override;
      void send_now(message_handle message) override;
      void on_message_cancelled(std::uint16_t physical_address) override;
      std::uint16_t get_beacon_interval() override { return beacon_interval; }
      std::uint16_t get_verify_interval() override { return verify_interval; }
      std::uint32_t get_worst_case_response() override { return worst_case_response; }
      std::uint8_t &get_hop_metric(std::uint8_t &metric) override { return metric = hop_metric; }
      bool link_needs_closing() override { return needs_closing; }
      bool link_is_open() override { return open; }
      bool link_is_up() override { return up; }
      bool verification_blocked() override { return blocked; }
      void on_goodbye(std::uint16_t physical_address) override { goodbyes.push_back(physical_address); }
      bool accepts_neighbour(std::uint16_t address) override { return refused.count(address) == 0; }
      bool limits_time_out() override { return limits; }
      void on_destination_query(std::uint16_t own_address, std::uint16_t destination) override
      { queries.emplace_back(own_address, destination); }
      Qel::StrAsc &get_name(Qel::StrAsc &out) override { return out = name; }

      // Wire deliveries.
      void pull(std::uint16_t physical_address);
      void arrive(message_handle const &message);

      // A copy with the fields that travel on a link.
      static message_handle wire_copy(Qel::Zarvel::Message const &message);

      Qel::StrAsc name;
      std::uint8_t hop_metric = 1;
      std::uint16_t beacon_interval = 30;
      std::uint16_t verify_interval = 60;
      std::uint32_t worst_case_response = 5000;
      bool needs_closing = false;
      bool open = true;
      bool blocked = false;
      bool limits = false;
      std::set<std::uint16_t> refused;
      // False: announced messages are left in the router's queue.
      bool collect = true;
      // False: collected messages are counted, not kept.
      bool keep_sent = true;
      // False: the peer's router is not told that it heard the sender.
      bool report_heard = true;

      // What the router did with the port.
      std::vector<std::pair<std::uint16_t, std::uint32_t>> ready;
      std::vector<message_handle> sent;
      std::size_t sent_count = 0;
      std::vector<message_handle> sent_at_once;
      std::vector<std::uint16_t> cancelled;
      std::vector<std::uint16_t> goodbyes;
      std::vector<std::pair<std::uint16_t, std::uint16_t>> queries;
      std::vector<message_handle> received;

   private:
      Wire &wire;
      Qel::Zarvel::Router &router;
      InMemoryPort *peer = nullptr;
      bool up = true;
      std::set<std::uint16_t> waiting;
   };
}

#endif
