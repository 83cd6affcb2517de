/*
 * Runs many text indexers on a few host threads and queued tasks on a few workers. Enter puts an
 * indexer on a host's arriving list and wakes the host, whose loop opens it, gives it passes among
 * the others and closes it. Leave asks for that close and waits until the indexer stands in gone.
 * Locate and RunAndFree fill one queue that the workers empty, and Finish withdraws a task or
 * waits for it. Each host's lists are guarded by its own lock, the queue and the running set by
 * locator_lock.
 */
#include "plotwell/datafiles/TIndexHost.h"

#include "plotwell/datafiles/TTextIndexer.h"
#include "plotwell/runtime/Trace.h"

#include "platform/MessageLoop.h"
#include "platform/Mutex.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include <poll.h>

namespace Plotwell
{
   namespace
   {
      constexpr char control_class[] = "PlotwellIndexHost";
      constexpr std::uint32_t wake_message = 0x0400;

      std::intptr_t ControlProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
         std::intptr_t lparam)
      {
         if(message == wake_message)
            return 0;   // the wake alone is its purpose
         return platform::default_window_proc(window, message, wparam, lparam);
      }
   }

   // A host thread and what it holds: its own guests, and those that come and go.
   struct TIndexHost::Thread
   {
      platform::Mutex lock;
      std::condition_variable_any changed;
      std::vector<TTextIndexer *> arriving, leaving;
      std::set<TTextIndexer *> gone;   // ended, not yet told to Leave
      std::size_t guests = 0;          // taken in and not gone, for the choice of host
      platform::WindowHandle control = platform::WindowHandle::none;
      std::thread thread;

      void Wake() { platform::post_message(control, wake_message, 0, 0); }
   };

   struct TIndexHost::Impl
   {
      Thread hosts[Hosts];

      platform::Mutex locator_lock;
      std::condition_variable_any locator_queued, locator_done;
      struct Task
      {
         TThread *thread;
         bool free;   // the worker frees it once run; no one waits for it
      };
      std::deque<Task> queue;
      std::set<TThread *> running;
      std::thread locators[Locators];
   };

   TIndexHost &TIndexHost::Instance()
   {
      // Never freed: the threads may still hold guests as the program ends.
      static TIndexHost *const host = new TIndexHost;
      return *host;
   }

   TIndexHost::TIndexHost(): impl(new Impl)
   {
      platform::register_window_class(control_class, ControlProc);
      for(Thread &host: impl->hosts)
      {
         // The constructor waits until the host has made its window, since Wake posts to control
         // and Enter may call it right afterwards.
         std::promise<void> ready;
         std::future<void> made = ready.get_future();
         host.thread = std::thread([this, &host, &ready] { Host(host, &ready); });
         host.thread.detach();
         made.wait();
      }
      for(std::thread &locator: impl->locators)
      {
         locator = std::thread([this] { RunLocators(); });
         locator.detach();
      }
   }

   TIndexHost::~TIndexHost() = default;

   void TIndexHost::Host(Thread &host, void *ready)
   {
      std::shared_ptr<platform::MessageLoop> const loop = platform::MessageLoop::current();
      host.control = platform::create_window(control_class, "index host");
      static_cast<std::promise<void> *>(ready)->set_value();
      std::vector<TTextIndexer *> guests;
      // The last step for an indexer, on its host thread. Once it is in gone and the lock is
      // released, Leave can return and its caller may free the indexer, so the loop takes it off
      // guests first and does not use it afterwards.
      auto const end = [&host](TTextIndexer *indexer) {
         indexer->Close();
         indexer->host_running.store(false);
         platform::LockGuard const guard(host.lock);
         host.gone.insert(indexer);
         --host.guests;
         host.changed.notify_all();
      };
      for(;;)
      {
         loop->dispatch_pending();
         std::vector<TTextIndexer *> in, out;
         {
            platform::LockGuard const guard(host.lock);
            in.swap(host.arriving);
            out.swap(host.leaving);
         }
         for(TTextIndexer *indexer: in)
         {
            bool working = false;
            try
            {
               indexer->Entering();
               working = indexer->Open();
            }
            catch(std::exception const &e)
            {
               trace(std::string("Indexer ended by an exception: ") + e.what());
            }
            // An indexer that failed to open or is already terminated ends at once, unless it is
            // also in out: then it joins the guests, so that the loop below ends it just once.
            if(working && !indexer->Terminated())
               guests.push_back(indexer);
            else if(std::find(out.begin(), out.end(), indexer) == out.end())
               end(indexer);
            else
               guests.push_back(indexer);   // leaves below
         }
         for(TTextIndexer *indexer: out)
         {
            auto const at = std::find(guests.begin(), guests.end(), indexer);
            if(at == guests.end())
               continue;   // it ended of itself, and its leaving waits for that
            guests.erase(at);
            end(indexer);
         }
         bool busy = false;
         std::uint32_t wait_ms = 0;
         for(std::size_t i = 0; i < guests.size();)
         {
            TTextIndexer *const indexer = guests[i];
            if(indexer->Terminated())
            {
               ++i;   // waits for its leaving
               continue;
            }
            bool ended = false;
            try
            {
               // Pass is called before busy is looked at; the other way round, one busy guest
               // would cost those after it their pass.
               busy = indexer->Pass() || busy;
            }
            catch(std::exception const &e)
            {
               trace(std::string("Indexer ended by an exception: ") + e.what());
               ended = true;
            }
            if(ended)
            {
               guests.erase(guests.begin() + static_cast<std::ptrdiff_t>(i));
               end(indexer);
               continue;
            }
            busy = busy || !indexer->inbox.empty();
            // The shortest PollMs of the guests passed over, with 0 for none yet: 25 and then 10
            // give 10.
            wait_ms = wait_ms == 0 ? indexer->waits.PollMs : std::min(wait_ms, indexer->waits.PollMs);
            ++i;
         }
         // The thread sleeps only when no guest had work and no message waits. Without guests it
         // sleeps with no time limit, until a message wakes it.
         if(!busy && loop->queued() == 0)
         {
            pollfd wake{loop->wake_fd(), POLLIN, 0};
            ::poll(&wake, 1, guests.empty() ? -1 : static_cast<int>(std::max<std::uint32_t>(wait_ms, 1)));
         }
      }
   }

   void TIndexHost::RunLocators()
   {
      Impl &state = *impl;
      for(;;)
      {
         Impl::Task task{};
         {
            platform::LockGuard const guard(state.locator_lock);
            state.locator_queued.wait(state.locator_lock, [&state] { return !state.queue.empty(); });
            task = state.queue.front();
            state.queue.pop_front();
            // Done under the same lock that took the task from the queue, so Finish cannot find a
            // waiting task in neither place.
            if(!task.free)
               state.running.insert(task.thread);
         }
         task.thread->RunHere();
         if(task.free)
         {
            delete task.thread;
            continue;
         }
         platform::LockGuard const guard(state.locator_lock);
         // From here on Finish may return and the task be freed, so it is not used again. All
         // waiters are woken because each waits for a task of its own.
         state.running.erase(task.thread);
         state.locator_done.notify_all();
      }
   }

   void TIndexHost::Enter(TTextIndexer &indexer)
   {
      // The host with the fewest guests.
      Thread *chosen = &impl->hosts[0];
      // A tie goes to the earlier host: with 3 and 3 guests the first is chosen, with 3 and 2 the
      // second.
      std::size_t fewest = SIZE_MAX;
      for(Thread &host: impl->hosts)
      {
         platform::LockGuard const guard(host.lock);
         if(host.guests < fewest)
         {
            fewest = host.guests;
            chosen = &host;
         }
      }
      indexer.host = chosen;
      {
         platform::LockGuard const guard(chosen->lock);
         // Counted here and not when the host takes the indexer in, so that several Enters in a
         // row spread over the hosts.
         ++chosen->guests;
         chosen->arriving.push_back(&indexer);
      }
      chosen->Wake();
   }

   void TIndexHost::Leave(TTextIndexer &indexer)
   {
      // Needs an earlier Enter, which set host. Called on the indexer's own host thread, it would
      // wait for a loop that cannot go on.
      Thread &host = *static_cast<Thread *>(indexer.host);
      {
         platform::LockGuard const guard(host.lock);
         // The indexer ended of itself, so there is nothing to wait for. Its entry is removed, or
         // a Leave after another Enter would return too early.
         if(host.gone.count(&indexer) != 0)
         {
            host.gone.erase(&indexer);
            return;
         }
         host.leaving.push_back(&indexer);
      }
      host.Wake();
      platform::LockGuard const guard(host.lock);
      // The wait tests its condition before sleeping, so an end that came between Wake and the
      // lock is not missed; the lock is released while it sleeps.
      host.changed.wait(host.lock, [&] { return host.gone.count(&indexer) != 0; });
      host.gone.erase(&indexer);
   }

   void TIndexHost::Locate(TThread &task)
   {
      platform::LockGuard const guard(impl->locator_lock);
      impl->queue.push_back({&task, false});
      impl->locator_queued.notify_one();
   }

   void TIndexHost::RunAndFree(TThread *task)
   {
      platform::LockGuard const guard(impl->locator_lock);
      impl->queue.push_back({task, true});
      impl->locator_queued.notify_one();
   }

   void TIndexHost::Finish(TThread &task, bool stop)
   {
      if(stop)
         task.Terminate();
      platform::LockGuard const guard(impl->locator_lock);
      auto const queued = std::find_if(impl->queue.begin(), impl->queue.end(),
         [&task](Impl::Task const &each) { return each.thread == &task; });
      if(queued != impl->queue.end())
      {
         impl->queue.erase(queued);
         return;
      }
      // A task neither queued nor running has already run, and this returns at once. Tasks given
      // to RunAndFree are not entered in running, so they cannot be waited for here.
      impl->locator_done.wait(impl->locator_lock, [&] { return impl->running.count(&task) == 0; });
   }
}
