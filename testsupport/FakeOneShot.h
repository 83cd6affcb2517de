#ifndef TESTSUPPORT_FAKEONESHOT_H
#define TESTSUPPORT_FAKEONESHOT_H

#include "messaging/OneShot.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>

namespace testsupport
{
   // A timer service without a thread: its timers count on platform's tick
   // (set by hand through a platform::ScopedClock) and fire only inside
   // fire_due, on the caller's thread. It can also claim to be unhealthy.
   class FakeOneShot: public OneShot
   {
   public:
      FakeOneShot(): OneShot(without_worker_t{}) {}
      ~FakeOneShot() override { timers.clear(); }

      std::uint32_t arm(OneShotClient *client, std::uint32_t interval) override
      {
         std::uint32_t id = last_id + 1;
         while(id == 0 || timers.count(id) != 0)
            ++id;
         last_id = id;
         adopt(client);
         timers[id] = Timer{client, interval, platform::tick_count(), ++sequence};
         ++arm_count;
         return id;
      }

      void disarm(std::uint32_t &id) override
      {
         timers.erase(id);
         id = 0;
      }

      void reset(std::uint32_t id) override
      {
         auto it = timers.find(id);
         if(it != timers.end())
            it->second.started = platform::tick_count();
      }

      std::uint32_t elapsed(std::uint32_t id) const override
      {
         auto it = timers.find(id);
         return it == timers.end() ? 0xFFFFFFFFu : platform::tick_count() - it->second.started;
      }

      bool is_healthy() const override { return healthy; }
      void set_healthy(bool value) { healthy = value; }

      void remove_client(OneShotClient *client) override
      {
         for(auto it = timers.begin(); it != timers.end();)
            it = it->second.client == client ? timers.erase(it) : std::next(it);
      }

      // Milliseconds until the earliest timer is due (0 when one is due);
      // nothing when no timer is armed.
      std::optional<std::uint32_t> next_due() const
      {
         std::optional<std::uint32_t> rtn;
         for(auto const &[id, t]: timers)
         {
            std::uint32_t const left = remaining(t);
            if(!rtn || left < *rtn)
               rtn = left;
         }
         return rtn;
      }

      // Fires every timer that is due, the longest overdue first and, among
      // equals, the first armed; a timer armed by a callback that is due at
      // once fires in the same call. At most limit firings; returns the count.
      std::size_t fire_due(std::size_t limit = 100000)
      {
         std::size_t fired = 0;
         while(fired < limit)
         {
            auto best = timers.end();
            std::uint32_t best_over = 0;
            for(auto it = timers.begin(); it != timers.end(); ++it)
            {
               if(remaining(it->second) != 0)
                  continue;
               std::uint32_t const over = platform::tick_count() - it->second.started - it->second.interval;
               if(best == timers.end() || over > best_over ||
                  (over == best_over && it->second.sequence < best->second.sequence))
               {
                  best = it;
                  best_over = over;
               }
            }
            if(best == timers.end())
               break;
            std::uint32_t const id = best->first;
            OneShotClient *const client = best->second.client;
            timers.erase(best);
            ++fired;
            if(Qel::InstanceValidator::is_valid_instance<OneShotClient>(client))
               client->onOneShotFired(id);
         }
         return fired;
      }

      bool is_armed(std::uint32_t id) const { return timers.count(id) != 0; }
      // The interval the timer was armed with, 0 when it is not armed.
      std::uint32_t interval_of(std::uint32_t id) const
      {
         auto it = timers.find(id);
         return it == timers.end() ? 0 : it->second.interval;
      }
      std::size_t armed_count() const { return timers.size(); }
      // Every arm call so far.
      std::size_t arms() const { return arm_count; }

   private:
      struct Timer
      {
         OneShotClient *client;
         std::uint32_t interval;
         std::uint32_t started;
         std::uint64_t sequence;
      };

      static std::uint32_t remaining(Timer const &t)
      {
         std::uint32_t const passed = platform::tick_count() - t.started;
         return passed >= t.interval ? 0 : t.interval - passed;
      }

      std::map<std::uint32_t, Timer> timers;
      std::uint64_t sequence = 0;
      std::size_t arm_count = 0;
      bool healthy = true;
   };
}

#endif
