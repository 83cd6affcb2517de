/*
 * Fills in the device, node and link records of a scenario from plain arguments, so a test can
 * nest them in one expression. Nothing is checked here: ids, addresses and names go in as given,
 * and the caller must keep them consistent with one another.
 */
#ifndef TESTSUPPORT_SCENARIOPARTS_H
#define TESTSUPPORT_SCENARIOPARTS_H

// For tests that link the simulated server: the parts of its scenarios in
// one line each.
#include "tools/tdwlsim/Scenario.h"

#include <cstdint>

namespace testsupport::scenario
{
   inline tdwlsim::Device device(std::uint32_t id, std::uint32_t type, wchar_t const *name, std::uint32_t level)
   {
      tdwlsim::Device rtn;
      rtn.id = id;
      rtn.type = type;
      rtn.name = Qel::StrUni(name);
      rtn.level = level;
      return rtn;
   }

   inline tdwlsim::ZarvelNode node(std::uint16_t address, std::uint16_t via, std::uint32_t time, wchar_t const *device_name)
   {
      tdwlsim::ZarvelNode rtn;
      rtn.address = address;
      rtn.via_address = via;
      rtn.response_time = time;
      rtn.device = Qel::StrUni(device_name);
      return rtn;
   }

   // Each flag belongs to its own end: link(1, 2, 50, true) marks node1 as a router and leaves
   // node2 as none.
   inline tdwlsim::ZarvelLink link(
      std::uint16_t node1, std::uint16_t node2, std::uint32_t time, bool router1 = false, bool router2 = false)
   {
      tdwlsim::ZarvelLink rtn;
      rtn.node1 = node1;
      rtn.node1_is_router = router1;
      rtn.node2 = node2;
      rtn.node2_is_router = router2;
      rtn.response_time = time;
      return rtn;
   }
}

#endif
