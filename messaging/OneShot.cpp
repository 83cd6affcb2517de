/*
 * Keeps one-shot timers in a map that only the GUI thread touches, while a worker thread does the
 * waiting. The worker sleeps, then posts an event; receive handles it on the GUI thread, takes out
 * the due timers, leaves in next_wait how long the nearest remaining one has, and calls the
 * clients. Arming a timer sets wake_requested, which makes the worker skip that longer sleep.
 */
#include "messaging/OneShot.h"

#include "core/SmallUtils.h"
#include "platform/Clock.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace OneShotHelpers
{
   std::uint32_t const event_thread_fired::event_id = Qel::Event::registerType("OneShot::event_thread_fired");

   event_thread_fired::event_thread_fired(OneShot *timer):
      Event(event_id, timer)
   { }
}

OneShotClient::~OneShotClient()
{
   // The service may have been destroyed before its client.
   if(Qel::InstanceValidator::is_valid_instance<OneShot>(timer))
      timer->remove_client(this);
}

OneShot::OneShot():
   OneShot(without_worker_t{})
{
   start();
}

OneShot::OneShot(without_worker_t):
   last_id(0),
   next_wait(0),
   stop(false),
   wake_requested(false),
   wake(nullptr, false, false),
   ended(nullptr, false, false),
   failed(false)
{ }

OneShot::~OneShot()
{
   // Set before the wake, so that the woken worker sees it and leaves its loop.
   stop = true;
   wake.set();
   if(!failed && is_running())
      ended.wait(Qel::Win32::Condition::infinite);
   timers.clear();
   // The thread base then waits for the worker's very end.
   wait_for_end();
}

std::uint32_t OneShot::arm(OneShotClient *client, std::uint32_t interval)
{
   // After 0xFFFFFFFF the sum is 0, which is no valid id, so counting goes on at 1 and passes over
   // ids still armed.
   std::uint32_t id = last_id + 1;
   if(id == 0)
      id = 1;
   while(timers.count(id) != 0)
   {
      if(++id == 0)
         id = 1;
   }
   last_id = id;
   adopt(client);
   timers.emplace(id, Timer{client, interval, platform::tick_count(), id});
   if(!wake_requested)
   {
      wake_requested = true;
      wake.set();
   }
   return id;
}

void OneShot::disarm(std::uint32_t &id)
{
   timers.erase(id);
   id = 0;
}

// The worker needs no wake: the expiry only moves later, and a round that comes early just
// computes a new wait.
void OneShot::reset(std::uint32_t id)
{
   auto it = timers.find(id);
   if(it != timers.end())
      it->second.started = platform::tick_count();
}

std::uint32_t OneShot::elapsed(std::uint32_t id) const
{
   auto it = timers.find(id);
   if(it == timers.end())
      return 0xFFFFFFFF;
   return Qel::counter_diff(it->second.started);
}

bool OneShot::is_healthy() const
{
   return !failed && is_running() && next_wait <= 60000;
}

void OneShot::remove_client(OneShotClient *client)
{
   for(auto it = timers.begin(); it != timers.end();)
   {
      if(it->second.client == client)
         it = timers.erase(it);
      else
         ++it;
   }
}

void OneShot::execute()
{
   try
   {
      while(!stop && !failed)
      {
         wake.wait(100);
         if(stop)
            break;
         if(!wake_requested && next_wait > 10)
            wake.wait(next_wait);
         if(stop)
            break;
         (new OneShotHelpers::event_thread_fired(this))->post(true);
      }
   }
   catch(std::exception const &)
   {
      failed = true;
   }
   if(stop)
      ended.set();
}

void OneShot::receive(Qel::SharedPtr<Qel::Event> &event)
{
   if(event->get_type() != OneShotHelpers::event_thread_fired::event_id)
      return;
   std::uint32_t wait = 60000;
   wake_requested = false;
   std::vector<Timer> due;
   for(auto it = timers.begin(); it != timers.end();)
   {
      std::uint32_t const passed = Qel::counter_diff(it->second.started);
      if(passed < it->second.interval)
      {
         // An interval of 500 with 200 passed asks for 300; 60000 is the ceiling.
         wait = std::min(wait, it->second.interval - passed);
         ++it;
      }
      else
      {
         due.push_back(it->second);
         it = timers.erase(it);
      }
   }
   next_wait = wait;
   wake.set();
   // The callbacks run on copies after the scan, because a client may arm or disarm timers, or
   // destroy another client, from inside one.
   for(Timer const &timer: due)
   {
      if(Qel::InstanceValidator::is_valid_instance<OneShotClient>(timer.client))
         timer.client->onOneShotFired(timer.id);
   }
}
