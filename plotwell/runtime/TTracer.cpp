/*
 * Reports fatal signals to the "trace" channel and formats addresses and call stacks on request.
 * The constructor prepares the socket, the memory file, the buffers and an alternate stack, and
 * only then installs on_fault, so the handler finds its resources ready. The handler sends its
 * report as separate datagrams and then gives the signal back to the handler that was there
 * before. This state is shared by the whole process, so one tracer at a time owns it, and its
 * destructor restores the earlier handlers.
 */
#include "plotwell/runtime/TTracer.h"

#include "plotwell/runtime/Trace.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Plotwell
{
   namespace
   {
      constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
      constexpr int signal_count = sizeof fault_signals / sizeof fault_signals[0];
      constexpr int max_frames = 64;

      // Everything the handler touches is made before it can run.
      std::atomic<bool> tracer_exists{false};
      // Set by the first fault and cleared only when a tracer installs itself, so one installation
      // sends at most one report.
      std::atomic_flag reporting = ATOMIC_FLAG_INIT;
      // Runs parallel to fault_signals: the entry at an index is the earlier action for the signal
      // at that index.
      struct sigaction previous_actions[signal_count];
      sockaddr_un trace_address{};
      bool have_address = false;
      int trace_socket = -1;
      int symbols_file = -1;            // backtrace_symbols_fd writes here
      char symbols_text[32768];
      char stack_text[40000];
      alignas(16) char alternate_stack[65536];
      bool own_alternate_stack = false;

      char const *fault_text(int sig) noexcept
      {
         switch(sig)
         {
         case SIGSEGV: return "Access violation (SIGSEGV)";
         case SIGBUS: return "Bus error (SIGBUS)";
         case SIGFPE: return "Arithmetic fault (SIGFPE)";
         default: return "Illegal instruction (SIGILL)";
         }
      }

      void send_text(char const *text, std::size_t size) noexcept
      {
         if(!have_address || trace_socket < 0)
            return;
         // An empty text goes out as the five characters "(nil)", so the listener still gets a
         // visible line, for example when no stack could be read.
         if(size == 0)
            text = "(nil)", size = 5;
         ::sendto(trace_socket, text, size, MSG_DONTWAIT | MSG_NOSIGNAL,
            reinterpret_cast<sockaddr const *>(&trace_address), sizeof trace_address);
      }

      void send_text(char const *text) noexcept
      {
         send_text(text, std::strlen(text));
      }

      // Appends at most what fits; the result stays NUL-terminated.
      std::size_t append(char *buffer, std::size_t used, std::size_t capacity, char const *text, std::size_t size) noexcept
      {
         // One byte is kept for the NUL, and used must be at most capacity - 1 or the subtraction
         // wraps. With capacity 8 and used 5, room is 2, so "abc" is cut to "ab" and the result is
         // 7.
         std::size_t const room = capacity - 1 - used;
         std::size_t const n = size < room ? size : room;
         std::memcpy(buffer + used, text, n);
         buffer[used + n] = 0;
         return used + n;
      }

      std::size_t append(char *buffer, std::size_t used, std::size_t capacity, char const *text) noexcept
      {
         return append(buffer, used, capacity, text, std::strlen(text));
      }

      // "  " + module + "." + symbol, without allocating.
      std::size_t format_exception_info(char *buffer, std::size_t capacity, void const *address) noexcept
      {
         // A symbol sin in /usr/lib/libm.so.6 gives "  libm.so.6.sin". Without a symbol name the
         // text ends after the dot, and an address in no loaded module, or null, gives "  ."
         // alone.
         std::size_t used = append(buffer, 0, capacity, "  ");
         Dl_info info{};
         if(address != nullptr && ::dladdr(address, &info) != 0)
         {
            if(info.dli_fname != nullptr)
            {
               char const *slash = std::strrchr(info.dli_fname, '/');
               used = append(buffer, used, capacity, slash != nullptr ? slash + 1 : info.dli_fname);
            }
            used = append(buffer, used, capacity, ".");
            if(info.dli_sname != nullptr)
               used = append(buffer, used, capacity, info.dli_sname);
         }
         else
            used = append(buffer, used, capacity, ".");
         return used;
      }

      // The frames as "  " + frame + CR LF lines.
      std::size_t format_frames(char *out, std::size_t capacity, char const *symbols, std::size_t size) noexcept
      {
         std::size_t used = 0;
         out[0] = 0;
         std::size_t start = 0;
         // Each pass takes one line and steps over its newline; a last line without one runs to
         // size. For "a\nbc" the starts are 0 and 2, then 5 ends the loop, and the output is "  a"
         // and "  bc", each closed by CR LF.
         while(start < size)
         {
            char const *end = static_cast<char const *>(std::memchr(symbols + start, '\n', size - start));
            std::size_t const length = end != nullptr ? static_cast<std::size_t>(end - (symbols + start)) : size - start;
            used = append(out, used, capacity, "  ");
            used = append(out, used, capacity, symbols + start, length);
            used = append(out, used, capacity, "\r\n");
            start += length + 1;
         }
         return used;
      }

      void on_fault(int sig, siginfo_t *info, void *) noexcept
      {
         // Saved because the calls below may change errno, which the interrupted code could still
         // be about to read.
         int const saved_errno = errno;
         int index = 0;
         // Stops at the last entry at the latest, so index is valid for previous_actions.
         while(index < signal_count - 1 && fault_signals[index] != sig)
            ++index;
         // A fault inside the report, or on another thread meanwhile, skips the report and goes
         // straight to the previous handler, so reporting cannot recurse.
         if(!reporting.test_and_set())
         {
            void *const address = info != nullptr ? info->si_addr : nullptr;
            send_text(fault_text(sig));
            char line[64] = "Address: $";
            std::uintptr_t const value = reinterpret_cast<std::uintptr_t>(address);
            // The prefix fills places 0 to 9, the sixteen digits 10 to 25 and the NUL 26. The
            // shift falls from 60 to 0, highest digit first, so 0x1234 becomes
            // "$0000000000001234".
            for(int i = 0; i < 16; ++i)
               line[10 + i] = "0123456789ABCDEF"[(static_cast<std::uint64_t>(value) >> (60 - 4 * i)) & 15];
            line[26] = 0;
            send_text(line);
            send_text("Call Stack:");
            char exception_info[512];
            send_text(exception_info, format_exception_info(exception_info, sizeof exception_info, address));
            void *frames[max_frames];
            int const count = ::backtrace(frames, max_frames);
            std::size_t stack_size = 0;
            // Emptied and rewound first, so no frames of an earlier report remain behind the new
            // ones. The pread below names offset 0 itself and does not depend on where the writing
            // stopped.
            if(symbols_file >= 0 && ::ftruncate(symbols_file, 0) == 0 && ::lseek(symbols_file, 0, SEEK_SET) == 0)
            {
               ::backtrace_symbols_fd(frames, count, symbols_file);
               ssize_t const got = ::pread(symbols_file, symbols_text, sizeof symbols_text, 0);
               if(got > 0)
                  stack_size = format_frames(stack_text, sizeof stack_text, symbols_text, static_cast<std::size_t>(got));
            }
            send_text(stack_text, stack_size);
         }
         // The previous course: a fault comes again when the handler returns
         // and meets the previous handler; a signal that was sent is sent again.
         ::sigaction(sig, &previous_actions[index], nullptr);
         // A positive si_code marks a fault raised by the kernel, whose instruction simply runs
         // again after the return. A raised signal stays blocked while this handler runs, so it
         // reaches the previous action only once the handler has returned.
         if(info == nullptr || info->si_code <= 0)
            ::raise(sig);
         errno = saved_errno;
      }
   }

   TTracer::TTracer()
   {
      // A tracer made while another exists leaves here, before it touches the shared state.
      if(tracer_exists.exchange(true))
         return;
      installed = true;
      reporting.clear();
      std::string const path = TraceChannelPath("trace");
      have_address = !path.empty();
      if(have_address)
      {
         trace_address = sockaddr_un{};
         trace_address.sun_family = AF_UNIX;
         std::memcpy(trace_address.sun_path, path.c_str(), path.size() + 1);
      }
      // The socket and the memory file stay open when a tracer ends, and the next one uses them
      // again.
      if(trace_socket < 0)
         trace_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if(symbols_file < 0)
         symbols_file = ::memfd_create("qel-call-stack", MFD_CLOEXEC);
      // The first backtrace loads the unwinder, which allocates: not in the handler.
      void *frames[2];
      ::backtrace(frames, 2);

      stack_t current{};
      // Lets the handler run even when the normal stack has overflowed. The setting belongs to the
      // calling thread, and one that already has an alternate stack keeps it.
      if(::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0)
      {
         stack_t mine{};
         mine.ss_sp = alternate_stack;
         mine.ss_size = sizeof alternate_stack;
         own_alternate_stack = ::sigaltstack(&mine, nullptr) == 0;
      }
      for(int i = 0; i < signal_count; ++i)
      {
         struct sigaction action{};
         action.sa_sigaction = on_fault;
         action.sa_flags = SA_SIGINFO | SA_ONSTACK;
         sigemptyset(&action.sa_mask);
         ::sigaction(fault_signals[i], &action, &previous_actions[i]);
      }
   }

   TTracer::~TTracer()
   {
      if(!installed)
         return;
      // The handlers go back before the alternate stack is switched off, so on_fault is no longer
      // installed when its stack goes. tracer_exists is cleared last, so a new tracer cannot
      // install itself halfway through.
      for(int i = 0; i < signal_count; ++i)
         ::sigaction(fault_signals[i], &previous_actions[i], nullptr);
      if(own_alternate_stack)
      {
         stack_t off{};
         off.ss_flags = SS_DISABLE;
         ::sigaltstack(&off, nullptr);
         own_alternate_stack = false;
      }
      tracer_exists.store(false);
   }

   std::string TTracer::GetExceptionInfo(void const *address)
   {
      // A longer text is cut to 1023 characters.
      char buffer[1024];
      std::size_t const size = format_exception_info(buffer, sizeof buffer, address);
      return std::string(buffer, size);
   }

   std::string TTracer::GetCallStack()
   {
      void *frames[max_frames];
      int const count = ::backtrace(frames, max_frames);
      // backtrace_symbols returns one allocated block that holds the pointers and their texts, so
      // a single free releases it all. On failure it is null, the loop does not run and the result
      // is empty. Because it allocates, the fault handler writes its frames to symbols_file
      // instead.
      std::unique_ptr<char *, void (*)(void *)> symbols(::backtrace_symbols(frames, count), std::free);
      std::string result;
      for(int i = 0; symbols && i < count; ++i)
         result.append("  ").append(symbols.get()[i]).append("\r\n");
      return result;
   }
}
