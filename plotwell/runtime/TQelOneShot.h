#ifndef PLOTWELL_RUNTIME_TQELONESHOT_H
#define PLOTWELL_RUNTIME_TQELONESHOT_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/TQelCounter.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include "platform/MessageLoop.h"
#include "platform/MessageWindow.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace Plotwell
{
   // A callback without arguments bound to an object: a member function and
   // the object to call it on. Two are the same when both the object and
   // the member function are, which is what cancel looks for.
   class TQelOneShotMethod
   {
   public:
      TQelOneShotMethod() = default;

      template <class C>
      TQelOneShotMethod(C *object_, void (C::*method)()): object(object_), invoke(&Invoke<C>)
      {
         static_assert(sizeof method <= sizeof(Code), "member function pointer too wide");
         std::memcpy(code.data(), &method, sizeof method);
      }

      explicit operator bool() const noexcept { return invoke != nullptr; }
      void operator()() const { invoke(object, code); }

      friend bool operator==(TQelOneShotMethod const &a, TQelOneShotMethod const &b) noexcept
      {
         return a.object == b.object && a.invoke == b.invoke && a.code == b.code;
      }

   private:
      using Code = std::array<unsigned char, 2 * sizeof(void *)>;

      template <class C>
      static void Invoke(void *object, Code const &code)
      {
         void (C::*method)();
         std::memcpy(&method, code.data(), sizeof method);
         (static_cast<C *>(object)->*method)();
      }

      void *object = nullptr;
      void (*invoke)(void *, Code const &) = nullptr;
      Code code{};
   };

   // One waiting call: its delay counts from the last restart of the
   // queue's counter.
   struct TQelOneShotEvent
   {
      TQelOneShotMethod method;
      std::uint32_t msecDelay = 0;
      std::int32_t tag = 0;
   };

   // The waiting calls of a one-shot service, ascending by delay, calls of
   // equal delay in the order they were started.
   class TQelOneShotQueue
   {
   public:
      // Lowers every waiting delay by elapsed (to 0 at least), then queues
      // the event behind those whose delay is not larger than its own.
      void Insert(TQelOneShotEvent const &event, std::uint32_t elapsed);
      // Moves the events due after elapsed milliseconds to the back of ready.
      void TakeDue(std::uint32_t elapsed, std::vector<TQelOneShotEvent> &ready);
      // Removes every event of the method; true when there was one.
      bool Remove(TQelOneShotMethod const &method);

      bool Empty() const noexcept { return events.empty(); }
      std::size_t Count() const noexcept { return events.size(); }
      TQelOneShotEvent const &Front() const { return events.front(); }
      TQelOneShotEvent PopFront();
      void Clear() noexcept { events.clear(); }

   private:
      std::deque<TQelOneShotEvent> events;
   };

   // Runs one call and turns what it throws into a line on "trace": one
   // failing callback must not stop the calls behind it.
   void RunOneShotCall(TQelOneShotMethod const &method) noexcept;

   class iQelOneShot: public virtual IInterface
   {
   public:
      virtual void _start(TQelOneShotMethod const &method, std::uint32_t msdec, std::int32_t tag) = 0;
      virtual bool _cancel(TQelOneShotMethod const &method) = 0;
      virtual std::int32_t GetTag() = 0;

   protected:
      ~iQelOneShot() = default;
   };

   // The process-wide one-shot timers: each call runs once, on the GUI
   // thread, after its delay. A hidden window of the GUI thread owns the
   // timer (a timerfd the thread's message loop watches); the timer runs
   // only while calls wait, and is armed for at most a minute, so a long
   // delay wakes it more than once before its call is due. Delays are
   // measured on the tick count (platform::tick_count).
   //
   // One instance exists between StartQelMessageServices and
   // StopQelMessageServices; the class-level operations act on it and do
   // nothing (cancel: false, GetTag: 0) without it. It is published as
   // OneShotTimer, an interface whose references free nothing. Everything
   // belongs to the GUI thread and locks nothing.
   class TQelOneShot: public TObject
   {
   public:
      TQelOneShot();
      ~TQelOneShot() override;
      TQelOneShot(TQelOneShot const &) = delete;
      TQelOneShot &operator=(TQelOneShot const &) = delete;

      // Queues one call of method after msec milliseconds (0: in the next
      // timer pass, never inside start).
      static void start(TQelOneShotMethod const &method, std::uint32_t msec, std::int32_t _tag = 0);
      // Removes every waiting call of method; calls already taken into a
      // running pass still run. True when one or more were removed.
      static bool cancel(TQelOneShotMethod const &method);
      // Runs every waiting call now, calls that they start included.
      static void ExecuteAll();
      // The tag of the call that runs (or ran last).
      static std::int32_t GetTag();
      static std::int32_t tag() { return GetTag(); }

      static TQelOneShot *Instance() noexcept;
      iQelOneShot *Interface() noexcept { return &published; }

      // For tests: the window that gets the timer's messages (send it
      // WM_TIMER with id 1 to run a pass by hand), the interval the timer
      // is armed for (0: not armed) and the calls waiting.
      platform::WindowHandle Window() const noexcept { return myHWnd; }
      std::uint32_t TimerInterval() const noexcept { return armed; }
      std::size_t Waiting() const noexcept { return delayQueue.Count(); }

   private:
      // The instance's side of the interface; its count frees nothing.
      class Published: public TStaticInterfacedObject, public iQelOneShot
      {
      public:
         explicit Published(TQelOneShot &owner_): owner(owner_) {}
         void _start(TQelOneShotMethod const &method, std::uint32_t msdec, std::int32_t tag) override;
         bool _cancel(TQelOneShotMethod const &method) override;
         std::int32_t GetTag() override { return owner.FTag; }

      private:
         TQelOneShot &owner;
      };

      static std::intptr_t WindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
         std::intptr_t lparam);
      void Start(TQelOneShotMethod const &method, std::uint32_t msec, std::int32_t tag);
      void TimerPass();
      void RunExecuteAll();
      void SetTimer(std::uint32_t ms);
      void KillTimer();
      void ArmFor(std::uint32_t ms);

      TQelOneShotQueue delayQueue;
      TQelCounter delayCtr{ctMsSystemUp};
      platform::WindowHandle myHWnd = platform::WindowHandle::none;
      std::int32_t FTag = 0;
      int timer_fd = -1;
      std::shared_ptr<platform::MessageLoop> loop;
      std::uint32_t armed = 0;
      Published published{*this};
   };

   // The one-shot service while it runs; none before start-up and after shut-down.
   iQelOneShot *OneShotTimer() noexcept;
}

#endif
