#ifndef MESSAGING_ONESHOT_H
#define MESSAGING_ONESHOT_H

#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"

#include "core/Condition.h"
#include "core/Thread.h"

#include <atomic>
#include <cstdint>
#include <map>

class OneShot;

namespace OneShotHelpers
{
   // Posted by the worker to make the GUI thread look for due timers.
   class event_thread_fired: public Qel::Event
   {
   public:
      static std::uint32_t const event_id;
      explicit event_thread_fired(OneShot *timer);
   };
}

// A client of one-shot timers; it may be destroyed with timers armed.
class OneShotClient: public Qel::InstanceValidator
{
public:
   OneShotClient() = default;
   ~OneShotClient() override;

   // Called on the GUI thread, once per expiry.
   virtual void onOneShotFired(std::uint32_t timer_id) = 0;

private:
   friend class OneShot;
   OneShot *timer = nullptr;
};

// The timer service: a client arms a timer of some milliseconds and is called
// back once, on the GUI thread. One worker thread per service does the
// waiting; the timers and every callback belong to the GUI thread, which is
// also where a OneShot is made and destroyed. The timer operations are
// virtual so that a stand-in driven by a hand-set clock can take their place.
class OneShot: public Qel::EventReceiver, public Qel::Thread
{
public:
   OneShot();
   ~OneShot() override;

   // Returns the new timer's id, never 0.
   virtual std::uint32_t arm(OneShotClient *client, std::uint32_t interval);

   // Sets the id to 0 in every case.
   virtual void disarm(std::uint32_t &id);

   // The full interval runs again from now.
   virtual void reset(std::uint32_t id);

   // Milliseconds since the timer started, 0xFFFFFFFF when there is none.
   virtual std::uint32_t elapsed(std::uint32_t id) const;

   virtual bool is_healthy() const;

   // Forgets every timer of the client; its destructor calls this.
   virtual void remove_client(OneShotClient *client);

   void receive(Qel::SharedPtr<Qel::Event> &event) override;

protected:
   // For a stand-in that keeps its timers itself: no worker thread runs.
   struct without_worker_t {};
   explicit OneShot(without_worker_t);

   // Ties the client to this service, so that its destructor calls
   // remove_client here.
   void adopt(OneShotClient *client) { client->timer = this; }

   void execute() override;

   // The last id handed out; protected so that the wrap past 0xFFFFFFFF can
   // be shown without arming four thousand million timers.
   std::uint32_t last_id;

private:
   struct Timer
   {
      OneShotClient *client;
      std::uint32_t interval;
      std::uint32_t started;
      std::uint32_t id;
   };

   std::map<std::uint32_t, Timer> timers;
   // Shared with the worker.
   std::atomic<std::uint32_t> next_wait;
   std::atomic<bool> stop;
   std::atomic<bool> wake_requested;
   Qel::Win32::Condition wake;
   Qel::Win32::Condition ended;
   std::atomic<bool> failed;
};

#endif
