/*
 * Carries a wake-up as one-byte datagrams on a non-blocking local socket. Construction only makes
 * the socket; listen binds it to the path, and from then on a datagram sent by set stays queued
 * there until reset drains it. Waiting only looks at the queue, so the listener has to reset
 * before it can wait for a fresh signal.
 */
#include "platform/NamedSignal.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
   namespace
   {
      sockaddr_un address_of(std::string const &path)
      {
         sockaddr_un rtn{};
         rtn.sun_family = AF_UNIX;
         std::memcpy(rtn.sun_path, path.c_str(), path.size() + 1);
         return rtn;
      }
   }

   NamedSignal::NamedSignal(std::string path_):
      path(std::move(path_)),
      fd(-1),
      listening(false)
   {
      // Equality is refused too, because address_of also copies the terminating null into
      // sun_path.
      if(path.size() >= sizeof(sockaddr_un::sun_path))
         throw std::length_error("the socket path " + path + " is too long");
      fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if(fd < 0)
         throw std::system_error(errno, std::generic_category(), "cannot make a socket for " + path);
   }

   NamedSignal::~NamedSignal()
   {
      // Only the bound object removes the file; an object used just to set must leave the
      // listener's in place.
      if(listening)
         ::unlink(path.c_str());
      ::close(fd);
   }

   void NamedSignal::listen()
   {
      if(listening)
         return;
      ::unlink(path.c_str());
      auto const address = address_of(path);
      if(::bind(fd, reinterpret_cast<sockaddr const *>(&address), sizeof address) != 0)
         throw std::system_error(errno, std::generic_category(), "cannot listen at " + path);
      listening = true;
   }

   void NamedSignal::set()
   {
      auto const address = address_of(path);
      char const byte = 1;
      // nobody listening, or signals already pending: nothing more to do
      ::sendto(fd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr const *>(&address), sizeof address);
   }

   void NamedSignal::reset()
   {
      char buffer[64];
      // Reads until the queue is empty, when recv fails with something other than EINTR.
      while(::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) >= 0 || errno == EINTR)
      { }
   }

   bool NamedSignal::wait(int milliseconds)
   {
      pollfd watched{fd, POLLIN, 0};
      while(true)
      {
         int const ready = ::poll(&watched, 1, milliseconds);
         if(ready >= 0)
            return ready > 0 && (watched.revents & POLLIN) != 0;
         if(errno != EINTR)
            return false;
      }
   }
}
