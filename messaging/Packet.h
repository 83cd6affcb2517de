#ifndef MESSAGING_PACKET_H
#define MESSAGING_PACKET_H

#include "messaging/Stream.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrBin.h"
#include "core/StrUni.h"

#include <cstdint>
#include <cstdio>
#include <string>

// A byte container with a reserved header at its front, a read position and
// storage shared between shallow copies. Values are appended at the end,
// read at the read position and overwritten at an offset (offsets count from
// the start, header included). Every multi-byte operation takes a swap flag:
// set, the most significant byte comes first (how the Ivra protocol writes
// everything). The try_ reads turn a read past the end into false and leave
// the value as it was. A packet is used by one thread at a time.
class Packet: public Stream
{
public:
   // Where a packet's bytes live.
   class IMessage
   {
   public:
      virtual ~IMessage() = default;
      virtual void read_at(void *dest, std::uint32_t count, std::uint32_t offset, bool swap) const;
      virtual void append(void const *src, std::uint32_t count, bool swap);
      virtual void write_at(void const *src, std::uint32_t count, std::uint32_t offset, bool swap);
      virtual void reset(std::uint32_t count);
      virtual std::uint32_t length() const = 0;
      virtual unsigned char const *data() const = 0;
      virtual void truncate(std::uint32_t count);
      virtual void reserve(std::uint32_t) {}
   };

   // Storage that owns its bytes.
   class OwnerStream: public IMessage
   {
   public:
      OwnerStream() = default;
      explicit OwnerStream(std::uint32_t reserve_count);
      OwnerStream(void const *data, std::uint32_t len);
      void read_at(void *dest, std::uint32_t count, std::uint32_t offset, bool swap) const override;
      void append(void const *src, std::uint32_t count, bool swap) override;
      void write_at(void const *src, std::uint32_t count, std::uint32_t offset, bool swap) override;
      void reset(std::uint32_t count) override;
      std::uint32_t length() const override { return bytes.length(); }
      unsigned char const *data() const override { return bytes.contents(); }
      void truncate(std::uint32_t count) override;
      void reserve(std::uint32_t count) override;

   private:
      Qel::StrBin bytes;
   };

   // Read-only storage over bytes that belong to the caller.
   class RenterStream: public IMessage
   {
   public:
      RenterStream(void const *data, std::uint32_t len): bytes(static_cast<unsigned char const *>(data)), len(len) {}
      void read_at(void *dest, std::uint32_t count, std::uint32_t offset, bool swap) const override;
      std::uint32_t length() const override { return len; }
      unsigned char const *data() const override { return bytes; }
      void truncate(std::uint32_t count) override;

   private:
      unsigned char const *bytes;
      std::uint32_t len;
   };

   // A zeroed header of header_len bytes; the first value added starts the body.
   explicit Packet(std::uint32_t header_len = 0);

   // Empty storage with room for reserve bytes: the caller appends the whole
   // image, header included.
   Packet(std::uint32_t reserve, std::uint32_t header_len);

   // Over the bytes (header included), copied or read in place. Throws
   // WriteException when len is below header_len.
   Packet(void const *data, std::uint32_t len, std::uint32_t header_len, bool copy);

   // Shares the other's storage unless deep_copy; header_len 0 takes the other's.
   Packet(Packet const &other, std::uint32_t header_len, bool deep_copy);
   Packet(Packet const &other);
   Packet &operator=(Packet const &other);
   ~Packet() override = default;

   std::uint32_t length() const override;
   std::uint32_t remaining() const override;
   void read_bytes(void *dest, std::uint32_t count, bool swap = false) override;
   void add_bytes(void const *src, std::uint32_t count, bool swap = false) override;

   std::uint32_t get_header_len() const noexcept { return header_len; }
   std::uint32_t get_read_index() const noexcept { return read_index; }

   // Back to the start of the body.
   void rewind() noexcept { read_index = header_len; }

   // The first byte of the whole packet, header included.
   unsigned char const *get_storage() const { return storage->data(); }

   void reserve(std::uint32_t count) { storage->reserve(count); }

