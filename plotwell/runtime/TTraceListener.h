#ifndef PLOTWELL_RUNTIME_TTRACELISTENER_H
#define PLOTWELL_RUNTIME_TTRACELISTENER_H

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Plotwell
{
   // The listening end of one trace channel: binds the channel's socket for
   // its life, so the traces of every process of the user arrive here. A
   // channel already held by a live listener is not taken over.
   class TTraceListener
   {
   public:
      explicit TTraceListener(std::string_view channel);
      ~TTraceListener();
      TTraceListener(TTraceListener const &) = delete;
      TTraceListener &operator=(TTraceListener const &) = delete;

      bool Listening() const noexcept { return fd >= 0; }
      std::string const &Path() const noexcept { return path; }

      // The next text, or none once the time is up.
      std::optional<std::string> Receive(std::chrono::milliseconds timeout);

   private:
      std::string path;
      int fd = -1;
   };
}

#endif
