/*
 * Packs a neighbour into its 16-bit list entry and derives its time limits in milliseconds from
 * intervals in seconds, where 0 counts as 65535.
 */
#include "routerengine/routerhelpers/neighbour_type.h"

#include "messaging/zarvel/PortBase.h"

#include "core/SmallUtils.h"

#include <algorithm>

namespace Qel::Zarvel::RouterHelpers
{
   namespace
   {
      // An interval of 0 stands for the longest one.
      std::uint32_t or_longest(std::uint16_t seconds)
      {
         return seconds == 0 ? 65535u : seconds;
      }

      std::uint32_t two_and_a_half(std::uint32_t seconds)
      {
         // 60 gives 30000 + 120000 = 150000; even 65535 gives 163837500, which fits 32 bits.
         return seconds * 1000 / 2 + seconds * 2000;
      }
   }

   neighbour_type::neighbour_type(PortBase *port_, std::uint8_t hop_metric_, std::uint16_t physical_address_):
      hop_metric(hop_metric_),
      port(port_),
      physical_address(physical_address_),
      last_heard(Qel::counter_diff(0)),
      hello_start(last_heard)
   { }

   std::uint16_t neighbour_type::encode() const
   {
      // A router with metric 1 and address 6 becomes 0x9006; higher bits of the metric and the
      // address are cut off.
      return static_cast<std::uint16_t>((is_router ? 0x8000 : 0) | ((hop_metric & 0x07) << 12) | (physical_address & 0x0FFF));
   }

   bool neighbour_type::beacon_within_verify() const
   {
      std::uint32_t const beacon = or_longest(port->get_beacon_interval());
      return beacon * 1000 <= two_and_a_half(or_longest(verify_interval));
   }

   std::uint32_t neighbour_type::verification_period() const
   {
      // With 60 seconds on both sides the limits are 150000 and 180000, and the shorter holds.
      return std::min(two_and_a_half(or_longest(verify_interval)), or_longest(port->get_verify_interval()) * 3000);
   }
}
