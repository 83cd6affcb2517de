#ifndef MESSAGING_DEVICE_ZARVELADDRESSESLIST_H
#define MESSAGING_DEVICE_ZARVELADDRESSESLIST_H

#include "messaging/Setting.h"

#include <cstdint>
#include <map>

namespace Ivra::Device
{
   // A set of Zarvel addresses as sorted ranges, merged so that no two
   // overlap or touch. Wire form: a u4 count, then per range u2 begin and u2
   // end. Text form: the ranges separated by blanks, "7" for a range of one
   // address and "{10 20}" for a longer one; parse takes addresses from 1 to
   // 4094 only. parse replaces the set only when it takes the whole text;
   // read empties it first and keeps the ranges taken before a short
   // message, but empties it again for a range whose begin is above its end.
   class ZarvelAddressesList: public Setting
   {
   public:
      static constexpr std::uint32_t min_address = 1;
      static constexpr std::uint32_t max_address = 4094;

      // Begin to end, both included.
      using ranges_type = std::map<std::uint32_t, std::uint32_t>;

      explicit ZarvelAddressesList(std::uint32_t identifier):
         Setting(identifier)
      { }

      ranges_type const &get_ranges() const noexcept
      { return ranges; }
      void clear() noexcept
      { ranges.clear(); }

      // Adds begin to end, merging it with the ranges it overlaps or
      // touches. A begin above the end is refused: false, the set as it was.
      bool add_range(std::uint32_t begin, std::uint32_t end);

      bool contains(std::uint32_t address) const;

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      ranges_type ranges;
   };
}

#endif
