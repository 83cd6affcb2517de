/*
 * Receives trace texts as datagrams on a Unix socket bound to the channel's path. The constructor
 * probes the path first and replaces the socket file only when the probe finds no one there. When
 * it cannot listen, fd stays -1 and path ends up empty, and Receive returns none at once. The
 * destructor removes the file only if this object bound it.
 */
#include "plotwell/runtime/TTraceListener.h"

#include "plotwell/runtime/Trace.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Plotwell
{
   namespace
   {
      sockaddr_un address_of(std::string const &path)
      {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The copy includes the NUL, so path.size() + 1 must not exceed the size of sun_path.
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         return address;
      }

      // Whether some live socket is bound at the path.
      bool someone_bound(sockaddr_un const &address)
      {
         int const probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
         if(probe < 0)
            return false;
         // Connecting a datagram socket sends no data, so a live listener sees nothing of the
         // probe.
         bool const bound = ::connect(probe, reinterpret_cast<sockaddr const *>(&address), sizeof address) == 0;
         ::close(probe);
         return bound;
      }
   }

   TTraceListener::TTraceListener(std::string_view channel): path(TraceChannelPath(channel))
   {
      if(path.empty())
         return;
      sockaddr_un const address = address_of(path);
      if(someone_bound(address))
      {
         path.clear();
         return;
      }
      ::unlink(path.c_str());   // a socket file left by a listener that died
      fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr const *>(&address), sizeof address) != 0)
      {
         ::close(fd);
         fd = -1;
      }
      if(fd < 0)
         path.clear();
   }

   TTraceListener::~TTraceListener()
   {
      if(fd >= 0)
      {
         ::close(fd);
         ::unlink(path.c_str());
      }
   }

   std::optional<std::string> TTraceListener::Receive(std::chrono::milliseconds timeout)
   {
      if(fd < 0)
         return std::nullopt;
      pollfd waiting{fd, POLLIN, 0};
      int const ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
      if(ready <= 0)
         return std::nullopt;
      // MSG_TRUNC returns the datagram's full length and MSG_PEEK leaves it queued, so the buffer
      // can be sized first: 300 bytes waiting give a buffer of 301. An empty datagram comes back
      // as an empty string, not as none.
      ssize_t const size = ::recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
      if(size < 0)
         return std::nullopt;
      std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
      ssize_t const got = ::recv(fd, buffer.data(), buffer.size(), 0);
      if(got < 0)
         return std::nullopt;
      return std::string(buffer.data(), static_cast<std::size_t>(got));
   }
}
