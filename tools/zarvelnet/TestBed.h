#ifndef TOOLS_ZARVELNET_TESTBED_H
#define TOOLS_ZARVELNET_TESTBED_H

#include "tools/zarvelnet/ManualClock.h"
#include "tools/zarvelnet/Wire.h"

#include "testsupport/FakeOneShot.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace zarvelnet
{
   // A hand-set clock, a timer service on it and the wire, for routers on
   // in-memory ports. Make the routers and ports after the bed, so that they
   // go first.
   class TestBed
   {
   public:
      explicit TestBed(std::uint32_t start_tick = 100000);

      // For the routers' constructors.
      Qel::SharedPtr<OneShot> const &timer() const { return timer_service; }
      testsupport::FakeOneShot &timers() const { return *fake; }

      // Pumps the wire until nothing is in flight (bounded); returns the count.
      std::size_t settle();

      // Moves time on by the milliseconds: the clock stops at every timer's
      // expiry, fires what is due and settles the wire.
      void run_for(std::uint32_t milliseconds);

      ManualClock clock;
      Wire wire;

   private:
      testsupport::FakeOneShot *fake;
      Qel::SharedPtr<OneShot> timer_service;
   };
}

#endif
