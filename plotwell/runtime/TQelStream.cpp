/*
 * Serialises typed values into a growable byte vector and reads them back at one shared position.
 * The appends end in Write and the scalar reads in Read, mostly by way of the two big-endian
 * helpers, so growth and short data are handled in those two primitives. Strings and arrays put a
 * count before their elements, and their readers check it against Remaining. Values carry no type
 * marks, so reads must follow the order of the appends, after a rewind or Seek to where they
 * began.
 */
#include "plotwell/runtime/TQelStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace Plotwell
{
   void TQelStream::Write(void const *data, std::size_t count)
   {
      if(count == 0)
         return;
      if(count > bytes.max_size() - position)
         throw std::length_error("stream too long");
      // Grows only, so overwriting in the middle keeps the tail. With 4 bytes and position 6,
      // writing 2 gives a size of 8 with bytes 4 and 5 zero. The resize may move the storage, so
      // data must not point into this stream.
      if(position + count > bytes.size())
         bytes.resize(position + count);
      std::memcpy(bytes.data() + position, data, count);
      position += count;
   }

   std::size_t TQelStream::Read(void *data, std::size_t count) noexcept
   {
      std::size_t const there = std::min(count, Remaining());
      if(there > 0)
         std::memcpy(data, bytes.data() + position, there);
      // The zeroed tail is what lets ReadBigEndian and readUInt4 decode a full buffer without
      // checking the count.
      if(count > there)
         std::memset(static_cast<std::uint8_t *>(data) + there, 0, count - there);
      position += there;
      return there;
   }

   void TQelStream::Skip(std::size_t count) noexcept
   {
      position += std::min(count, Remaining());
   }

   int TQelStream::cmpEnd() const noexcept
   {
      return position > bytes.size() ? 1 : position == bytes.size() ? 0 : -1;
   }

   std::string TQelStream::toStr() const
   {
      static char const digits[] = "0123456789ABCDEF";
      std::string text;
      text.reserve(bytes.size() * 3);
      for(std::uint8_t b: bytes)
      {
         // High digit first: 0x1F gives "1F ". The blank after the last byte matters too, because
         // appendHex needs it to emit that byte.
         text += digits[b >> 4];
         text += digits[b & 0x0F];
         text += ' ';
      }
      return text;
   }

   void TQelStream::appendHex(std::string_view value)
   {
      std::uint8_t group = 0;
      bool collected = false;
      for(char c: value)
      {
         if(c >= '0' && c <= '9')
         {
            // The cast drops all but the last two digits: "1A2 " runs through 0x01 and 0x1A to
            // 0xA2.
            group = static_cast<std::uint8_t>(group << 4 | (c - '0'));
            collected = true;
         }
         else if(c >= 'A' && c <= 'F')
         {
            group = static_cast<std::uint8_t>(group << 4 | (c - 'A' + 10));
            collected = true;
         }
         else if((c == ' ' || c == '\r' || c == '\n') && collected)
         {
            // The collected flag keeps a run of separators, such as CR LF, from adding zero bytes,
            // while a lone "0 " still adds one.
            appendByte(group);
            group = 0;
            collected = false;
         }
      }
   }

   // Shifts instead of copying memory, so the result does not depend on the machine's byte order.
   // With N = 2, 0x1234 is shifted by 8 and then by 0, giving 12 34.
   template <std::size_t N>
   void TQelStream::WriteBigEndian(std::uint64_t value)
   {
      std::uint8_t out[N];
      for(std::size_t i = 0; i < N; ++i)
         out[i] = static_cast<std::uint8_t>(value >> (8 * (N - 1 - i)));
      Write(out, N);
   }

   template <std::size_t N>
   std::uint64_t TQelStream::ReadBigEndian() noexcept
   {
      std::uint8_t in[N];
      // Missing bytes come in as low-order zeros: with only 12 34 left, a 4-byte read gives
      // 0x12340000.
      Read(in, N);
      std::uint64_t value = 0;
      for(std::size_t i = 0; i < N; ++i)
         value = value << 8 | in[i];
      return value;
   }

   void TQelStream::appendByte(std::uint8_t value) { Write(&value, 1); }
   std::uint8_t TQelStream::readByte() noexcept { return static_cast<std::uint8_t>(ReadBigEndian<1>()); }
   void TQelStream::appendAscii(char c) { Write(&c, 1); }
   char TQelStream::readAscii() noexcept { return static_cast<char>(readByte()); }
   void TQelStream::appendBool(bool value) { appendByte(value ? 0xFF : 0x00); }
   bool TQelStream::readBool() noexcept { return readByte() != 0; }
   void TQelStream::appendUint2(std::uint16_t value) { WriteBigEndian<2>(value); }
   std::uint16_t TQelStream::readUint2() noexcept { return static_cast<std::uint16_t>(ReadBigEndian<2>()); }
   void TQelStream::appendInt2(std::int16_t value) { appendUint2(static_cast<std::uint16_t>(value)); }
   std::int16_t TQelStream::readInt2() noexcept { return static_cast<std::int16_t>(readUint2()); }
   void TQelStream::appendUnicode(char16_t c) { appendUint2(c); }
   char16_t TQelStream::readUnicode() noexcept { return static_cast<char16_t>(readUint2()); }

   void TQelStream::appendUInt4(std::uint32_t value, bool ReverseBytes)
   {
      if(ReverseBytes)
         WriteBigEndian<4>(value);
      else
      {
         // Low byte first: 0x11223344 is stored as 44 33 22 11. The reader must pass the same
         // ReverseBytes, since nothing stored tells the two orders apart.
         std::uint8_t const out[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
         Write(out, 4);
      }
   }

   std::uint32_t TQelStream::readUInt4(bool ReverseBytes) noexcept
   {
      if(ReverseBytes)
         return static_cast<std::uint32_t>(ReadBigEndian<4>());
      std::uint8_t in[4];
      Read(in, 4);
      return std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
   }

   void TQelStream::appendInt4(std::int32_t value, bool ReverseBytes)
   {
      appendUInt4(static_cast<std::uint32_t>(value), ReverseBytes);
   }

   std::int32_t TQelStream::readInt4(bool ReverseBytes) noexcept
   {
      return static_cast<std::int32_t>(readUInt4(ReverseBytes));
   }

   void TQelStream::appendUInt31(std::uint32_t value) { WriteBigEndian<4>(value); }
   std::uint32_t TQelStream::readUInt31() noexcept { return static_cast<std::uint32_t>(ReadBigEndian<4>()); }
   void TQelStream::appendInt8(std::int64_t value) { WriteBigEndian<8>(static_cast<std::uint64_t>(value)); }
   std::int64_t TQelStream::readInt8() noexcept { return static_cast<std::int64_t>(ReadBigEndian<8>()); }
   void TQelStream::appendIeee4(float value) { WriteBigEndian<4>(std::bit_cast<std::uint32_t>(value)); }
   float TQelStream::readIeee4() noexcept { return std::bit_cast<float>(static_cast<std::uint32_t>(ReadBigEndian<4>())); }
   void TQelStream::appendIeee8(double value) { WriteBigEndian<8>(std::bit_cast<std::uint64_t>(value)); }
   double TQelStream::readIeee8() noexcept { return std::bit_cast<double>(ReadBigEndian<8>()); }

   float TQelStream::readIeee2() noexcept
   {
      // The bytes 3F 80 become 0x3F800000, which is 1.0f.
      return std::bit_cast<float>(static_cast<std::uint32_t>(ReadBigEndian<2>() << 16));
   }

   void TQelStream::appendByteArray(void const *buffer, std::int32_t arrayLen)
   {
      appendInt4(arrayLen);
      if(arrayLen > 0)
         Write(buffer, static_cast<std::size_t>(arrayLen));
   }

   std::int32_t TQelStream::readByteArray(void *buffer, std::int32_t bufSize) noexcept
   {
      std::int32_t const n = readInt4();
      // On refusal the position stays just behind the length; the bytes that follow have not been
      // skipped.
      if(n <= 0 || static_cast<std::size_t>(n) > Remaining())
         return 0;
      std::int32_t const copied = std::clamp(bufSize, 0, n);
      if(copied > 0)
         std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(copied));
      // Passes the whole array even when the buffer was smaller, so the next field is read from
      // its own start: n = 10 with bufSize 4 copies 4 and moves 10.
      position += static_cast<std::size_t>(n);
      return copied;
   }

   void TQelStream::appendAsciiString(std::string_view str)
   {
      appendInt4(static_cast<std::int32_t>(str.size()));
      Write(str.data(), str.size());
   }

   std::string TQelStream::readAsciiString()
   {
      return readAsciiString(readInt4());
   }

   std::string TQelStream::readAsciiString(std::int32_t len)
   {
      if(len <= 0)
         return std::string();
      std::size_t const there = std::min(static_cast<std::size_t>(len), Remaining());
      // past the end (after a seek there) nothing is read: no pointer into the bytes
      if(there == 0)
         return std::string();
      std::string text(reinterpret_cast<char const *>(bytes.data() + position), there);
      position += there;
      return text;
   }

   void TQelStream::appendUnicodeString(std::u16string_view str)
   {
      appendInt4(static_cast<std::int32_t>(str.size()));
      for(char16_t c: str)
         appendUnicode(c);
   }

   std::u16string TQelStream::readUnicodeString()
   {
      return readUnicodeString(readInt4());
   }

   std::u16string TQelStream::readUnicodeString(std::int32_t len)
   {
      if(len <= 0)
         return std::u16string();
      // A last odd byte still makes a unit, its low byte read as 0.
      std::size_t const units = std::min(static_cast<std::size_t>(len), (Remaining() + 1) / 2);
      // With 5 bytes left and len 10, units is 3, so a large count cannot allocate more than the
      // stream can back.
      std::u16string text(units, u'\0');
      for(char16_t &c: text)
         c = readUnicode();
      return text;
   }

   void TQelStream::appendUint31Array(std::vector<std::uint32_t> const &ia)
   {
      // Nothing marks an empty array, so readUint31Array belongs only where a non-empty one was
      // appended.
      if(ia.empty())
         return;
      appendInt4(static_cast<std::int32_t>(ia.size()));
      for(std::uint32_t value: ia)
         appendUInt31(value);
   }

   std::vector<std::uint32_t> TQelStream::readUint31Array()
   {
      std::int32_t const n = readInt4();
      if(n <= 0)
         return {};
      // Rounds up so that a cut-off last element still counts: 5 bytes left allow 2 values, the
      // second with only its top byte read.
      std::size_t const count = std::min(static_cast<std::size_t>(n), (Remaining() + 3) / 4);
      std::vector<std::uint32_t> values(count);
      for(std::uint32_t &value: values)
         value = readUInt31();
      return values;
   }
}
