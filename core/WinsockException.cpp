/*
 * Turns errno values and getaddrinfo() errors into Windows socket codes, builds the exception text
 * from them, and keeps SIGPIPE ignored while an initialiser object exists. The constructor maps
 * its error through windows_code(), then looks the resulting code up with describe(), so the two
 * constant tables work as a chain: errno to code, code to text. The SIGPIPE part is separate and
 * rests on a count and a saved signal action, both guarded by one mutex.
 */
#include "core/WinsockException.h"

#include "platform/Mutex.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netdb.h>

namespace Qel::Win32
{
   namespace
   {
      // The text is a string literal, so the pointer that describe() hands out stays valid for the
      // whole run and is not to be freed.
      struct CodeText
      {
         std::uint32_t code;
         char const *text;
      };

      // Searched from the top, so the order is free but a code should appear once: a second entry
      // would never be found. Some codes that errno_codes yields have no text here, for example
      // 10009 and 10044; a message with such a code ends in an empty description.
      constexpr CodeText code_texts[] = {
         { 6, "specified event object is invalid" },
         { 8, "insufficient memory available" },
         { 87, "one or more parameters are invalid" },
         { 995, "overlapped operation was aborted" },
         { 996, "overlapped i/o event object not signaled" },
         { 997, "overlapped operations will complete later" },
         { 10004, "interrupted function call" },
         { 10013, "permission denied" },
         { 10014, "bad address" },
         { 10022, "invalid argument" },
         { 10024, "too many open sockets" },
         { 10035, "resource is temporarily unavailable" },
         { 10036, "operation now in progress" },
         { 10037, "operation already in progress" },
         { 10038, "socket operation attempted on non-socket" },
         { 10039, "destination address required" },
         { 10040, "message too long" },
         { 10041, "protocol wrong type for socket" },
         { 10042, "bad protocol option" },
         { 10043, "protocol not supported" },
         { 10045, "operation not supported" },
         { 10046, "protocol family not supported" },
         { 10047, "TCP/IP support is not configured on this host" },
         { 10048, "address already in use" },
         { 10049, "cannot assign requested address" },
         { 10050, "network is down" },
         { 10051, "network is unreachable" },
         { 10052, "network dropped connection on reset" },
         { 10053, "software caused connection abort" },
         { 10054, "connection reset by peer" },
         { 10055, "no buffer space available" },
         { 10056, "socket is already connected" },
         { 10057, "socket is not connected" },
         { 10058, "cannot send after socket shut down" },
         { 10060, "connection timed out" },
         { 10061, "connection refused" },
         { 10064, "host is down" },
         { 10065, "no route to host" },
         { 10067, "too many processes using winsock" },
         { 10091, "network subsystem is unavailable" },
         { 10092, "winsock.dll version out of range" },
         { 10093, "successful WSAStartup() not yet performed" },
         { 10101, "graceful shutdown in progress" },
         { 10107, "system call failure" },
         { 10109, "class type not found" },
         { 11001, "no such host is known" },
         { 11002, "non-authoritative host not found" },
         { 11003, "this is an non-recoverable error" },
         { 11004, "valid name, no data record of requested type" },
      };

      // One step of the mapping from the C library's numbers to the Windows ones.
      struct ErrnoCode
      {
         int errno_value;
         std::uint32_t code;
      };

      // Several errno values may share a code (EMFILE and ENFILE both give 10024, ESHUTDOWN and
      // EPIPE both give 10058), so the mapping can't be reversed. EAGAIN and EWOULDBLOCK are the
      // same number on Linux; a table accepts the repeat, where case labels in a switch would not
      // compile.
      constexpr ErrnoCode errno_codes[] = {
         { ENOMEM, 8 },
         { ECANCELED, 995 },
         { EINTR, 10004 },
         { EBADF, 10009 },
         { EACCES, 10013 },
         { EFAULT, 10014 },
         { EINVAL, 10022 },
         { EMFILE, 10024 },
         { ENFILE, 10024 },
         { EAGAIN, 10035 },
         { EWOULDBLOCK, 10035 },
         { EINPROGRESS, 10036 },
         { EALREADY, 10037 },
         { ENOTSOCK, 10038 },
         { EDESTADDRREQ, 10039 },
         { EMSGSIZE, 10040 },
         { EPROTOTYPE, 10041 },
         { ENOPROTOOPT, 10042 },
         { EPROTONOSUPPORT, 10043 },
         { ESOCKTNOSUPPORT, 10044 },
         { EOPNOTSUPP, 10045 },
         { EPFNOSUPPORT, 10046 },
         { EAFNOSUPPORT, 10047 },
         { EADDRINUSE, 10048 },
         { EADDRNOTAVAIL, 10049 },
         { ENETDOWN, 10050 },
         { ENETUNREACH, 10051 },
         { ENETRESET, 10052 },
         { ECONNABORTED, 10053 },
         { ECONNRESET, 10054 },
         { ENOBUFS, 10055 },
         { EISCONN, 10056 },
         { ENOTCONN, 10057 },
         { ESHUTDOWN, 10058 },
         { EPIPE, 10058 },
         { ETOOMANYREFS, 10059 },
         { ETIMEDOUT, 10060 },
         { ECONNREFUSED, 10061 },
         { ELOOP, 10062 },
         { ENAMETOOLONG, 10063 },
         { EHOSTDOWN, 10064 },
         { EHOSTUNREACH, 10065 },
      };

