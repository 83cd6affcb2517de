#ifndef CORE_STREAMBUFFERRUN_H
#define CORE_STREAMBUFFERRUN_H

#include <climits>
#include <cstddef>
#include <streambuf>

namespace Qel
{
   // Lets a reader look at the characters a stream buffer already holds and
   // take a run of them at once, where get() would take them one at a time,
   // each behind a sentry. What the reader does not take stays in the buffer
   // for whoever reads next. A buffer that keeps no characters ready (an
   // unbuffered one) shows an empty run: take a character with sbumpc().
   class StreamBufferRun: private std::streambuf
   {
   public:
      static char const *begin(std::streambuf &buf)
      { return (buf.*&StreamBufferRun::gptr)(); }

      static char const *end(std::streambuf &buf)
      { return (buf.*&StreamBufferRun::egptr)(); }

      // count must lie within the run.
      static void take(std::streambuf &buf, std::size_t count)
      {
         while(count > 0)
         {
            int const step = count > INT_MAX ? INT_MAX : static_cast<int>(count);
            (buf.*&StreamBufferRun::gbump)(step);
            count -= static_cast<std::size_t>(step);
         }
      }
   };
}

#endif
