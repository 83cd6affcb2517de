/*
 * Starts a program with posix_spawnp and follows it until its exit status has been collected. In a
 * ChildProcess, reap is the one place that collects and records the status; wait_for and terminate
 * are built on it, and get_exit_code decodes what it stored. Waiting sleeps on a process
 * descriptor where the kernel gives one and polls in short slices otherwise. An object destroyed
 * before its child was collected passes pid and descriptor to a single background Reaper, so the
 * child does not stay behind as a zombie.
 */
#include "platform/ChildProcess.h"

#include "platform/Mutex.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace platform
{
   namespace
   {
      // Without a process descriptor (an old kernel) waits poll in slices.
      constexpr int poll_slice_ms = 10;

      // Collects the children nobody waits for. Its thread runs while it has
      // some and sleeps on their process descriptors and a wake-up.
      class Reaper
      {
      public:
         // Never destroyed: a child may be handed over while statics go.
         static Reaper &instance()
         {
            static Reaper *const rtn = new Reaper;
            return *rtn;
         }

         // Takes the descriptor (or -1) with the child.
         void adopt(pid_t pid, int pid_fd)
         {
            LockGuard<Mutex> guard(lock);
            children.push_back(Child{pid, pid_fd});
            if(!running)
            {
               // A thread that cleared running no longer takes the lock, so joining it while
               // holding the lock cannot deadlock. The join is needed because assigning to a
               // joinable std::thread ends the program.
               if(worker.joinable())
                  worker.join();
               running = true;
               worker = std::thread([this] { serve(); });
            }
            else
               wake();
         }

      private:
         // An entry owns its descriptor, which is closed when the child has been collected; -1
         // means there is none.
         struct Child
         {
            pid_t pid;
            int pid_fd;
         };

         // Close-on-exec keeps the descriptor out of spawned programs, and non-blocking lets serve
         // read it when nobody has written. If eventfd fails, wake does nothing and serve polls
         // instead.
         Reaper():
            wake_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
         { }

         // The eventfd count stays readable until serve reads it, so a wake-up that falls between
         // building the list and calling poll is not lost.
         void wake()
         {
            std::uint64_t const one = 1;
            if(wake_fd >= 0)
               [[maybe_unused]] auto const rcd = ::write(wake_fd, &one, sizeof(one));
         }

         // Each round collects finished children and builds the poll list under the lock, then
         // sleeps without it so that adopt is not held up. Only this thread closes adopted
         // descriptors, so those in the list stay open during the poll.
         void serve()
         {
            std::vector<pollfd> fds;
            while(true)
            {
               bool polling = false;
               fds.clear();
               {
                  LockGuard<Mutex> guard(lock);
                  children.erase(
                     std::remove_if(children.begin(), children.end(), [](Child const &child) {
                        int status = 0;
                        pid_t const got = waitpid(child.pid, &status, WNOHANG);
                        // 0 means the child still runs. A collected child and an error, such as no
                        // such child, both remove the entry, as there is nothing left to wait for.
                        if(got == 0)
                           return false;
                        if(child.pid_fd >= 0)
                           ::close(child.pid_fd);
                        return true;
                     }),
                     children.end());
                  if(children.empty())
                  {
                     // Cleared under the lock that adopt takes: a new child is either seen by this
                     // round or finds running false and starts a new thread.
                     running = false;
                     return;
                  }
                  if(wake_fd >= 0)
                     fds.push_back(pollfd{wake_fd, POLLIN, 0});
                  for(auto const &child: children)
                  {
                     if(child.pid_fd >= 0)
                        fds.push_back(pollfd{child.pid_fd, POLLIN, 0});
                     else
                        polling = true;
                  }
               }
               if(wake_fd < 0)
                  polling = true;
               // A process descriptor becomes readable when its child exits, so the sleep can be
               // endless unless a child or the wake-up has no descriptor; then every 100 ms a new
               // round asks waitpid.
               poll(fds.data(), fds.size(), polling ? 100 : -1);
               std::uint64_t value;
               // Resets the count to 0; left unread, it would make each following poll return at
               // once.
               if(wake_fd >= 0)
                  [[maybe_unused]] auto const rcd = ::read(wake_fd, &value, sizeof(value));
            }
         }

         Mutex lock;
         std::vector<Child> children QEL_GUARDED_BY(lock);
         bool running QEL_GUARDED_BY(lock) = false;
         int const wake_fd;
         // Joined and replaced only in adopt, with the lock held.
         std::thread worker;
      };

      // Owns the spawn attributes and file actions, so they are released even when the
      // ChildProcess constructor throws.
      class SpawnSetup
      {
      public:
         explicit SpawnSetup(SpawnOptions const &options)
         {
            posix_spawnattr_init(&attributes);
            posix_spawn_file_actions_init(&actions);
            sigset_t none;
            sigemptyset(&none);
            // A signal mask is inherited through exec; the empty one lets the program start with
            // nothing blocked, whatever the calling thread blocks.
            posix_spawnattr_setsigmask(&attributes, &none);
            sigset_t defaults;
            sigemptyset(&defaults);
            // An ignored signal stays ignored through exec, so SIGPIPE is put back to its default
            // for the new program.
            sigaddset(&defaults, SIGPIPE);
            posix_spawnattr_setsigdefault(&attributes, &defaults);
            short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
            if(options.new_process_group)
            {
               // Group 0 makes the child the leader of a new group numbered by its own pid. This
               // and the signal settings count only if their flag is set below.
               posix_spawnattr_setpgroup(&attributes, 0);
               flags |= POSIX_SPAWN_SETPGROUP;
            }
            posix_spawnattr_setflags(&attributes, flags);
            // The change of directory happens in the child; the caller's own directory stays as it
            // is.
            if(!options.working_directory.empty())
               posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
         }
         ~SpawnSetup()
         {
            posix_spawn_file_actions_destroy(&actions);
            posix_spawnattr_destroy(&attributes);
         }
         SpawnSetup(SpawnSetup const &) = delete;
         SpawnSetup &operator=(SpawnSetup const &) = delete;

         posix_spawnattr_t attributes;
         posix_spawn_file_actions_t actions;
      };

      // The result points into the given strings, which must outlive it and stay unchanged. The
      // closing null pointer is what exec expects at the end of a list, so an empty input gives
      // just that.
      std::vector<char *> pointers_of(std::vector<std::string> &texts)
      {
         std::vector<char *> rtn;
         rtn.reserve(texts.size() + 1);
         for(auto &text: texts)
            rtn.push_back(text.data());
         rtn.push_back(nullptr);
         return rtn;
      }
   }

   ChildProcess::ChildProcess(
      std::string const &file, std::vector<std::string> const &arguments, std::vector<std::string> const *environment,
      SpawnOptions const &options)
   {
      std::vector<std::string> argv{file};
      argv.insert(argv.end(), arguments.begin(), arguments.end());
      // Taken only when argv is complete, since growing the vector could move the strings.
      auto argv_pointers = pointers_of(argv);
      std::vector<std::string> envp;
      std::vector<char *> envp_pointers;
      if(environment != nullptr)
      {
         envp = *environment;
         envp_pointers = pointers_of(envp);
      }
      SpawnSetup setup(options);
      // The error comes back as the return value, not in errno. A null environment passes on the
      // caller's own, while an empty vector gives the child an empty one.
      int const error = posix_spawnp(
         &pid, file.c_str(), &setup.actions, &setup.attributes, argv_pointers.data(),
         environment != nullptr ? envp_pointers.data() : environ);
      if(error != 0)
      {
         pid = -1;
         throw std::system_error(error, std::generic_category(), "posix_spawnp");
      }
      // -1 where the kernel has no process descriptors: waits then poll
      pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
   }

   ChildProcess::~ChildProcess()
   {
      // The child is neither waited for nor signalled here and may go on running. The descriptor
      // now belongs to the Reaper, so it is set to -1 to keep the close below away from it.
      if(pid > 0 && !status)
      {
         Reaper::instance().adopt(pid, pid_fd);
         pid_fd = -1;
      }
      if(pid_fd >= 0)
         ::close(pid_fd);
   }

   // Returns true once the child is gone. After that it never calls waitpid again, as the pid may
   // by then belong to another process.
   bool ChildProcess::reap(bool block)
   {
      if(status)
         return true;
      int raw = 0;
      pid_t got;
      do
         got = waitpid(pid, &raw, block ? 0 : WNOHANG);
      while(got < 0 && errno == EINTR);
      if(got == 0)
         return false;
      if(got < 0)
         raw = 0; // reaped by someone else (SIGCHLD ignored): nothing to report
      // Storing even the substituted 0 marks the child as done, which ends waits and keeps
      // terminate from sending signals.
      status = raw;
      if(pid_fd >= 0)
      {
         ::close(pid_fd);
         pid_fd = -1;
      }
      return true;
   }

   bool ChildProcess::wait_for(std::chrono::milliseconds timeout)
   {
      // The steady clock keeps changes of the system time from stretching or cutting the wait.
      // With a timeout of 0 the child is still checked once.
      auto const deadline = std::chrono::steady_clock::now() + timeout;
      while(!reap(false))
      {
         auto const left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
         if(left <= 0)
            return false;
         if(pid_fd >= 0)
         {
            pollfd fd{pid_fd, POLLIN, 0};
            // The result is not needed: whether the child exited, the time ran out or a signal
            // interrupted the poll, the loop asks reap again and recomputes the time left.
            poll(&fd, 1, static_cast<int>(left));
         }
         else
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, poll_slice_ms)));
      }
      return true;
   }

   // A normal exit gives its own code, and death by a signal gives 128 plus its number, as shells
   // do: SIGKILL, 9, gives 137. An uncollected child gives 0 like a successful one, so wait for it
   // first.
   int ChildProcess::get_exit_code() const noexcept
   {
      if(!status)
         return 0;
      if(WIFEXITED(*status))
         return WEXITSTATUS(*status);
      if(WIFSIGNALED(*status))
         return 128 + WTERMSIG(*status);
      return 0;
   }

   // Signals the child alone, even if it leads a process group of its own. A grace of 0 leaves one
   // check between the two signals.
   void ChildProcess::terminate(std::chrono::milliseconds grace)
   {
      if(pid <= 0 || status)
         return;
      // unreaped, the pid cannot have gone to another process
      ::kill(pid, SIGTERM);
      if(wait_for(grace))
         return;
      ::kill(pid, SIGKILL);
      // SIGKILL cannot be caught or ignored, so this waits without a limit.
      reap(true);
   }

   std::vector<std::string> ChildProcess::environment_with(std::string const &name, std::string const &value)
   {
      std::vector<std::string> rtn;
      // The "=" belongs to the comparison, so replacing PATH leaves an entry such as PATHEXT
      // alone.
      std::string const prefix = name + "=";
      for(char **entry = environ; entry != nullptr && *entry != nullptr; ++entry)
         if(std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
            rtn.emplace_back(*entry);
      // Old entries of that name were all left out above, so the name occurs once. The caller's
      // own environment is not changed.
      rtn.push_back(prefix + value);
      return rtn;
   }
}
