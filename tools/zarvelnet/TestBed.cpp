/*
 * Moves a hand-set clock from one timer expiry to the next and settles the wire after each step,
 * so that time and deliveries advance together.
 */
#include "tools/zarvelnet/TestBed.h"

namespace zarvelnet
{
   TestBed::TestBed(std::uint32_t start_tick):
      clock(start_tick),
      fake(new testsupport::FakeOneShot),
      timer_service(fake)
   { }

   std::size_t TestBed::settle()
   {
      return wire.pump();
   }

   void TestBed::run_for(std::uint32_t milliseconds)
   {
      settle();
      std::uint32_t left = milliseconds;
      // Enough for any test; a timer re-armed for 0 ms forever ends here.
      for(std::uint32_t rounds = 0; rounds < 10000000; ++rounds)
      {
         auto const next = fake->next_due();
         // With timers due in 30 and 80 ms, run_for(50) steps 30 and then 20; run_for(0) still
         // fires what is already due.
         std::uint32_t const step = next && *next < left ? *next : left;
         clock.advance(step);
         left -= step;
         fake->fire_due();
         settle();
         if(left == 0)
            break;
      }
   }
}
