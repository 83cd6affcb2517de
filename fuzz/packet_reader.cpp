// Reads arbitrary bytes as a server message with every packet reader: each
// byte taken picks the next read, so the readers meet each other's leftovers.
#include "messaging/Message.h"
#include "messaging/Packet.h"

#include "core/ByteQueue.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // An input of 65535 bytes is still read and one of 65536 is not, so the cast below cannot lose
   // bits.
   if(size > 0xFFFF)
      return 0;
   auto const len = static_cast<std::uint32_t>(size);
   Packet p(data, len, 0, false);
   std::uint8_t op;
   // Each pass uses up at least the byte that picks the read, so the input's size bounds the
   // number of passes.
   while(p.try_read_byte(op))
   {
      bool b;
      char c;
      std::uint16_t u2;
      std::int16_t i2;
      std::uint32_t u4;
      std::int32_t i4;
      std::int64_t i8;
      float f;
      double d;
      Qel::StrAsc asc;
      Qel::StrUni uni;
      Qel::StrBin bin;
      std::string text;
      std::wstring wide;
      char buffer[8];
      // The try sits inside the loop, so a read that throws ReadException does not end the run:
      // the next pass goes on from wherever the packet then stands. Any other exception escapes
      // and counts as a failure.
      try
      {
         // The remainder picks the reader and the high bits of the same byte supply its arguments.
         // Byte 143 gives case 3 with the flag set, while byte 3 gives it with the flag clear;
         // byte 254 gives case 14 and skips 254 >> 5 = 7 bytes.
         switch(op % 20)
         {
         case 0: p.try_read_bool(b); break;
         case 1: p.try_read_char(c); break;
         case 2: p.try_read_wchar(u2); break;
         case 3: p.try_read_int2(i2, op & 0x80); break;
         case 4: p.try_read_uint4(u4, op & 0x80); break;
         case 5: p.try_read_int4(i4); break;
         case 6: p.try_read_int8(i8, op & 0x80); break;
         case 7: p.try_read_ieee4(f); break;
         case 8: p.try_read_ieee8(d); break;
         case 9: p.try_read_astr(asc); break;
         case 10: p.try_read_astr(text); break;
         case 11: p.try_read_wstr(uni); break;
         case 12: p.try_read_wstr(wide); break;
         case 13: p.try_read_bin(bin, op & 0x80); break;
         case 14: p.try_skip(op >> 5); break;
         case 15: p.read_str(asc); break;
         case 16: p.read_str(buffer, sizeof buffer); break;
         case 17: p.read_nsec(true); p.read_usec(); break;
         case 18:
         {
            Packet into;
            p.try_read_packet(into, op >> 4);
            break;
         }
         case 19: p.read_bytes(bin, op >> 4, op & 1); break;
         }
      }
      catch(Stream::ReadException const &)
      { }
   }

   // The same bytes as a received message taken from a byte queue.
   if(len >= Qel::Messaging::Message::header_size)
   {
      // Only inputs that can hold a whole header get here. Strings are then read until one fails
      // or nothing remains.
      Qel::ByteQueue queue;
      queue.push(data, len);
      Qel::Messaging::Message m(queue, len);
      m.get_session_no();
      m.get_message_type();
      Qel::StrUni name;
      while(m.try_read_wstr(name) && m.remaining() > 0)
      { }
   }
   return 0;
}
