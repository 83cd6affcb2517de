#ifndef TESTSUPPORT_PLOTWELL_RECORDSTARTS_H
#define TESTSUPPORT_PLOTWELL_RECORDSTARTS_H

// The record starts an array file's scan finds, gathered in one list.
#include <cstdint>
#include <vector>

namespace testsupport
{
   using RecordStarts = std::vector<std::uint64_t>;

   // The first record (none: no record) and those a scan from it hands on:
   // scan(first, take) calls take(starts, count) and goes on while it is true.
   template <class Scan>
   RecordStarts first_and_scanned(std::uint64_t first, std::uint64_t none, Scan &&scan)
   {
      RecordStarts starts;
      if(first == none)
         return starts;
      starts.push_back(first);
      scan(first, [&](std::uint64_t const *found, std::size_t count) {
         starts.insert(starts.end(), found, found + count);
         return true;
      });
      return starts;
   }
}

#endif
