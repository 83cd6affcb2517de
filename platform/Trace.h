#ifndef PLATFORM_TRACE_H
#define PLATFORM_TRACE_H

#include <string>

namespace platform
{
   // Receives every trace line the platform layer writes. The library above
   // installs its own trace hook here; until then lines go nowhere.
   using TraceSink = void (*)(char const *line);

   // Safe to call from any thread; null restores the silent default.
   void set_trace_sink(TraceSink sink) noexcept;

   // Whether a sink is installed, so callers can skip building the line.
   bool has_trace_sink() noexcept;

   // Hands one line (no line break) to the installed sink.
   void trace_line(std::string const &line) noexcept;
}

#endif
