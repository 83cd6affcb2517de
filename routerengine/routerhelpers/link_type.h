#ifndef ROUTERENGINE_ROUTERHELPERS_LINK_TYPE_H
#define ROUTERENGINE_ROUTERHELPERS_LINK_TYPE_H

#include <cstdint>

namespace Qel::Zarvel::RouterHelpers
{
   // Two nodes known to hear each other; (a, b) is the same link as (b, a).
   class link_type
   {
   public:
      link_type(std::uint16_t address1_, std::uint16_t address2_, std::uint8_t hop_metric_):
         address1(address1_),
         address2(address2_),
         hop_metric(hop_metric_)
      { }

      std::uint16_t get_address1() const { return address1; }
      std::uint16_t get_address2() const { return address2; }
      std::uint8_t get_hop_metric() const { return hop_metric; }
      void set_hop_metric(std::uint8_t value) { hop_metric = value; }

      // The address at the other end, 0 when the address is neither end.
      std::uint16_t other_end(std::uint16_t address) const
      {
         if(address == address1)
            return address2;
         if(address == address2)
            return address1;
         return 0;
      }

      bool joins(std::uint16_t a, std::uint16_t b) const
      {
         return (address1 == a && address2 == b) || (address1 == b && address2 == a);
      }

   private:
      std::uint16_t address1;
      std::uint16_t address2;
      std::uint8_t hop_metric;
   };
}

#endif
