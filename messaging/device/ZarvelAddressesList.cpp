/*
 * Keeps a set of addresses as a map from the begin of each range to its end, and converts it to
 * and from packets and text. read and parse both build the set through add_to, which alone inserts
 * ranges and keeps them sorted, without overlap or contact. contains relies on that order and on
 * the gaps.
 */
#include "messaging/device/ZarvelAddressesList.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <stdexcept>

namespace Ivra::Device
{
   using namespace SettingText;

   namespace
   {
      // Every range of ranges is kept sorted and apart, so at most the range
      // before the new one and a run of those after it need merging.
      bool add_to(ZarvelAddressesList::ranges_type &ranges, std::uint32_t begin, std::uint32_t end)
      {
         if(begin > end)
            return false;
         // The first range that begins above the new one; a range with the same begin is therefore
         // the one before it. With 10 to 20 and 30 to 40 stored, adding 21 to 29 finds 30 here,
         // joins 10 to 20 below, then 30 to 40, and stores 10 to 40.
         auto next = ranges.upper_bound(begin);
         if(next != ranges.begin())
         {
            auto const before = std::prev(next);
            // The sum is taken in 64 bits because an end at the top of the 32-bit range would wrap
            // to 0 and look far away.
            if(std::uint64_t(before->second) + 1 >= begin)
            {
               begin = before->first;
               end = std::max(end, before->second);
               ranges.erase(before);
            }
         }
         while(next != ranges.end() && next->first <= std::uint64_t(end) + 1)
         {
            end = std::max(end, next->second);
            // erase returns the following range, which keeps the iterator valid while a run of
            // ranges is swallowed.
            next = ranges.erase(next);
         }
         ranges[begin] = end;
         return true;
      }

      std::uint32_t address_of(Qel::StrAsc const &text, char const *invalid)
      {
         std::uint32_t const address = to_uint4(text.c_str());
         if(address < ZarvelAddressesList::min_address || address > ZarvelAddressesList::max_address)
            throw std::invalid_argument(invalid);
         return address;
      }
   }

   bool ZarvelAddressesList::add_range(std::uint32_t begin, std::uint32_t end)
   { return add_to(ranges, begin, end); }

   bool ZarvelAddressesList::contains(std::uint32_t address) const
   {
      // Only the last range beginning at or below the address can hold it, since the ranges do not
      // overlap.
      auto const after = ranges.upper_bound(address);
      return after != ranges.begin() && std::prev(after)->second >= address;
   }

   void ZarvelAddressesList::format(std::ostream &out) const
   {
      bool first = true;
      for(auto const &[begin, end]: ranges)
      {
         if(!first)
            out << ' ';
         first = false;
         if(begin == end)
            put_decimal(out, begin);
         else
         {
            out << '{';
            put_decimal(out, begin);
            out << ' ';
            put_decimal(out, end);
            out << '}';
         }
      }
   }

   bool ZarvelAddressesList::read(Packet &message)
   {
      ranges.clear();
      bool ordered = true;
      bool const whole = read_counted(message, [&] {
         std::uint16_t begin, end;
         if(!message.try_read_uint2(begin) || !message.try_read_uint2(end))
            return false;
         // Tells a refused range from a short message, both of which stop the reading with false;
         // only the refused range empties the set below.
         ordered = add_range(begin, end);
         return ordered;
      });
      if(!ordered)
         ranges.clear();
      return whole;
   }

   bool ZarvelAddressesList::parse(char const *text)
   {
      return caught([&] {
         // Filled apart from the member, so an exception halfway through the text leaves the old
         // set untouched.
         ranges_type taken;
         for_each_element(text, [&](Qel::CommandLine const &components) {
            Qel::StrAsc component;
            if(!components.get_argument(component, 0))
               throw std::invalid_argument("missing begin range");
            std::uint32_t const begin = address_of(component, "invalid range begin");
            // A lone address such as "7" is a range that ends where it begins.
            std::uint32_t end = begin;
            if(components.get_argument(component, 1))
               end = address_of(component, "invalid range end");
            if(components.get_arguments_count() > 2)
               throw std::invalid_argument("invalid range format");
            // "{20 10}" passes both address checks and is refused only here.
            if(!add_to(taken, begin, end))
               throw std::invalid_argument("invalid range order");
         });
         ranges.swap(taken);
         return true;
      });
   }

   void ZarvelAddressesList::write(Packet &message) const
   {
      // Counts merged ranges: 1 to 5 and 6 to 9 go out as one.
      message.add_uint4(std::uint32_t(ranges.size()), true);
      for(auto const &[begin, end]: ranges)
      {
         message.add_uint2(std::uint16_t(begin), true);
         message.add_uint2(std::uint16_t(end), true);
      }
   }
}
