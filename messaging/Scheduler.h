#ifndef MESSAGING_SCHEDULER_H
#define MESSAGING_SCHEDULER_H

#include "messaging/InstanceValidator.h"
#include "messaging/OneShot.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"

#include <cstdint>
#include <functional>
#include <map>

// A client of the scheduler, called on the GUI thread.
class SchedulerClient: public Qel::InstanceValidator
{
public:
   ~SchedulerClient() override = default;

   virtual void on_schedule_due(std::uint32_t schedule_id) = 0;
   // The clock went back and the schedule was laid on its grid again.
   virtual void on_schedule_realigned(std::uint32_t)
   { }
};

// Calls clients back at fixed intervals on a grid of wall-clock time (base +
// n x interval), realigned to the grid when the clock goes back. One timer of
// a OneShot service wakes it at least every 10 seconds. GUI thread only.
class Scheduler: public OneShotClient
{
public:
   using Clock = std::function<Qel::LgrDate()>;

   struct Schedule
   {
      SchedulerClient *client;
      Qel::LgrDate next_due;
      std::int64_t interval; // nanoseconds
      Qel::LgrDate base;
   };

   // An empty timer makes a service of its own; the clock is read for every
   // decision.
   explicit Scheduler(Qel::SharedPtr<OneShot> timer = {}, Clock clock = Qel::LgrDate::system);
   ~Scheduler() override;

   Scheduler(Scheduler const &) = delete;
   Scheduler &operator=(Scheduler const &) = delete;

   // The first due time is the last grid point not after now (with skip, the
   // first after it), or the base when that is later; the first check comes
   // 10 ms from now. Qel::MsgExcept "Schedule started with an invalid
   // interval" for an interval of 0.
   std::uint32_t start_schedule(
      SchedulerClient *client, Qel::LgrDate const &base, std::uint32_t interval_ms, bool skip = false);
   // An unknown identifier does nothing.
   void cancel_schedule(std::uint32_t schedule_id);
   // 0 for an unknown identifier.
   Qel::LgrDate get_next_due(std::uint32_t schedule_id) const;

   bool is_healthy() const;

   void onOneShotFired(std::uint32_t timer_id) override;

private:
   void arm_next();
   void arm(std::uint32_t milliseconds);
   // The last grid point of the schedule not after now, or its base.
   static Qel::LgrDate aligned(Qel::LgrDate const &base, std::int64_t interval_ms, Qel::LgrDate const &now);

   std::map<std::uint32_t, Qel::SharedPtr<Schedule>> schedules;
   std::uint32_t watchdog_limit;
   std::uint32_t timer_id;
   Qel::SharedPtr<OneShot> timer;
   std::uint32_t last_id;
   Qel::LgrDate last_check;
   Clock clock;
};

#endif
