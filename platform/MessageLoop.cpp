/*
 * Keeps one message queue per thread and runs it together with watched descriptors. Posting from
 * any thread appends under the loop's lock and makes an eventfd readable; the owning thread wakes
 * in poll, takes messages off the queue and calls their window procedures with the lock released.
 * A table of weak pointers finds loops by thread, while the thread itself and its windows hold the
 * strong ones. A quit request stays in force until it is cleared, so nested pumps all stop on it.
 */
#include "platform/MessageLoop.h"

#include "platform/ThreadId.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace platform
{
   namespace
   {
      // The loops by thread; never destroyed, so that loops and windows
      // that outlive static destruction still find it.
      struct Loops
      {
         Mutex lock;
         std::unordered_map<std::uint32_t, std::weak_ptr<MessageLoop>> by_thread QEL_GUARDED_BY(lock);
      };

      Loops &loops()
      {
         static Loops *const rtn = new Loops;
         return *rtn;
      }

      int make_event_fd()
      {
         int const fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
         if(fd < 0)
            throw std::system_error(errno, std::generic_category(), "eventfd");
         return fd;
      }
   }

   MessageLoop::MessageLoop():
      event_fd(make_event_fd())
   { }

   MessageLoop::~MessageLoop()
   {
      {
         auto &all = loops();
         LockGuard<Mutex> guard(all.lock);
         auto it = all.by_thread.find(owner.thread_id());
         // Only an expired entry is this loop's to remove: a newer thread may have been given the
         // same id and put its own loop there.
         if(it != all.by_thread.end() && it->second.expired())
            all.by_thread.erase(it);
      }
      close(event_fd);
   }

   std::shared_ptr<MessageLoop> MessageLoop::current()
   {
      // Windows may keep a loop alive after its thread has ended; posts to it
      // are then queued and never pumped, as on the original platform.
      thread_local std::shared_ptr<MessageLoop> mine;
      if(!mine)
      {
         mine.reset(new MessageLoop);
         auto &all = loops();
         LockGuard<Mutex> guard(all.lock);
         all.by_thread[mine->thread_id()] = mine;
      }
      return mine;
   }

   std::shared_ptr<MessageLoop> MessageLoop::for_thread(std::uint32_t thread_id)
   {
      auto &all = loops();
      LockGuard<Mutex> guard(all.lock);
      auto it = all.by_thread.find(thread_id);
      return it == all.by_thread.end() ? nullptr : it->second.lock();
   }

   void MessageLoop::post(Message const &message)
   {
      LockGuard<Mutex> guard(lock);
      messages.push_back(message);
      // One write serves all messages until the next drain. When the write fails signalled stays
      // false, so the next post tries again.
      if(!signalled)
      {
         std::uint64_t const one = 1;
         if(write(event_fd, &one, sizeof one) == sizeof one)
            signalled = true;
      }
   }

   void MessageLoop::post_quit(int exit_code)
   {
      LockGuard<Mutex> guard(lock);
      quit = exit_code;
      if(!signalled)
      {
         std::uint64_t const one = 1;
         if(write(event_fd, &one, sizeof one) == sizeof one)
            signalled = true;
      }
   }

   std::size_t MessageLoop::queued() const
   {
      LockGuard<Mutex> guard(lock);
      return messages.size();
   }

   std::optional<int> MessageLoop::quit_code() const
   {
      LockGuard<Mutex> guard(lock);
      return quit;
   }

   void MessageLoop::clear_quit()
   {
      LockGuard<Mutex> guard(lock);
      quit.reset();
      // Messages still waiting need the eventfd readable, so only an empty queue drains it.
      if(messages.empty())
         drain_locked();
   }

   void MessageLoop::drain_locked()
   {
      std::uint64_t count;
      // The first read takes the counter to zero and the next fails at once, as the descriptor is
      // non-blocking.
      while(read(event_fd, &count, sizeof count) == sizeof count)
      { }
      signalled = false;
   }

   bool MessageLoop::dispatch_one()
   {
      owner.check("platform::MessageLoop::dispatch_one");
      Message message;
      {
         LockGuard<Mutex> guard(lock);
         if(messages.empty())
         {
            // A pending quit keeps the eventfd readable, so that an outer loop still wakes to see
            // it.
            if(!quit)
               drain_locked();
            return false;
         }
         message = messages.front();
         messages.pop_front();
         // Drained before the procedure runs, and under the same lock as the pop: a post made by
         // the procedure then signals afresh.
         if(messages.empty() && !quit)
            drain_locked();
      }
      dispatch_message(message);
      return true;
   }

   std::size_t MessageLoop::dispatch_pending()
   {
      owner.check("platform::MessageLoop::dispatch_pending");
      // The count is taken once: with 3 waiting, at most 3 run even if each posts another.
      std::size_t const waiting = queued();
      std::size_t done = 0;
      while(done < waiting && dispatch_one())
         ++done;
      return done;
   }

   void MessageLoop::watch_fd(int fd, unsigned events, FdCallback callback)
   {
      owner.check("platform::MessageLoop::watch_fd");
      if(fd < 0 || !callback)
         throw std::invalid_argument("MessageLoop::watch_fd: bad descriptor or callback");
      watches[fd] = Watch{events, std::make_shared<FdCallback>(std::move(callback))};
      if(backend)
         backend->watch_changed(fd, events);
   }

   void MessageLoop::unwatch_fd(int fd)
   {
      owner.check("platform::MessageLoop::unwatch_fd");
      if(watches.erase(fd) && backend)
         backend->watch_changed(fd, 0);
   }

   void MessageLoop::fd_ready(int fd, unsigned ready)
   {
      owner.check("platform::MessageLoop::fd_ready");
      // An earlier callback of the same poll round may have unwatched this descriptor, so a
      // missing entry is no error.
      auto it = watches.find(fd);
      if(it == watches.end())
         return;
      // Held by a copy: the callback may unwatch or rewatch its own descriptor.
      auto callback = it->second.callback;
      (*callback)(fd, ready);
   }

   std::vector<std::pair<int, unsigned>> MessageLoop::watched() const
   {
      owner.check("platform::MessageLoop::watched");
      std::vector<std::pair<int, unsigned>> rtn;
      for(auto const &[fd, watch]: watches)
         rtn.emplace_back(fd, watch.events);
      return rtn;
   }

   bool pump_until(std::function<bool()> const &predicate, std::chrono::milliseconds timeout)
   {
      using clock = std::chrono::steady_clock;
      auto const loop = MessageLoop::current();
      auto const deadline = clock::now() + timeout;
      std::vector<pollfd> fds;
      while(true)
      {
         if(predicate())
            return true;
         // Comes before dispatching, so a posted quit leaves the waiting messages in the queue.
         if(loop->quit_code())
            return false;
         auto const now = clock::now();
         // A time-out of 0 checks the predicate once and returns without running a message.
         if(now >= deadline)
            return false;
         // Descriptors are polled only once the queue is empty.
         if(loop->dispatch_one())
            continue;

         fds.clear();
         fds.push_back(pollfd{loop->wake_fd(), POLLIN, 0});
         for(auto const &[fd, events]: loop->watched())
         {
            short wanted = 0;
            if(events & fd_read)
               wanted |= POLLIN;
            if(events & fd_write)
               wanted |= POLLOUT;
            fds.push_back(pollfd{fd, wanted, 0});
         }
         // Rounded up: 0.4 ms left would otherwise become a poll of 0 and spin until the deadline.
         auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
         int const count = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
         if(count < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
         // Starts at 1, past the eventfd, which dispatch_one drains. After EINTR count is negative
         // and no entry is looked at.
         for(std::size_t i = 1; count > 0 && i < fds.size(); ++i)
         {
            unsigned ready = 0;
            if(fds[i].revents & POLLIN)
               ready |= fd_read;
            if(fds[i].revents & POLLOUT)
               ready |= fd_write;
            if(fds[i].revents & (POLLERR | POLLHUP | POLLNVAL))
               ready |= fd_error;
            if(ready)
               loop->fd_ready(fds[i].fd, ready);
         }
      }
   }
}