      // A value that the C library has a name for.
      bool is_errno_value(int value)
      { return value > 0 && strerrorname_np(value) != nullptr; }
   }

   // A failed connect with ECONNREFUSED and the message "connect" ends up as:
   // connect","10061","connection refused. The outer quotes are not added here. A code that is
   // already a Windows one also works: 10061 has no entry in errno_codes, so it is kept and
   // described from code_texts.
   WinsockException::WinsockException(char const *message_, int error_code_):
      MsgExcept(message_),
      error_code(0)
   {
      // An explicit 0 means "take errno", so a 0 from windows_code_of_gai() passed on here selects
      // errno as well.
      int const raw = error_code_ != 0 ? error_code_ : errno;
      // With no error from either source the message stays bare and the stored code is 0.
      if(raw == 0)
         return;
      std::uint32_t const mapped = windows_code(raw);
      // 0 marks "no mapping" and is not a code in the table, so the raw number is kept. A negative
      // one wraps: -2 becomes 4294967294.
      error_code = mapped != 0 ? mapped : static_cast<std::uint32_t>(raw);
      // The largest 32-bit value has ten digits, so 16 bytes hold it with the terminator.
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%u", static_cast<unsigned>(error_code));
      message += "\",\"";
      message += digits;
      message += "\",\"";
      char const *text = describe(error_code);
      // Declared outside the if because text may point into it until it is appended below.
      char buf[256];
      // Small unmapped errno values overlap with Windows codes: on Linux 6 is ENXIO, while
      // code_texts has an event object error under 6. The C library's text therefore replaces the
      // one from describe(). The returned pointer must be used, since this strerror_r may return a
      // fixed string and leave buf untouched.
      if(mapped == 0 && is_errno_value(raw))
         text = strerror_r(raw, buf, sizeof(buf));
      if(text != nullptr)
         message += text;
   }

   // The first match wins. The constructor relies on 0 for an unknown value to decide whether to
   // keep the raw number.
   std::uint32_t WinsockException::windows_code(int errno_value)
   {
      for(auto const &e: errno_codes)
      {
         if(e.errno_value == errno_value)
            return e.code;
      }
      return 0;
   }

   // EAI_ values are a numbering of their own, apart from errno, so they must come through here
   // and not through windows_code(). EAI_NODATA, for instance, gives 11004, which describe() can
   // then put into words.
   std::uint32_t WinsockException::windows_code_of_gai(int gai_error)
   {
      switch(gai_error)
      {
      case EAI_NONAME:
         return 11001;
      case EAI_AGAIN:
         return 11002;
      case EAI_FAIL:
         return 11003;
      case EAI_NODATA:
         return 11004;
      case EAI_MEMORY:
         return 8;
      case EAI_FAMILY:
         return 10047;
      case EAI_SOCKTYPE:
         return 10044;
      case EAI_SERVICE:
         return 10109;
      case EAI_BADFLAGS:
         return 10022;
      default:
         // EAI_SYSTEM ends here too; for it getaddrinfo() leaves the real cause in errno.
         return 0;
      }
   }

   // Takes the Windows code, not an errno value. The result may be nullptr and has to be checked
   // before use.
   char const *WinsockException::describe(std::uint32_t code)
   {
      for(auto const &e: code_texts)
      {
         if(e.code == code)
            return e.text;
      }
      return nullptr;
   }

   namespace
   {
      platform::Mutex initialisor_lock;
      // Number of live WinsockInitialisor objects.
      unsigned initialisor_count QEL_GUARDED_BY(initialisor_lock) = 0;
      // Holds the action found before the first object; meaningful only while the count is above
      // 0.
      struct sigaction previous_pipe_action QEL_GUARDED_BY(initialisor_lock);
   }

   // With two objects alive, only the first (0 to 1) touches the signal. If the second saved the
   // action again, it would store SIG_IGN over the program's own action, and that would be lost.
   WinsockInitialisor::WinsockInitialisor()
   {
      platform::LockGuard guard(initialisor_lock);
      if(initialisor_count == 0)
      {
         struct sigaction ignore = {};
         ignore.sa_handler = SIG_IGN;
         sigemptyset(&ignore.sa_mask);
         // The throw comes before the count is raised. No destructor runs for an object whose
         // constructor threw, so the count stays balanced and a later object tries again.
         if(sigaction(SIGPIPE, &ignore, &previous_pipe_action) != 0)
            throw WinsockException("Socket Initialisation failed", errno);
      }
      ++initialisor_count;
   }

   // Objects may go in any order; the one that brings the count to 0 puts the saved action back.
   // From then on SIGPIPE acts as it did before the first object.
   WinsockInitialisor::~WinsockInitialisor()
   {
      platform::LockGuard guard(initialisor_lock);
      if(--initialisor_count == 0)
         sigaction(SIGPIPE, &previous_pipe_action, nullptr);
   }
}
