#ifndef CORE_TRACE_H
#define CORE_TRACE_H

namespace Qel
{
   // The library's diagnostic hook: code calls it at points worth tracing with
   // a printf-style format. In these programs it writes nothing; a tool or
   // test may route it with platform::set_trace_sink, and only then is the
   // line formatted.
   void trace(char const *format, ...) noexcept __attribute__((format(printf, 1, 2)));
}

#endif
