#ifndef TDWLSIM_WIRE_H
#define TDWLSIM_WIRE_H

#include "core/StrUni.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tdwlsim
{
   using Bytes = std::vector<std::uint8_t>;

   // Builds message bodies and frames, integers most significant byte first.
   class ByteWriter
   {
   public:
      ByteWriter &u1(std::uint8_t value);
      ByteWriter &u2(std::uint16_t value);
      ByteWriter &u4(std::uint32_t value);
      ByteWriter &u8(std::uint64_t value);
      ByteWriter &raw(void const *bytes, std::size_t count);
      ByteWriter &raw(Bytes const &bytes)
      { return raw(bytes.data(), bytes.size()); }
      // u4 count of UTF-16 units, then the units.
      ByteWriter &wstr(Qel::StrUni const &text);
      ByteWriter &wstr(char const *utf8)
      { return wstr(Qel::StrUni(utf8)); }
      // u4 count of bytes, then the bytes (8-bit text).
      ByteWriter &text(std::string const &bytes);

      Bytes const &bytes() const
      { return data; }
      Bytes take()
      { return std::move(data); }

   private:
      Bytes data;
   };

   // Reads a message body; each read gives nothing once too few bytes are left.
   class ByteReader
   {
   public:
      ByteReader(std::uint8_t const *bytes, std::size_t count):
         bytes(bytes), count(count)
      { }
      explicit ByteReader(Bytes const &body):
         ByteReader(body.data(), body.size())
      { }

      std::optional<std::uint8_t> u1();
      std::optional<std::uint16_t> u2();
      std::optional<std::uint32_t> u4();
      std::optional<Bytes> raw(std::size_t length);
      std::optional<Qel::StrUni> wstr();
      std::optional<std::string> text();
      std::size_t remaining() const
      { return count - position; }

   private:
      std::uint8_t const *bytes;
      std::size_t count;
      std::size_t position = 0;
   };

   // One message as carried by a frame: session, type and body.
   struct Message
   {
      std::uint32_t session = 0;
      std::uint32_t type = 0;
      Bytes body;
   };

   // The frame of a message: u4 length, u4 session, u4 type, body.
   Bytes make_frame(std::uint32_t session, std::uint32_t type, Bytes const &body = {});

   // Reassembles frames from a byte stream in any split. A length field below
   // the 8-byte message header or above the maximum (max_frame_length unless
   // set lower) is an error; after one the parser takes nothing more.
   class FrameParser
   {
   public:
      static constexpr std::uint32_t max_frame_length = 16u << 20;
      // What a logon's messages need at most.
      static constexpr std::uint32_t pre_logon_frame_length = 8u << 10;

      void set_max_length(std::uint32_t length)
      { max_length = length; }

      // Appends the bytes and takes out every complete frame (frame bytes
      // included, for the record). False once the stream is bad.
      struct Frame
      {
         Message message;
         Bytes frame;
      };
      bool feed(std::uint8_t const *bytes, std::size_t count, std::vector<Frame> &frames);

      bool failed() const
      { return !error.empty(); }
      std::string const &get_error() const
      { return error; }
      std::size_t buffered() const
      { return pending.size(); }

   private:
      Bytes pending;
      std::string error;
      std::uint32_t max_length = max_frame_length;
   };
}

#endif
