#ifndef PLOTWELL_RUNTIME_TTRACER_H
#define PLOTWELL_RUNTIME_TTRACER_H

#include <string>

namespace Plotwell
{
   // The crash tracer: while one exists, a fault signal (SIGSEGV, SIGBUS,
   // SIGFPE, SIGILL) writes to the channel "trace" what failed, the line
   // "Address: $" with the address the system names (the faulting address
   // for SIGSEGV and SIGBUS, the instruction for the others) in 16 hex
   // digits, "Call Stack:", the module and symbol of that address, and the
   // call stack as one text; then the signal takes its previous course
   // (the default kills the program). The handler allocates nothing, so a
   // fault inside the allocator still reports. One tracer at a time: a
   // second one installs nothing. Make it on the main thread at start-up;
   // that thread gets an alternate stack, so a stack overflow reports too.
   class TTracer
   {
   public:
      TTracer();
      ~TTracer();
      TTracer(TTracer const &) = delete;
      TTracer &operator=(TTracer const &) = delete;

      bool Installed() const noexcept { return installed; }

      // "  " + module file name + "." + symbol for a code address; either
      // name is empty when the address is in none.
      static std::string GetExceptionInfo(void const *address);

      // The caller's call stack, one "  " + frame + CR LF per frame, the
      // innermost first.
      static std::string GetCallStack();

   private:
      bool installed = false;
   };
}

#endif
