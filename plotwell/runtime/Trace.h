#ifndef PLOTWELL_RUNTIME_TRACE_H
#define PLOTWELL_RUNTIME_TRACE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   // Trace channels: each text goes, as one datagram of UTF-8 bytes, to the
   // local socket of its channel in platform::runtime_directory(), where a
   // listening tool may be bound. Nobody listening costs nothing visible:
   // tracing never fails and never blocks. A channel that found no listener
   // is probed again only once 250 ms have passed, so tracing into the void
   // costs a clock reading; lines traced before that probe are dropped.
   // Channel names are plain words compared without case, as mailslot names
   // are; anything else ("", "a/b") traces nowhere. Safe on any thread.

   // An empty text arrives as "(nil)".
   void CustomTrace(std::string_view channel, std::string_view text) noexcept;

   // CustomTrace to "trace", the general channel.
   void trace(std::string_view text) noexcept;

   // False while the channel is known to have no listener and is not due for
   // a probe: hot paths skip building their text then.
   bool TraceListening(std::string_view channel) noexcept;

   // The socket a listener of the channel binds; empty when the channel name
   // is not a plain word or there is no runtime directory.
   std::string TraceChannelPath(std::string_view channel);

   // Milliseconds of a monotonic clock, wrapping at 2^32; tests install
   // their own (null restores platform::tick_count).
   using TTraceClock = std::uint32_t (*)();
   void SetTraceClock(TTraceClock clock) noexcept;

   // Routes the trace lines of the platform layer to "trace".
   void RoutePlatformTrace() noexcept;

   // The entry and exit lines of a method on "trace": "$", the object's
   // address in 16 hex digits, a blank, the method's declaration in lower
   // case (as "procedure thistogramaxis.add3dbars") and " Entering" when
   // made, " Leaving" when it goes. Nothing is built while no listener is
   // there. Kept on the stack of the method it traces.
   class TMethodTrace
   {
   public:
      TMethodTrace(void const *object, std::string_view declaration) noexcept;
      ~TMethodTrace();
      TMethodTrace(TMethodTrace const &) = delete;
      TMethodTrace &operator=(TMethodTrace const &) = delete;

   private:
      void const *object;
      std::string_view declaration;
   };
}

#endif
