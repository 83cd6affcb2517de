/*
 * Runs callbacks once after a delay, from a single queue sorted by delay and a single timerfd.
 * Starting a call ages the waiting ones by the time the counter has run, inserts the new one and
 * arms the timer for the front. An expiry reaches the hidden window as WM_TIMER, whose pass takes
 * out the due calls, runs them and arms again for what is left. The queue's delays and the counter
 * belong together: whoever restarts the counter must lower the delays by the same amount.
 */
#include "plotwell/runtime/TQelOneShot.h"

#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/WindowMessages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <stdexcept>
#include <string>

#include <sys/timerfd.h>
#include <unistd.h>

namespace Plotwell
{
   namespace
   {
      constexpr char window_class[] = "TQelOneShot";
      constexpr std::uintptr_t timer_id = 1;
      constexpr std::uint32_t longest_wait_ms = 60000;

      // Set as the constructor's last step and cleared as the destructor's first, so the static
      // operations never reach a half-built or half-freed service.
      std::atomic<TQelOneShot *> instance{nullptr};

      // The timer is armed for the delay still left, within 1 ms and a minute.
      std::uint32_t TimerSpan(std::uint32_t delay, std::uint32_t elapsed) noexcept
      {
         // An overdue call gives 1 rather than 0, because a zero it_value would disarm a timerfd.
         // A delay of 90000 gives 60000 at first, and 30000 once 60000 ms have elapsed.
         std::uint32_t const left = delay > elapsed ? delay - elapsed : 0;
         return std::clamp<std::uint32_t>(left, 1, longest_wait_ms);
      }
   }

   void TQelOneShotQueue::Insert(TQelOneShotEvent const &event, std::uint32_t elapsed)
   {
      for(TQelOneShotEvent &waiting: events)
         waiting.msecDelay = waiting.msecDelay > elapsed ? waiting.msecDelay - elapsed : 0;
      // The search stops at the first larger delay, which keeps equal delays in starting order.
      // With 100 and 300 waiting, 50 ms elapsed and a new delay of 250, the queue becomes 50, 250,
      // 250 with the new call last.
      auto const behind = std::upper_bound(events.begin(), events.end(), event.msecDelay,
         [](std::uint32_t delay, TQelOneShotEvent const &e) { return delay < e.msecDelay; });
      events.insert(behind, event);
   }

   void TQelOneShotQueue::TakeDue(std::uint32_t elapsed, std::vector<TQelOneShotEvent> &ready)
   {
      // The order lets the loop stop at the first call not yet due. Delays left behind are not
      // lowered, since the counter they are measured on runs on.
      while(!events.empty() && events.front().msecDelay <= elapsed)
      {
         ready.push_back(events.front());
         events.pop_front();
      }
   }

   bool TQelOneShotQueue::Remove(TQelOneShotMethod const &method)
   {
      auto const kept = std::remove_if(events.begin(), events.end(),
         [&](TQelOneShotEvent const &e) { return e.method == method; });
      // Must be read before erase, which invalidates kept.
      bool const removed = kept != events.end();
      events.erase(kept, events.end());
      return removed;
   }

   TQelOneShotEvent TQelOneShotQueue::PopFront()
   {
      // Copied out, so the call stays valid whatever is done to the queue while it runs. The queue
      // must not be empty.
      TQelOneShotEvent event = events.front();
      events.pop_front();
      return event;
   }

   void RunOneShotCall(TQelOneShotMethod const &method) noexcept
   {
      try
      {
         if(method)
            method();
      }
      catch(std::exception const &e)
      {
         trace(std::string("One-shot timer call raised: ") + e.what());
      }
      catch(...)
      {
         trace("One-shot timer call raised an exception");
      }
   }

   TQelOneShot::TQelOneShot()
   {
      if(instance.load() != nullptr)
         throw std::logic_error("one one-shot service at a time");
      myHWnd = CreateHiddenWindow(window_class, &WindowProc, this);
      timer_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
      if(timer_fd < 0)
      {
         // No destructor runs for a constructor that throws, so the window is undone here.
         DestroyHiddenWindow(myHWnd, window_class);
         throw std::runtime_error("cannot create the one-shot timer");
      }
      // The timer only wakes the loop; the pass itself reads the clocks.
      loop = platform::MessageLoop::current();
      platform::WindowHandle const window = myHWnd;
      loop->watch_fd(timer_fd, platform::fd_read, [window](int fd, unsigned) {
         std::uint64_t expirations = 0;
         // Reading also clears the expiry count; unread, the descriptor would stay readable and
         // keep waking the loop.
         if(::read(fd, &expirations, sizeof expirations) == sizeof expirations)
            platform::send_message(window, WM_TIMER, timer_id, 0);
      });
      instance.store(this);
   }

