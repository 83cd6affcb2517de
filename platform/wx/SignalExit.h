#ifndef PLATFORM_WX_SIGNALEXIT_H
#define PLATFORM_WX_SIGNALEXIT_H

#include <functional>
#include <memory>

class wxEventLoopSource;

namespace platform
{
   // While it lives, SIGTERM, SIGINT and SIGHUP run the given action on the
   // GUI thread, from the toolkit's loop, instead of ending the process.
   // The signal only writes to a pipe that the loop watches, so the action
   // runs at once even while the loop has nothing else to do. One at a
   // time; GUI thread only.
   class SignalExit
   {
   public:
      explicit SignalExit(std::function<void()> action);
      ~SignalExit();

      SignalExit(SignalExit const &) = delete;
      SignalExit &operator=(SignalExit const &) = delete;

   private:
      class Reader;
      std::unique_ptr<Reader> reader;
      wxEventLoopSource *source;
   };
}

#endif
