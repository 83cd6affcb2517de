/*
 * Sends trace lines as datagrams to one local socket per channel and remembers which channels had
 * no listener. CustomTrace does the work: it checks the name, asks due whether to try, sends, and
 * stores the outcome with record_send, which later calls of due and TraceListening read. That
 * shared table is reached only under states_lock. TMethodTrace and the platform sink both go
 * through trace, and so end in CustomTrace.
 */
#include "plotwell/runtime/Trace.h"

#include "plotwell/runtime/AsciiText.h"

#include "platform/Clock.h"
#include "platform/Mutex.h"
#include "platform/Trace.h"
#include "platform/UserDirs.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint32_t probe_interval_ms = 250;
      constexpr std::size_t max_channel_length = 64;

      std::atomic<TTraceClock> trace_clock{nullptr};

      std::uint32_t now() noexcept
      {
         // Loaded once into a local, so a SetTraceClock on another thread cannot turn the pointer
         // null between the test and the call.
         TTraceClock const clock = trace_clock.load();
         return clock != nullptr ? clock() : platform::tick_count();
      }

      bool plain_channel_name(std::string_view channel) noexcept
      {
         // The name becomes part of a file name, so a slash, a dot or a zero byte must not get in.
         if(channel.empty() || channel.size() > max_channel_length)
            return false;
         for(char c: channel)
            if(!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '-')
               return false;
         return true;
      }

      // What is known of each channel: whether its last send found nobody, and when.
      struct ChannelState
      {
         std::string name;          // lower case
         bool silent = false;
         std::uint32_t silent_since = 0;
      };

      platform::Mutex states_lock;
      std::vector<ChannelState> states QEL_GUARDED_BY(states_lock);   // a handful of channels

      // Adds an unknown channel as not silent, so its first send is tried. The reference holds
      // only under the lock and until the next push_back, which may move the entries.
      ChannelState &state_of(std::string const &name) QEL_REQUIRES(states_lock)
      {
         for(ChannelState &state: states)
            if(state.name == name)
               return state;
         states.push_back(ChannelState{name});
         return states.back();
      }

      // Whether a send is worth trying now.
      bool due(std::string const &name, std::uint32_t time)
      {
         platform::LockGuard guard(states_lock);
         ChannelState const &state = state_of(name);
         // Unsigned subtraction survives the clock's wrap: silent since 4294967196 and now 150
         // gives 250, so the channel is due.
         return !state.silent || time - state.silent_since >= probe_interval_ms;
      }

      void record_send(std::string const &name, bool listener, std::uint32_t time)
      {
         platform::LockGuard guard(states_lock);
         ChannelState &state = state_of(name);
         // A failed probe restarts the 250 ms wait; one that reached a listener ends the silence
         // at once.
         state.silent = !listener;
         if(!listener)
            state.silent_since = time;
      }

      int sending_socket() noexcept
      {
         static int const fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
         return fd;
      }
   }

   std::string TraceChannelPath(std::string_view channel)
   {
      if(!plain_channel_name(channel))
         return std::string();
      std::string const directory = platform::runtime_directory();
      if(directory.empty())
         return std::string();
      std::string path = directory + "/qel-debug-" + LowerCase(channel);
      // One byte of sun_path is kept for the closing zero that CustomTrace copies along: where
      // sun_path has 108 bytes, the longest path is 107.
      if(path.size() >= sizeof(sockaddr_un::sun_path))
         return std::string();
      return path;
   }

   bool TraceListening(std::string_view channel) noexcept
   {
      try
      {
         if(!plain_channel_name(channel))
            return false;
         return due(LowerCase(channel), now());
      }
      catch(...)
      {
         return false;
      }
   }

   void CustomTrace(std::string_view channel, std::string_view text) noexcept
   {
      try
      {
         if(!plain_channel_name(channel))
            return;
         std::string const name = LowerCase(channel);
         std::uint32_t const time = now();
         if(!due(name, time))
            return;
         std::string const path = TraceChannelPath(channel);
         int const fd = sending_socket();
         if(path.empty() || fd < 0)
            return;
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         if(text.empty())
            text = "(nil)";
         // Never wait for a listener that reads too slowly: its line is lost.
         ssize_t const sent = ::sendto(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
            reinterpret_cast<sockaddr const *>(&address), sizeof address);
         int const error = sent < 0 ? errno : 0;
         // These errors mean that nobody can be reached at the path. Any other, such as EAGAIN
         // from a full queue, leaves the channel marked as heard, so the next line is tried
         // without a wait.
         bool const nobody = error == ENOENT || error == ECONNREFUSED || error == ENOTDIR || error == EACCES;
         record_send(name, !nobody, time);
      }
      catch(...)
      {
         // the trace is where a failure would be told: this line is lost
      }
   }

   void trace(std::string_view text) noexcept
   {
      CustomTrace("trace", text);
   }

   void SetTraceClock(TTraceClock clock) noexcept
   {
      trace_clock.store(clock);
   }

   void RoutePlatformTrace() noexcept
   {
      platform::set_trace_sink([](char const *line) { trace(line); });
   }

   namespace
   {
      void trace_method(void const *object, std::string_view declaration, std::string_view step) noexcept
      {
         // Checked before the text is built; CustomTrace asks due again, so the line may still be
         // dropped if another thread's send fails in between.
         if(!TraceListening("trace"))
            return;
         try
         {
            std::string line = "$" + IntToHex(reinterpret_cast<std::uintptr_t>(object), 16) + " ";
            line += declaration;
            line += step;
            trace(line);
         }
         catch(...)
         {
            // out of memory: the line is lost, the method goes on
         }
      }
   }

   // Only a view of the declaration is kept, and the destructor reads it again, so its text must
   // outlive this object; a string literal does.
   TMethodTrace::TMethodTrace(void const *object_, std::string_view declaration_) noexcept:
      object(object_), declaration(declaration_)
   {
      trace_method(object, declaration, " Entering");
   }

   TMethodTrace::~TMethodTrace()
   {
      trace_method(object, declaration, " Leaving");
   }
}
