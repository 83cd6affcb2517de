#ifndef PLOTWELL_RUNTIME_TQELSTREAM_H
#define PLOTWELL_RUNTIME_TQELSTREAM_H

#include "plotwell/runtime/TObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // An in-memory byte stream with typed appends and reads in network byte
   // order, at a position that both advance. A write past the end extends
   // the stream. The stream is built and read by the peer's messages, so a
   // read never trusts a count: a typed read past the end consumes what is
   // there and reads the missing bytes as 0, and a string or array whose
   // count exceeds what is left reads only what is left, so nothing is ever
   // sized beyond the stream. A negative count reads nothing.
   //
   // Not locked: one thread builds or reads a stream at a time.
   class TQelStream: public TObject
   {
   public:
      TQelStream() = default;
      ~TQelStream() override = default;

      std::size_t Size() const noexcept { return bytes.size(); }
      std::size_t Position() const noexcept { return position; }
      // May lie beyond the end; a write there fills the gap with zeros.
      void Seek(std::size_t newPosition) noexcept { position = newPosition; }
      std::uint8_t const *Memory() const noexcept { return bytes.data(); }
      std::vector<std::uint8_t> const &Bytes() const noexcept { return bytes; }
      // Bytes between the position and the end.
      std::size_t Remaining() const noexcept { return position < bytes.size() ? bytes.size() - position : 0; }

      void Write(void const *data, std::size_t count);
      // Copies what is there of count bytes and zeros the rest of data;
      // the count copied.
      std::size_t Read(void *data, std::size_t count) noexcept;
      // Passes over at most count bytes.
      void Skip(std::size_t count) noexcept;

      void rewind() noexcept { position = 0; }
      // 1 beyond the end, 0 at it, -1 before it.
      int cmpEnd() const noexcept;

      // Every byte as two upper-case hex digits and a blank.
      virtual std::string toStr() const;
      // Appends the bytes of text in toStr's form: each group of the
      // characters 0-9 and A-F ended by a blank, CR or LF is one byte (its
      // low 8 bits); everything else is passed over, and a group with no
      // separator after it is not appended.
      void appendHex(std::string_view value);

      void appendByte(std::uint8_t value);
      std::uint8_t readByte() noexcept;
      void appendAscii(char c);
      char readAscii() noexcept;
      // 0xFF for true; any byte but 0 reads as true.
      void appendBool(bool value);
      bool readBool() noexcept;
      void appendUint2(std::uint16_t value);
      std::uint16_t readUint2() noexcept;
      void appendInt2(std::int16_t value);
      std::int16_t readInt2() noexcept;
      void appendUnicode(char16_t c);
      char16_t readUnicode() noexcept;
      // Big-endian when ReverseBytes, else the little-endian order of the
      // machine the format was made on.
      void appendInt4(std::int32_t value, bool ReverseBytes = true);
      std::int32_t readInt4(bool ReverseBytes = true) noexcept;
      void appendUInt4(std::uint32_t value, bool ReverseBytes = true);
      std::uint32_t readUInt4(bool ReverseBytes = true) noexcept;
      void appendUInt31(std::uint32_t value);
      std::uint32_t readUInt31() noexcept;
      void appendInt8(std::int64_t value);
      std::int64_t readInt8() noexcept;
      void appendIeee4(float value);
      float readIeee4() noexcept;
      void appendIeee8(double value);
      double readIeee8() noexcept;
      // Two bytes taken as the high half of a big-endian single; the low
      // half is zero.
      float readIeee2() noexcept;

      // A signed 4-byte length, then that many bytes (none for a length of
      // 0 or less).
      void appendByteArray(void const *buffer, std::int32_t arrayLen);
      // The length is always consumed. A length of 0 or less, or one beyond
      // what is left, reads nothing and answers 0; otherwise the whole
      // length is consumed, at most bufSize bytes are copied, and the count
      // copied is the answer.
      std::int32_t readByteArray(void *buffer, std::int32_t bufSize) noexcept;

      // A 4-byte byte count, then the UTF-8 bytes.
      void appendAsciiString(std::string_view str);
      std::string readAsciiString();
      std::string readAsciiString(std::int32_t len);
      // A 4-byte count of UTF-16 units, then each unit big-endian.
      void appendUnicodeString(std::u16string_view str);
      std::u16string readUnicodeString();
      std::u16string readUnicodeString(std::int32_t len);
      // A 4-byte count, then each element big-endian; an empty array writes
      // nothing at all, not even the count.
      void appendUint31Array(std::vector<std::uint32_t> const &ia);
      std::vector<std::uint32_t> readUint31Array();

   private:
      template <std::size_t N>
      void WriteBigEndian(std::uint64_t value);
      template <std::size_t N>
      std::uint64_t ReadBigEndian() noexcept;

      std::vector<std::uint8_t> bytes;
      std::size_t position = 0;
   };
}

#endif
