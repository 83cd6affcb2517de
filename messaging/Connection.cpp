/*
 * Keeps a heartbeat running for every live connection on one timer they all share. The first
 * connection makes the timer and the last to go deletes it. Each arms its own one-shot, whose
 * firing sends a heartbeat and arms the next. One lock guards the timer, the count and the
 * interval.
 */
#include "messaging/Connection.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include "core/Trace.h"
#include "core/Win32CriticalSection.h"


namespace Qel::Messaging
{
   namespace
   {
      struct Shared
      {
         Win32::Win32CriticalSection lock;
         OneShot *heartbeat_timer QEL_GUARDED_BY(lock) = nullptr;
         std::uint32_t connections QEL_GUARDED_BY(lock) = 0;
         std::uint32_t interval QEL_GUARDED_BY(lock) = Connection::heartbeat_interval;
      };

      Shared &shared()
      {
         static Shared *const rtn = new Shared;
         return *rtn;
      }
   }

   Connection::Connection():
      router(nullptr),
      heartbeat_id(0)
   {
      Shared &s = shared();
      platform::LockGuard guard(s.lock);
      if(s.connections == 0)
         s.heartbeat_timer = new OneShot;
      try
      {
         heartbeat_id = s.heartbeat_timer->arm(this, s.interval);
      }
      catch(...)
      {
         // The count does not include this connection yet, so 0 means the timer was made just
         // above; a throwing constructor runs no destructor, so it is deleted here.
         if(s.connections == 0)
         {
            delete s.heartbeat_timer;
            s.heartbeat_timer = nullptr;
         }
         throw;
      }
      ++s.connections;
   }

   Connection::~Connection()
   {
      Shared &s = shared();
      platform::LockGuard guard(s.lock);
      s.heartbeat_timer->disarm(heartbeat_id);
      if(--s.connections == 0)
      {
         delete s.heartbeat_timer;
         s.heartbeat_timer = nullptr;
      }
   }

   // Read when a one-shot is next armed, by a constructor or after a heartbeat.
   void Connection::set_heartbeat_interval(std::uint32_t milliseconds)
   {
      Shared &s = shared();
      platform::LockGuard guard(s.lock);
      s.interval = milliseconds;
   }

   void Connection::reset_heartbeat()
   {
      Shared &s = shared();
      platform::LockGuard guard(s.lock);
      s.heartbeat_timer->reset(heartbeat_id);
   }

   void Connection::onOneShotFired(std::uint32_t timer_id)
   {
      Shared &s = shared();
      platform::LockGuard guard(s.lock);
      if(timer_id != heartbeat_id)
         return;
      // A failing send must not end the heartbeats for good: the next one is
      // armed all the same.
      try
      {
         // The lock stays held, so a send that calls reset_heartbeat enters it again on this
         // thread, as a Win32 critical section allows.
         Message heartbeat(0, MessageTypes::heartbeat);
         send(heartbeat);
      }
      catch(std::exception const &e)
      {
         trace("heartbeat send failed: %s", e.what());
      }
      heartbeat_id = s.heartbeat_timer->arm(this, s.interval);
   }
}
