#ifndef ROUTERENGINE_ROUTERHELPERS_NEIGHBOUR_TYPE_H
#define ROUTERENGINE_ROUTERHELPERS_NEIGHBOUR_TYPE_H

#include <cstdint>

namespace Qel::Zarvel
{
   class PortBase;
}

namespace Qel::Zarvel::RouterHelpers
{
   // A node heard directly on one of the router's ports. Ticks are the
   // millisecond tick count.
   class neighbour_type
   {
   public:
      neighbour_type(PortBase *port, std::uint8_t hop_metric, std::uint16_t physical_address);

      // The neighbour-list entry: bit 15 router, bits 14..12 hop metric,
      // bits 11..0 address.
      std::uint16_t encode() const;

      // True when the port beacons at least once in two and a half of the
      // neighbour's verify intervals. The caller makes sure the port lives.
      bool beacon_within_verify() const;

      // Milliseconds within which the neighbour must be heard from again.
      // The caller makes sure the port lives.
      std::uint32_t verification_period() const;

      bool is_router = false;
      std::uint8_t hop_metric;
      PortBase *port;
      std::uint16_t physical_address;
      std::uint32_t last_heard;
      // Seconds, as the neighbour last announced; 0 until its first hello.
      std::uint16_t verify_interval = 0;
      // 0 once confirmed; else a hello is due, and each failed one adds 1.
      std::uint8_t needs_hello = 1;
      std::uint32_t hello_start;
      std::uint32_t hello_delay = 0;
      // Not yet confirmed by a hello: left out of the lists this node sends.
      bool is_new = true;
   };
}

#endif
