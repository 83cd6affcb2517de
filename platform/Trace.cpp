#include "platform/Trace.h"

#include <atomic>

namespace platform
{
   namespace
   {
      std::atomic<TraceSink> current_sink{nullptr};
   }

   void set_trace_sink(TraceSink sink) noexcept
   {
      current_sink.store(sink);
   }

   bool has_trace_sink() noexcept
   {
      return current_sink.load() != nullptr;
   }

   void trace_line(std::string const &line) noexcept
   {
      if(TraceSink sink = current_sink.load())
      {
         try { sink(line.c_str()); }
         catch(...)
         {
            // the sink is where a failure would be traced: its line is lost
         }
      }
   }
}
