#include "core/Trace.h"

#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Qel
{
   // Silent unless a sink is installed below (tests and tools install one);
   // the line is only formatted then.
   void trace(char const *format, ...) noexcept
   {
      if(format == nullptr || !platform::has_trace_sink())
         return;
      try
      {
         std::va_list args;
         va_start(args, format);
         std::va_list again;
         va_copy(again, args);
         int const needed = std::vsnprintf(nullptr, 0, format, args);
         va_end(args);
         if(needed >= 0)
         {
            std::string line(static_cast<std::size_t>(needed) + 1, '\0');
            std::vsnprintf(line.data(), line.size(), format, again);
            line.resize(static_cast<std::size_t>(needed));
            platform::trace_line(line);
         }
         va_end(again);
      }
      catch(...)
      {
         // a line that cannot be formatted has nowhere to be traced: it is lost
      }
   }
}
