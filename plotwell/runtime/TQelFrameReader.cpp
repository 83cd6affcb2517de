/*
 * Cuts a byte stream into messages and writes the matching header for outgoing ones. Feed appends
 * bytes to pending, and Next takes one frame from the offset start, moving only that offset; the
 * used bytes are erased at the next Feed. A bad length sets broken for good, after which Feed
 * ignores input and Next keeps answering frBroken.
 */
#include "plotwell/runtime/TQelFrameReader.h"

namespace Plotwell
{
   namespace
   {
      std::uint32_t BigEndian4(std::uint8_t const *p) noexcept
      {
         // The casts come before the shifts because a byte would otherwise widen to signed int,
         // and 0x80 shifted by 24 would reach its sign bit.
         return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
            | static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
      }

      void PutBigEndian4(std::uint8_t *p, std::uint32_t value) noexcept
      {
         p[0] = static_cast<std::uint8_t>(value >> 24);
         p[1] = static_cast<std::uint8_t>(value >> 16);
         p[2] = static_cast<std::uint8_t>(value >> 8);
         p[3] = static_cast<std::uint8_t>(value);
      }
   }

   void TQelFrameReader::Feed(std::uint8_t const *data, std::size_t count)
   {
      if(broken || count == 0)
         return;
      // Frames taken out are dropped before the buffer grows, so it never
      // holds more than one frame and the bytes of one read.
      if(start > 0)
      {
         pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(start));
         start = 0;
      }
      pending.insert(pending.end(), data, data + count);
   }

   bool TQelFrameReader::HeaderLength(std::uint32_t &length)
   {
      // Needs at least four buffered bytes, which Next checks first.
      length = BigEndian4(pending.data() + start);
      if(length < MinFrameLength || length > MaxFrameLength)
      {
         broken = true;
         pending.clear();
         pending.shrink_to_fit();
         start = 0;
         return false;
      }
      return true;
   }

   bool TQelFrameReader::HasFrame() const noexcept
   {
      if(broken)
         return true;
      std::size_t const have = Buffered();
      if(have < 4)
         return false;
      std::uint32_t const length = BigEndian4(pending.data() + start);
      // A bad length counts as a frame so that a caller waiting on HasFrame goes on to Next, which
      // marks the stream broken; this const test changes nothing.
      if(length < MinFrameLength || length > MaxFrameLength)
         return true;
      return have >= 4 + static_cast<std::size_t>(length);
   }

   TQelFrameReader::TResult TQelFrameReader::Next(TQelMsg *&msg)
   {
      msg = nullptr;
      if(broken)
         return frBroken;
      if(Buffered() < 4)
         return frNeedMore;
      std::uint32_t length = 0;
      if(!HeaderLength(length))
         return frBroken;
      // The length leaves out its own four bytes: a length of 13 needs 17 buffered bytes and
      // carries a body of 13 - 8 = 5, starting at offset 12.
      if(Buffered() < 4 + static_cast<std::size_t>(length))
         return frNeedMore;
      std::uint8_t const *const frame = pending.data() + start;
      TQelMsg *const m = TQelMsg::createMsg(static_cast<std::int32_t>(BigEndian4(frame + 8)));
      m->sesNbr = BigEndian4(frame + 4);
      m->Write(frame + HeaderSize, length - MinFrameLength);
      m->rewind();
      start += 4 + static_cast<std::size_t>(length);
      // An emptied buffer is reset at once, keeping its capacity, so the next Feed has nothing to
      // erase.
      if(start == pending.size())
      {
         pending.clear();
         start = 0;
      }
      msg = m;
      return frMessage;
   }

   void WriteFrameHeader(std::uint8_t (&header)[TQelFrameReader::HeaderSize], TQelMsg const &msg)
   {
      // Only the header is written; the caller sends the body after it. A 5-byte body gives length
      // 13.
      PutBigEndian4(header, static_cast<std::uint32_t>(msg.Size() + TQelFrameReader::MinFrameLength));
      PutBigEndian4(header + 4, msg.sesNbr);
      PutBigEndian4(header + 8, static_cast<std::uint32_t>(msg.msgType));
   }
}