   TQelOneShot::~TQelOneShot()
   {
      instance.store(nullptr);
      // The loop lets go of the descriptor before it is closed, since its number may be reused at
      // once.
      loop->unwatch_fd(timer_fd);
      ::close(timer_fd);
      DestroyHiddenWindow(myHWnd, window_class);
   }

   TQelOneShot *TQelOneShot::Instance() noexcept
   {
      return instance.load();
   }

   iQelOneShot *OneShotTimer() noexcept
   {
      TQelOneShot *const service = instance.load();
      return service != nullptr ? service->Interface() : nullptr;
   }

   void TQelOneShot::start(TQelOneShotMethod const &method, std::uint32_t msec, std::int32_t _tag)
   {
      if(TQelOneShot *const service = instance.load())
         service->Start(method, msec, _tag);
      else
         trace("One-shot timer started after shut-down: nothing will call it");
   }

   bool TQelOneShot::cancel(TQelOneShotMethod const &method)
   {
      TQelOneShot *const service = instance.load();
      // The timer stays armed as it was. A pass that then finds nothing due arms for the new
      // front, or leaves the timer off when the queue is empty.
      return service != nullptr && service->delayQueue.Remove(method);
   }

   void TQelOneShot::ExecuteAll()
   {
      if(TQelOneShot *const service = instance.load())
         service->RunExecuteAll();
   }

   std::int32_t TQelOneShot::GetTag()
   {
      TQelOneShot *const service = instance.load();
      return service != nullptr ? service->FTag : 0;
   }

   void TQelOneShot::Start(TQelOneShotMethod const &method, std::uint32_t msec, std::int32_t tag)
   {
      // The time the counter had run is taken off the older delays as it restarts, so the span
      // below counts from 0.
      delayQueue.Insert(TQelOneShotEvent{method, msec, tag}, delayCtr.reset());
      ArmFor(TimerSpan(delayQueue.Front().msecDelay, 0));
   }

   void TQelOneShot::Published::_start(TQelOneShotMethod const &method, std::uint32_t msdec, std::int32_t tag)
   {
      owner.Start(method, msdec, tag);
   }

   bool TQelOneShot::Published::_cancel(TQelOneShotMethod const &method)
   {
      return owner.delayQueue.Remove(method);
   }

   void TQelOneShot::RunExecuteAll()
   {
      // Delays are ignored and the timer is left alone; should it still fire, its pass finds the
      // queue empty and stops it.
      while(!delayQueue.Empty())
      {
         TQelOneShotEvent const event = delayQueue.PopFront();
         FTag = event.tag;
         RunOneShotCall(event.method);
      }
   }

   void TQelOneShot::TimerPass()
   {
      // The timer repeats by itself, so it is stopped before the calls run and armed again only if
      // some still wait.
      KillTimer();
      // A pass of its own: a call that pumps messages may run another pass
      // inside this one, which then has its own due calls.
      std::vector<TQelOneShotEvent> ready;
      delayQueue.TakeDue(delayCtr.elapsed(), ready);
      for(TQelOneShotEvent const &event: ready)
      {
         // Set before the call, so that the callback can ask for its own tag.
         FTag = event.tag;
         RunOneShotCall(event.method);
      }
      // Measured again: calls may have started others, which restarted the counter.
      if(!delayQueue.Empty())
         ArmFor(TimerSpan(delayQueue.Front().msecDelay, delayCtr.elapsed()));
   }

   void TQelOneShot::ArmFor(std::uint32_t ms)
   {
      KillTimer();
      SetTimer(ms);
   }

   void TQelOneShot::SetTimer(std::uint32_t ms)
   {
      itimerspec span{};
      span.it_value.tv_sec = ms / 1000;
      // 1500 ms becomes 1 s and 500000000 ns; tv_nsec has to stay below a full second.
      span.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
      span.it_interval = span.it_value;   // a window timer repeats until killed
      if(::timerfd_settime(timer_fd, 0, &span, nullptr) == 0)
         armed = ms;
      else
         trace("One-shot timer cannot be armed: " + std::to_string(errno));
   }

   void TQelOneShot::KillTimer()
   {
      itimerspec const stop{};
      ::timerfd_settime(timer_fd, 0, &stop, nullptr);
      // Drains expiries not yet read. The descriptor is non-blocking, so the read that finds none
      // fails and ends the loop instead of waiting.
      std::uint64_t expirations = 0;
      while(::read(timer_fd, &expirations, sizeof expirations) > 0)
      {
      }
      armed = 0;
   }

   std::intptr_t TQelOneShot::WindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
      std::intptr_t lparam)
   {
      auto *const service = HiddenWindowOwner<TQelOneShot>(window);
      if(message == WM_TIMER && wparam == timer_id && service != nullptr)
      {
         service->TimerPass();
         return 0;
      }
      return platform::default_window_proc(window, message, wparam, lparam);
   }
}
