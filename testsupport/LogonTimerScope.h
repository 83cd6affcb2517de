#ifndef TESTSUPPORT_LOGONTIMERSCOPE_H
#define TESTSUPPORT_LOGONTIMERSCOPE_H

#include "messaging/ClientBase.h"
#include "messaging/OneShot.h"
#include "testsupport/FakeOneShot.h"
#include "testsupport/HandClock.h"

#include "core/SharedPtr.h"
#include "platform/Clock.h"

#include <cstdint>

namespace testsupport
{
   // Logons started while it lives time out on the given service, and on
   // the clients' own afterwards.
   class LogonTimerScope
   {
   public:
      explicit LogonTimerScope(Qel::SharedPtr<OneShot> timer)
      { Ivra::ClientBase::set_logon_timer(timer); }
      ~LogonTimerScope()
      { Ivra::ClientBase::set_logon_timer(Qel::SharedPtr<OneShot>()); }
      LogonTimerScope(LogonTimerScope const &) = delete;
      LogonTimerScope &operator=(LogonTimerScope const &) = delete;
   };

   // Logons that time out only when the test moves the hand-set clock on.
   struct HandLogonTimer
   {
      HandClock clock;
      platform::ScopedClock scoped_clock{clock};
      Qel::SharedPtr<FakeOneShot> timer{new FakeOneShot};
      LogonTimerScope scope{timer};

      // Moves the clock on and fires every timer then due.
      void advance(std::uint32_t milliseconds)
      {
         clock.advance(milliseconds);
         timer->fire_due();
      }
   };
}

#endif
