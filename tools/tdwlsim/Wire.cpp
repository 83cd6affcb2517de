/*
 * Turns values into the protocol's big-endian bytes and back, and cuts a byte stream into
 * messages. ByteWriter appends to one buffer and chains; ByteReader walks a buffer by position and
 * gives nothing, without moving, when too few bytes remain. make_frame and FrameParser share one
 * layout: a four-byte length, then session, type and body.
 */
#include "tools/tdwlsim/Wire.h"

#include <algorithm>

namespace tdwlsim
{
   namespace
   {
      // The caller must have checked that four bytes are there. Widening each byte before the
      // shift keeps a high first byte out of the sign bit of int.
      std::uint32_t get_u4(std::uint8_t const *bytes)
      {
         return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
            (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
      }
   }

   ByteWriter &ByteWriter::u1(std::uint8_t value)
   {
      data.push_back(value);
      return *this;
   }

   ByteWriter &ByteWriter::u2(std::uint16_t value)
   {
      data.push_back(static_cast<std::uint8_t>(value >> 8));
      data.push_back(static_cast<std::uint8_t>(value));
      return *this;
   }

   ByteWriter &ByteWriter::u4(std::uint32_t value)
   {
      for(int shift = 24; shift >= 0; shift -= 8)
         data.push_back(static_cast<std::uint8_t>(value >> shift));
      return *this;
   }

   ByteWriter &ByteWriter::u8(std::uint64_t value)
   {
      for(int shift = 56; shift >= 0; shift -= 8)
         data.push_back(static_cast<std::uint8_t>(value >> shift));
      return *this;
   }

   ByteWriter &ByteWriter::raw(void const *bytes, std::size_t count)
   {
      auto const *begin = static_cast<std::uint8_t const *>(bytes);
      data.insert(data.end(), begin, begin + count);
      return *this;
   }

   // The count is in 16-bit units, not bytes: "AB" becomes 00 00 00 02 00 41 00 42.
   ByteWriter &ByteWriter::wstr(Qel::StrUni const &text)
   {
      u4(text.length());
      for(std::uint32_t i = 0; i < text.length(); ++i)
         u2(static_cast<std::uint16_t>(text[i]));
      return *this;
   }

   ByteWriter &ByteWriter::text(std::string const &bytes)
   {
      u4(static_cast<std::uint32_t>(bytes.size()));
      return raw(bytes.data(), bytes.size());
   }

   std::optional<std::uint8_t> ByteReader::u1()
   {
      if(remaining() < 1)
         return std::nullopt;
      return bytes[position++];
   }

   std::optional<std::uint16_t> ByteReader::u2()
   {
      if(remaining() < 2)
         return std::nullopt;
      auto const value = static_cast<std::uint16_t>((bytes[position] << 8) | bytes[position + 1]);
      position += 2;
      return value;
   }

   std::optional<std::uint32_t> ByteReader::u4()
   {
      if(remaining() < 4)
         return std::nullopt;
      auto const value = get_u4(bytes + position);
      position += 4;
      return value;
   }

   std::optional<Bytes> ByteReader::raw(std::size_t length)
   {
      // Compared with what remains rather than by adding to position, so a huge length cannot wrap
      // around.
      if(remaining() < length)
         return std::nullopt;
      Bytes result(bytes + position, bytes + position + length);
      position += length;
      return result;
   }

   std::optional<Qel::StrUni> ByteReader::wstr()
   {
      auto const start = position;
      auto const units = u4();
      // Halving the remainder avoids doubling the count, which would wrap in 32 bits: 0x80000000
      // units would come out as 0 bytes. With 5 bytes left, at most 2 units pass.
      if(!units || remaining() / 2 < *units)
      {
         // u4 has already consumed the count, so step back to leave the reader as it was before
         // the call.
         position = start;
         return std::nullopt;
      }
      Qel::StrUni text;
      for(std::uint32_t i = 0; i < *units; ++i)
      {
         text += static_cast<wchar_t>((bytes[position] << 8) | bytes[position + 1]);
         position += 2;
      }
      return text;
   }

   std::optional<std::string> ByteReader::text()
   {
      auto const start = position;
      auto const count = u4();
      if(!count || remaining() < *count)
      {
         position = start;
         return std::nullopt;
      }
      std::string rtn(reinterpret_cast<char const *>(bytes + position), *count);
      position += *count;
      return rtn;
   }

   // The length covers session, type and body but not itself, so an empty body gives a length of 8
   // in a 12-byte frame.
   Bytes make_frame(std::uint32_t session, std::uint32_t type, Bytes const &body)
   {
      ByteWriter frame;
      frame.u4(static_cast<std::uint32_t>(8 + body.size())).u4(session).u4(type).raw(body);
      return frame.take();
   }

   bool FrameParser::feed(std::uint8_t const *bytes, std::size_t count, std::vector<Frame> &frames)
   {
      // A bad length leaves no way to find the next frame's start, so the failure is lasting and
      // later bytes are not looked at.
      if(failed())
         return false;
      pending.insert(pending.end(), bytes, bytes + count);
      std::size_t used = 0;
      while(pending.size() - used >= 4)
      {
         std::uint32_t const length = get_u4(pending.data() + used);
         // Checked before waiting for the body, so an oversized length fails at once instead of
         // piling up bytes. The lower bound guarantees that session and type lie within the frame.
         if(length < 8 || length > max_length)
         {
            error = "invalid frame length " + std::to_string(length);
            // Frames completed earlier in this call stay in the caller's list.
            pending.clear();
            return false;
         }
         // An incomplete frame waits in pending for the next feed. The loop condition keeps this
         // subtraction from going below zero.
         if(pending.size() - used - 4 < length)
            break;
         std::uint8_t const *start = pending.data() + used;
         Frame frame;
         frame.frame.assign(start, start + 4 + length);
         frame.message.session = get_u4(start + 4);
         frame.message.type = get_u4(start + 8);
         // With a length of 11 the body runs from offset 12 to 15, three bytes.
         frame.message.body.assign(start + 12, start + 4 + length);
         frames.push_back(std::move(frame));
         used += 4 + length;
      }
      // Consumed bytes are removed once, after the loop, so the offsets in used hold throughout
      // it.
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
      return true;
   }
}
