/*
 * Calls clients at fixed intervals on a time grid counted from each schedule's base, using a
 * single one-shot timer for all schedules. Each firing leads to arm_next(), which realigns
 * schedules if the clock went back, delivers what is due and arms the timer for the nearest due
 * time. Clients are not owned and are checked for validity before each callback.
 */
#include "messaging/Scheduler.h"

#include "core/MsgExcept.h"

namespace
{
   constexpr std::int64_t nsec_per_msec = 1000000;
   constexpr std::uint32_t first_check_ms = 10;
   // Also bounds how long a clock set back can go unnoticed, as arm_next() compares the time only
   // when it runs.
   constexpr std::uint32_t longest_wait_ms = 10000;
   constexpr std::uint32_t healthy_watchdog_limit = 60000;
}

Scheduler::Scheduler(Qel::SharedPtr<OneShot> timer_, Clock clock_):
   watchdog_limit(healthy_watchdog_limit),
   timer_id(0),
   timer(timer_.get_rep() != nullptr ? timer_ : Qel::SharedPtr<OneShot>(new OneShot)),
   last_id(0),
   last_check(0),
   clock(std::move(clock_))
{ }

Scheduler::~Scheduler()
{
   // The timer holds a pointer to this object and may be shared, so a pending shot must not
   // outlive the scheduler.
   if(timer_id != 0)
      timer->disarm(timer_id);
}

// Gives the latest grid point not after now, or base itself if that is not yet past. With base at
// 1000 ms, interval 300 and now 2000, k is 3 and the result 1900; start_schedule() with skip moves
// it on to 2200.
Qel::LgrDate Scheduler::aligned(Qel::LgrDate const &base, std::int64_t interval_ms, Qel::LgrDate const &now)
{
   if(!(base < now))
      return base;
   std::int64_t const elapsed_ms = (now.ns_since_1990() - base.ns_since_1990()) / nsec_per_msec;
   std::int64_t const k = elapsed_ms / interval_ms;
   return Qel::LgrDate(base.ns_since_1990() + k * interval_ms * nsec_per_msec);
}

std::uint32_t Scheduler::start_schedule(
   SchedulerClient *client, Qel::LgrDate const &base, std::uint32_t interval_ms, bool skip)
{
   if(interval_ms == 0)
      throw Qel::MsgExcept("Schedule started with an invalid interval");
   Qel::LgrDate const now = clock();
   Qel::LgrDate due = aligned(base, interval_ms, now);
   if(skip && base < now)
      due = Qel::LgrDate(due.ns_since_1990() + std::int64_t(interval_ms) * nsec_per_msec);

   std::uint32_t id = last_id + 1;
   // Zero is passed over when the counter wraps, as are numbers still in use.
   while(id == 0 || schedules.count(id) != 0)
      ++id;
   last_id = id;
   schedules[id] = Qel::SharedPtr<Schedule>(
      new Schedule{client, due, std::int64_t(interval_ms) * nsec_per_msec, base});
   arm(first_check_ms);
   return id;
}

void Scheduler::cancel_schedule(std::uint32_t schedule_id)
{
   // arm_next() also delivers whatever is due, so clients may be called back before this returns.
   if(schedules.erase(schedule_id) != 0)
      arm_next();
}

Qel::LgrDate Scheduler::get_next_due(std::uint32_t schedule_id) const
{
   auto const found = schedules.find(schedule_id);
   return found == schedules.end() ? Qel::LgrDate(0) : found->second->next_due;
}

bool Scheduler::is_healthy() const
{
   if(!timer->is_healthy())
      return false;
   return schedules.empty() || (timer_id != 0 && watchdog_limit <= healthy_watchdog_limit);
}

void Scheduler::onOneShotFired(std::uint32_t fired_id)
{
   if(fired_id == timer_id)
      timer_id = 0;
   arm_next();
}

void Scheduler::arm(std::uint32_t milliseconds)
{
   if(timer_id != 0)
      timer->disarm(timer_id);
   timer_id = timer->arm(this, milliseconds);
}

void Scheduler::arm_next()
{
   if(timer_id != 0)
      timer->disarm(timer_id);
   Qel::LgrDate const now = clock();

   // callbacks may start and cancel schedules: each pass works on a copy
   if(now < last_check)
   {
      // The copy shares the Schedule objects with the map, so a next_due set through it holds for
      // both.
      auto const copy = schedules;
      for(auto const &[id, schedule]: copy)
      {
         if(!Qel::InstanceValidator::is_valid_instance<SchedulerClient>(schedule->client))
            continue;
         schedule->next_due = aligned(schedule->base, schedule->interval / nsec_per_msec, now);
         schedule->client->on_schedule_realigned(id);
      }
   }
   last_check = now;

   std::int64_t wait = longest_wait_ms;
   auto const copy = schedules;
   for(auto const &[id, schedule]: copy)
   {
      if(!(now < schedule->next_due))
      {
         // missed grid points are skipped, not repeated
         std::int64_t const missed = (now.ns_since_1990() - schedule->next_due.ns_since_1990()) / schedule->interval;
         // Due at 1000 ms with interval 300 and now 1700, missed is 2 and the next due time 1900,
         // with one callback for all three points. The time moves on before the callback, so a
         // nested arm_next() does not deliver the same point again.
         schedule->next_due = Qel::LgrDate(schedule->next_due.ns_since_1990() + (missed + 1) * schedule->interval);
         if(Qel::InstanceValidator::is_valid_instance<SchedulerClient>(schedule->client))
            schedule->client->on_schedule_due(id);
         else
            schedules.erase(id);
      }
      std::int64_t const left = (schedule->next_due.ns_since_1990() - now.ns_since_1990()) / nsec_per_msec;
      if(left < wait)
         wait = left;
   }
   arm(static_cast<std::uint32_t>(wait < 0 ? 0 : wait));
}
