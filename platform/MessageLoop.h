#ifndef PLATFORM_MESSAGELOOP_H
#define PLATFORM_MESSAGELOOP_H

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"
#include "platform/ThreadOwner.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform
{
   // Kinds of readiness of a watched file descriptor.
   enum FdEvents : unsigned
   {
      fd_read = 1,
      fd_write = 2,
      fd_error = 4 // error or hang-up; always reported, whatever was asked
   };

   // An outer event loop that pumps a MessageLoop (the toolkit's main loop).
   // It is told whenever the set of watched descriptors changes.
   class LoopBackend
   {
   public:
      virtual ~LoopBackend() = default;
      // events 0: the descriptor is no longer watched.
      virtual void watch_changed(int fd, unsigned events) = 0;
   };

   // The message queue of one thread, woken through an eventfd, together with
   // the file descriptors that thread's loop watches. The eventfd is readable
   // exactly while messages (or a quit request) wait, so a nested loop started
   // from inside a window procedure still wakes for the messages behind the
   // current one.
   class MessageLoop
   {
   public:
      using FdCallback = std::function<void(int fd, unsigned ready)>;

      // The calling thread's loop, made on first use.
      static std::shared_ptr<MessageLoop> current();

      // The loop of another thread; null when that thread never made one.
      static std::shared_ptr<MessageLoop> for_thread(std::uint32_t thread_id);

      ~MessageLoop();
      MessageLoop(MessageLoop const &) = delete;
      MessageLoop &operator=(MessageLoop const &) = delete;

      // Safe to call from any thread.
      void post(Message const &message);
      void post_quit(int exit_code);
      std::size_t queued() const;
      std::optional<int> quit_code() const;
      void clear_quit();

      std::uint32_t thread_id() const noexcept { return owner.thread_id(); }
      int wake_fd() const noexcept { return event_fd; }

      // The rest only on the owning thread; from another they throw
      // std::logic_error.

      // Dispatches the oldest message; false when none waits. The message is
      // off the queue before its procedure runs, so an exception thrown there
      // leaves the queue sound.
      bool dispatch_one();

      // Dispatches at most the messages that wait now, so that a procedure
      // that keeps posting cannot starve the caller; returns how many.
      std::size_t dispatch_pending();

      // Replaces an earlier watch of the same descriptor.
      void watch_fd(int fd, unsigned events, FdCallback callback);
      void unwatch_fd(int fd);
      void fd_ready(int fd, unsigned ready);
      std::vector<std::pair<int, unsigned>> watched() const;

      // At most one backend; null removes it.
      void set_backend(LoopBackend *backend) noexcept { this->backend = backend; }
      LoopBackend *get_backend() const noexcept { return backend; }

   private:
      MessageLoop();
      void drain_locked() QEL_REQUIRES(lock);

      ThreadOwner const owner;
      int const event_fd;
      mutable Mutex lock;
      std::deque<Message> messages QEL_GUARDED_BY(lock);
      std::optional<int> quit QEL_GUARDED_BY(lock);
      bool signalled QEL_GUARDED_BY(lock) = false;
      struct Watch
      {
         unsigned events;
         std::shared_ptr<FdCallback> callback;
      };
      std::map<int, Watch> watches;        // owner thread
      LoopBackend *backend = nullptr;      // owner thread
   };

   // Pumps the calling thread's loop (messages and watched descriptors) until
   // the predicate holds, the time is up or a quit was posted. The predicate
   // is checked before each message. Returns the predicate's last value. An
   // exception thrown by a window procedure or a descriptor callback reaches
   // the caller; pumping again goes on with the messages behind it.
   bool pump_until(std::function<bool()> const &predicate, std::chrono::milliseconds timeout);
}

#endif
