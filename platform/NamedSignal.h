#ifndef PLATFORM_NAMEDSIGNAL_H
#define PLATFORM_NAMEDSIGNAL_H

#include <string>

namespace platform
{
   // A wake-up between the processes of a user: a local datagram socket at
   // a path. One process listens there (the holder of a NamedLock, which
   // makes it the only one); anyone may set it, which does nothing while
   // nobody listens. Signals pending at once merge: reset drains them all.
   // set is safe from any thread; listen, reset and wait belong to the one
   // listening thread.
   class NamedSignal
   {
   public:
      // std::system_error when no socket can be made, std::length_error for
      // a path too long for a socket address.
      explicit NamedSignal(std::string path_);
      NamedSignal(NamedSignal const &) = delete;
      NamedSignal &operator=(NamedSignal const &) = delete;
      // A listener removes its socket file.
      ~NamedSignal();

      // Binds the path, replacing a socket file left there by a listener
      // that died; std::system_error when it cannot.
      void listen();
      void set();
      void reset();
      // True when a signal is pending within the time (milliseconds, -1
      // without limit).
      bool wait(int milliseconds);

   private:
      std::string path;
      int fd;
      bool listening;
   };
}

#endif