   // Appending.
   void add_byte(std::uint8_t value);
   void add_bool(bool value);
   void add_uint2(std::uint16_t value, bool swap);
   void add_int2(std::int16_t value, bool swap);
   void add_uint4(std::uint32_t value, bool swap);
   void add_int4(std::int32_t value, bool swap);
   void add_int8(std::int64_t value, bool swap);
   void add_ieee4(float value, bool swap);
   void add_ieee8(double value, bool swap);
   void add_str(char const *text);
   void add_astr(Qel::StrAsc const &text);
   void add_astr(char const *text);
   void add_astr(std::string const &text);
   void add_wstr(Qel::StrUni const &text);
   void add_wstr(wchar_t const *text);
   void add_wstr(std::wstring const &text);
   // A u4 big-endian byte count, then the bytes (last first when reverse).
   void add_counted_bytes(void const *src, std::uint32_t count, bool reverse = false);
   void add_sec(Qel::LgrDate const &time, bool swap);
   void add_nsec(Qel::LgrDate const &time, bool swap);
   void add_usec(Qel::LgrDate const &time);
   // Up to count bytes of the file, stopping early at its end.
   void add_file_bytes(std::FILE *file, std::uint32_t count);

   // Reading; each throws ReadException when the packet ends too early.
   using Stream::read_bytes;
   std::uint8_t read_byte();
   bool read_bool();
   std::uint16_t read_uint2(bool swap);
   std::int16_t read_int2(bool swap);
   std::uint32_t read_uint4(bool swap);
   std::int32_t read_int4(bool swap);
   std::int64_t read_int8(bool swap);
   float read_ieee4(bool swap);
   double read_ieee8(bool swap);
   void read_array(void *dest, std::uint32_t element_size, std::uint32_t count, bool swap);
   void read_packet(Packet &dest, std::uint32_t count);
   void read_bytes(Qel::StrBin &dest, std::uint32_t count, bool reverse);
   void read_str(Qel::StrAsc &dest);
   void read_str(char *buffer, std::uint32_t size);
   Qel::LgrDate read_sec(bool swap);
   Qel::LgrDate read_nsec(bool swap);
   Qel::LgrDate read_usec();

   // Reading with a result; lsf false reads the most significant byte first.
   bool try_read_bool(bool &value);
   bool try_read_byte(std::uint8_t &value);
   bool try_read_char(char &value);
   bool try_read_wchar(std::uint16_t &value);
   bool try_read_int2(std::int16_t &value, bool lsf = false);
   bool try_read_uint2(std::uint16_t &value, bool lsf = false);
   bool try_read_int4(std::int32_t &value, bool lsf = false);
   bool try_read_uint4(std::uint32_t &value, bool lsf = false);
   bool try_read_int8(std::int64_t &value, bool lsf = false);
   bool try_read_ieee4(float &value, bool lsf = false);
   bool try_read_ieee8(double &value, bool lsf = false);
   bool try_read_bytes(void *dest, std::uint32_t count);
   bool try_read_packet(Packet &dest, std::uint32_t count);
   bool try_skip(std::uint32_t count);
   // For the counted forms a count too large gives false with the read
   // position already past the count.
   bool try_read_astr(Qel::StrAsc &text);
   bool try_read_astr(std::string &text);
   bool try_read_wstr(Qel::StrUni &text);
   bool try_read_wstr(std::wstring &text);
   bool try_read_bin(Qel::StrBin &bytes, bool append = false);

   // Overwriting; WriteException when the range passes the end.
   void replace_byte(std::uint8_t value, std::uint32_t offset);
   void replace_bool(bool value, std::uint32_t offset);
   void replace_uint2(std::uint16_t value, std::uint32_t offset, bool swap);
   void replace_int2(std::int16_t value, std::uint32_t offset, bool swap);
   void replace_uint4(std::uint32_t value, std::uint32_t offset, bool swap);
   void replace_int4(std::int32_t value, std::uint32_t offset, bool swap);
   void replace_ieee4(float value, std::uint32_t offset, bool swap);
   void replace_int8(std::int64_t value, std::uint32_t offset, bool swap);

private:
   template <class T> void add_value(T value, bool swap) { add_bytes(&value, sizeof value, swap); }
   template <class T> T read_value(bool swap)
   {
      T rtn;
      read_bytes(&rtn, sizeof rtn, swap);
      return rtn;
   }
   template <class T> bool try_read_value(T &value, bool lsf);
   template <class T> void replace_value(T value, std::uint32_t offset, bool swap)
   { storage->write_at(&value, sizeof value, offset, swap); }
   bool read_count(std::uint32_t &count, std::uint64_t unit);
   template <class Text> bool read_counted_text(Text &text);
   template <class Text> bool read_counted_units(Text &text);

   std::uint32_t header_len;
   std::uint32_t read_index;
   Qel::SharedPtr<IMessage> storage;
};

#endif
