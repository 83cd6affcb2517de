#ifndef PLOTWELL_RUNTIME_TQELFRAMEREADER_H
#define PLOTWELL_RUNTIME_TQELFRAMEREADER_H

#include "plotwell/runtime/TQelMsg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plotwell
{
   // Takes messages out of the bytes of a framed stream as they come, in
   // any split: a u4 length (the bytes that follow it: session, type and
   // body), a u4 session number, a signed 4-byte type, the body; all
   // big-endian. A partial frame waits for the rest. A length below the
   // 8 bytes of session and type, or above MaxFrameLength, breaks the
   // stream before anything is sized by it; a broken stream takes nothing
   // more. One thread at a time.
   class TQelFrameReader
   {
   public:
      static constexpr std::uint32_t MinFrameLength = 8;
      static constexpr std::uint32_t MaxFrameLength = 16u << 20;
      static constexpr std::size_t HeaderSize = 12;

      enum TResult
      {
         frMessage,   // a message was taken out
         frNeedMore,  // no whole frame is buffered
         frBroken     // the stream is broken (now or before)
      };

      // Appends bytes; nothing once the stream is broken.
      void Feed(std::uint8_t const *data, std::size_t count);
      // The next whole message (one reference, the caller's), rewound.
      TResult Next(TQelMsg *&msg);
      // Whether a whole frame (or a broken header) is buffered, so that
      // Next gives something other than frNeedMore.
      bool HasFrame() const noexcept;

      bool Broken() const noexcept { return broken; }
      // Bytes of frames not yet taken out.
      std::size_t Buffered() const noexcept { return pending.size() - start; }
      // For tests: what the buffer holds room for.
      std::size_t Capacity() const noexcept { return pending.capacity(); }

   private:
      // The length field of the buffered frame; checks it.
      bool HeaderLength(std::uint32_t &length);

      std::vector<std::uint8_t> pending;
      std::size_t start = 0;   // where the next frame begins in pending
      bool broken = false;
   };

   // The 12-byte frame header of the message: length, session, type.
   void WriteFrameHeader(std::uint8_t (&header)[TQelFrameReader::HeaderSize], TQelMsg const &msg);
}

#endif
