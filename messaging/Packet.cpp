/*
 * Builds and parses binary messages. The typed add, read and replace methods reduce to three
 * storage operations: append at the end, read at an offset, write at an offset. The storage checks
 * the range and throws; the packet adds the read position, which moves only after a read has
 * succeeded, and the try_ forms rest on that. Counted texts and byte strings are read straight
 * from the storage memory, so their count is checked against the remaining bytes first. Shallow
 * copies share the storage but each has its own read position and header length.
 */
#include "messaging/Packet.h"

#include "core/MsgExcept.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

// A value's bytes are copied as they lie in memory, and the swap flag turns
// them around: on a little-endian machine that gives the protocol's most
// significant byte first. A big-endian build would need the flag's meaning
// reversed.
static_assert(std::endian::native == std::endian::little, "Packet assumes a little-endian machine");

namespace
{
   // Reverses the whole run of count bytes, so a swapped call must cover exactly one value.
   // 0x01020304 lies in memory as 04 03 02 01 and comes out as 01 02 03 04.
   void copy_out(void *dest, unsigned char const *src, std::uint32_t count, bool swap)
   {
      auto const out = static_cast<unsigned char *>(dest);
      if(swap)
      {
         for(std::uint32_t i = 0; i < count; ++i)
            out[count - 1 - i] = src[i];
      }
      else if(count != 0)
         std::memcpy(out, src, count);
   }

   bool in_range(std::uint32_t offset, std::uint32_t count, std::uint32_t length)
   {
      // The sum is formed in 64 bits: offset 0xFFFFFFFF with count 2 would wrap to 1 in 32 bits
      // and pass. An empty range right at the end is accepted.
      return std::uint64_t(offset) + count <= length;
   }

   std::int64_t constexpr nsec_per_sec = Qel::LgrDate::nsec_per_sec;
}

// The defaults refuse the operation, so a storage class overrides just what it supports.
// RenterStream leaves append, write_at and reset as they are here, which makes adding to or
// replacing in a packet over rented bytes throw WriteException.
void Packet::IMessage::read_at(void *, std::uint32_t, std::uint32_t, bool) const
{
   throw Stream::ReadException();
}

void Packet::IMessage::append(void const *, std::uint32_t, bool)
{
   throw Stream::WriteException();
}

void Packet::IMessage::write_at(void const *, std::uint32_t, std::uint32_t, bool)
{
   throw Stream::WriteException();
}

void Packet::IMessage::reset(std::uint32_t)
{
   throw Stream::WriteException();
}

void Packet::IMessage::truncate(std::uint32_t)
{
   throw Stream::WriteException();
}

Packet::OwnerStream::OwnerStream(std::uint32_t reserve_count)
{
   bytes.reserve(reserve_count);
}

Packet::OwnerStream::OwnerStream(void const *data, std::uint32_t len):
   bytes(data, len)
{ }

void Packet::OwnerStream::read_at(void *dest, std::uint32_t count, std::uint32_t offset, bool swap) const
{
   if(!in_range(offset, count, bytes.length()))
      throw Stream::ReadException();
   copy_out(dest, bytes.contents() + offset, count, swap);
}

void Packet::OwnerStream::append(void const *src, std::uint32_t count, bool swap)
{
   if(count == 0)
      return;
   try
   {
      if(swap)
      {
         // Room is asked for once, before the bytes go in one at a time from last to first.
         bytes.reserve(count);
         auto const in = static_cast<unsigned char const *>(src);
         for(std::uint32_t i = count; i-- > 0;)
            bytes.append(in[i]);
      }
      else
         bytes.append(src, count);
   }
   catch(Qel::MsgExcept const &)
   {
      // Both kinds of failure become the stream's own exception, so callers of the add methods
      // need to know only that one.
      throw Stream::WriteException();
   }
   catch(std::bad_alloc const &)
   {
      throw Stream::WriteException();
   }
}

void Packet::OwnerStream::write_at(void const *src, std::uint32_t count, std::uint32_t offset, bool swap)
{
   // Overwriting never extends the storage; the range must already exist.
   if(!in_range(offset, count, bytes.length()))
      throw Stream::WriteException();
   copy_out(bytes.contents() + offset, static_cast<unsigned char const *>(src), count, swap);
}

void Packet::OwnerStream::reset(std::uint32_t count)
{
   bytes.fill(0, count);
}

void Packet::OwnerStream::truncate(std::uint32_t count)
{
   // Only shortens: a count at or above the length changes nothing.
   if(count < bytes.length())
      bytes.assign(bytes.contents(), count);
}

void Packet::OwnerStream::reserve(std::uint32_t count)
{
   // The count is the total wanted, but the string is asked just for what goes beyond its present
   // length: 100 wanted with 30 held asks for 70.
   if(count > bytes.length())
      bytes.reserve(count - bytes.length());
}

void Packet::RenterStream::read_at(void *dest, std::uint32_t count, std::uint32_t offset, bool swap) const
{
   if(!in_range(offset, count, len))
      throw Stream::ReadException();
   copy_out(dest, bytes + offset, count, swap);
}

void Packet::RenterStream::truncate(std::uint32_t count)
{
   // Narrows the view only; the caller's bytes stay untouched.
   len = std::min(len, count);
}

Packet::Packet(std::uint32_t header_len_):
   header_len(header_len_),
   read_index(header_len_),
   storage(new OwnerStream)
{
   // The header bytes exist from the start, so the first append lands behind them and the replace
   // methods can fill them in later.
   storage->reset(header_len);
}

// No header bytes are stored here, so until the caller has appended them the read position lies
// beyond the end.
Packet::Packet(std::uint32_t reserve_, std::uint32_t header_len_):
   header_len(header_len_),
   read_index(header_len_),
   storage(new OwnerStream(reserve_))
{ }

Packet::Packet(void const *data, std::uint32_t len, std::uint32_t header_len_, bool copy):
   header_len(header_len_),
   read_index(header_len_)
{
   // Guarantees that the read position, which starts at header_len, is not past the end. Without
   // copy, the caller's bytes must outlive every packet that shares this storage.
   if(len < header_len)
      throw WriteException();
   if(copy)
      storage.bind(new OwnerStream(data, len));
   else
      storage.bind(new RenterStream(data, len));
}

Packet::Packet(Packet const &other, std::uint32_t header_len_, bool deep_copy):
   header_len(header_len_ == 0 ? other.header_len : header_len_),
   read_index(std::max(other.read_index, header_len)),
   storage(other.storage)
{
   // The copy always owns its bytes, so it can be written to even when the other packet only rents
   // them.
   if(deep_copy)
      storage = Qel::SharedPtr<IMessage>(new OwnerStream(other.storage->data(), other.storage->length()));
}

// A shallow copy: bytes added or replaced through one packet show in the other, while reading from
// one does not move the other.
Packet::Packet(Packet const &other):
   Stream(other),
   header_len(other.header_len),
   read_index(other.read_index),
   storage(other.storage)
{ }

Packet &Packet::operator=(Packet const &other)
{
   storage = other.storage;
   header_len = other.header_len;
   read_index = other.read_index;
   return *this;
}

std::uint32_t Packet::length() const
{
   return storage->length();
}

std::uint32_t Packet::remaining() const
{
   std::uint32_t const len = storage->length();
   // The position can lie past the end, as in a packet still being filled; a plain subtraction
   // would then wrap to a huge number.
   return len > read_index ? len - read_index : 0;
}

void Packet::read_bytes(void *dest, std::uint32_t count, bool swap)
{
   storage->read_at(dest, count, read_index, swap);
   // Reached only when read_at did not throw, so a failed read can be repeated or tried as
   // something else.
   read_index += count;
}

void Packet::add_bytes(void const *src, std::uint32_t count, bool swap)
{
   storage->append(src, count, swap);
}

void Packet::add_byte(std::uint8_t value) { add_bytes(&value, 1); }
void Packet::add_bool(bool value) { add_byte(value ? 1 : 0); }
// The parameter type alone fixes the width written: a swapped 1 becomes 00 01 here and 00 00 00 01
// from add_uint4. Changing a type changes the format.
void Packet::add_uint2(std::uint16_t value, bool swap) { add_value(value, swap); }
void Packet::add_int2(std::int16_t value, bool swap) { add_value(value, swap); }
void Packet::add_uint4(std::uint32_t value, bool swap) { add_value(value, swap); }
void Packet::add_int4(std::int32_t value, bool swap) { add_value(value, swap); }
void Packet::add_int8(std::int64_t value, bool swap) { add_value(value, swap); }
void Packet::add_ieee4(float value, bool swap) { add_value(value, swap); }
void Packet::add_ieee8(double value, bool swap) { add_value(value, swap); }

void Packet::add_str(char const *text)
{
   // The terminating zero is written and no count, which is the form read_str expects.
   add_bytes(text, std::uint32_t(std::strlen(text)) + 1);
}

void Packet::add_astr(Qel::StrAsc const &text)
{
   add_counted_bytes(text.c_str(), text.length());
}

void Packet::add_astr(char const *text)
{
   add_counted_bytes(text, std::uint32_t(std::strlen(text)));
}

void Packet::add_astr(std::string const &text)
{
   add_counted_bytes(text.data(), std::uint32_t(text.size()));
}

namespace
{
   void add_units(Packet &packet, wchar_t const *units, std::uint32_t count)
   {
      // The count is in units, not bytes, and each unit is cut to 16 bits. "AB" gives 00 00 00 02
      // 00 41 00 42.
      packet.add_uint4(count, true);
      for(std::uint32_t i = 0; i < count; ++i)
         packet.add_uint2(std::uint16_t(units[i]), true);
   }
}

void Packet::add_wstr(Qel::StrUni const &text)
{
   add_units(*this, text.c_str(), text.length());
}

void Packet::add_wstr(wchar_t const *text)
{
   add_units(*this, text, std::uint32_t(std::wcslen(text)));
}

void Packet::add_wstr(std::wstring const &text)
{
   add_units(*this, text.data(), std::uint32_t(text.size()));
}

void Packet::add_counted_bytes(void const *src, std::uint32_t count, bool reverse)
{
   // The count has its most significant byte first whatever reverse says, since read_count expects
   // it so.
   add_uint4(count, true);
   add_bytes(src, count, reverse);
}

void Packet::add_sec(Qel::LgrDate const &time, bool swap)
{
   // Fractions of a second are dropped. The field is unsigned, so it covers times from 1990 on.
   add_uint4(std::uint32_t(time.ns_since_1990() / nsec_per_sec), swap);
}

void Packet::add_nsec(Qel::LgrDate const &time, bool swap)
{
   std::int64_t seconds, rest;
   // Rounding down keeps the rest from being negative: half a second before 1990 is stored as
   // seconds -1 and rest 500000000, and read_nsec adds the two up again.
   Qel::floor_divide(time.ns_since_1990(), nsec_per_sec, seconds, rest);
   add_int4(std::int32_t(seconds), swap);
   add_int4(std::int32_t(rest), swap);
}

void Packet::add_usec(Qel::LgrDate const &time)
{
   // The unit is 10000 ns. The low 48 bits are written, most significant byte first: 0x0102 ticks
   // become 00 00 00 00 01 02.
   std::uint64_t const ticks = std::uint64_t(time.ns_since_1990() / 10000);
   unsigned char bytes[6];
   for(int i = 0; i < 6; ++i)
      bytes[i] = static_cast<unsigned char>(ticks >> (8 * (5 - i)));
   add_bytes(bytes, 6);
}

void Packet::add_file_bytes(std::FILE *file, std::uint32_t count)
{
   unsigned char chunk[512];
   while(count > 0)
   {
      std::size_t const got = std::fread(chunk, 1, std::min<std::uint32_t>(count, sizeof chunk), file);
      // A read error ends the loop just as the end of the file does, without an exception; the
      // growth of length() tells how much was added. A count of 1300 is read as 512, 512 and 276.
      if(got == 0)
         break;
      add_bytes(chunk, std::uint32_t(got));
      count -= std::uint32_t(got);
   }
}

std::uint8_t Packet::read_byte() { return read_value<std::uint8_t>(false); }
bool Packet::read_bool() { return read_byte() != 0; }
std::uint16_t Packet::read_uint2(bool swap) { return read_value<std::uint16_t>(swap); }
std::int16_t Packet::read_int2(bool swap) { return read_value<std::int16_t>(swap); }
std::uint32_t Packet::read_uint4(bool swap) { return read_value<std::uint32_t>(swap); }
std::int32_t Packet::read_int4(bool swap) { return read_value<std::int32_t>(swap); }
std::int64_t Packet::read_int8(bool swap) { return read_value<std::int64_t>(swap); }
float Packet::read_ieee4(bool swap) { return read_value<float>(swap); }
double Packet::read_ieee8(bool swap) { return read_value<double>(swap); }

void Packet::read_array(void *dest, std::uint32_t element_size, std::uint32_t count, bool swap)
{
   // The 64-bit product cannot wrap for a huge count. Swapping turns the bytes within each
   // element; the order of the elements stays.
   if(std::uint64_t(element_size) * count > length())
      throw ReadException();
   auto const out = static_cast<unsigned char *>(dest);
   for(std::uint32_t i = 0; i < count; ++i)
      read_bytes(out + std::size_t(i) * element_size, element_size, swap);
}

void Packet::read_packet(Packet &dest, std::uint32_t count)
{
   // Checked up front, so that dest receives either all the bytes or none.
   if(remaining() < count)
      throw ReadException();
   for(std::uint32_t i = 0; i < count; ++i)
      dest.add_byte(read_byte());
}

void Packet::read_bytes(Qel::StrBin &dest, std::uint32_t count, bool reverse)
{
   dest.clear();
   // The bytes are taken directly from storage below, without read_at's range check, so this test
   // is what keeps the access inside. On failure dest is left empty.
   if(remaining() < count)
      throw ReadException();
   dest.append(get_storage() + read_index, count);
   read_index += count;
   if(reverse)
      std::reverse(dest.begin(), dest.end());
}

void Packet::read_str(Qel::StrAsc &dest)
{
   dest.clear();
   // Without a terminating zero, read_byte throws at the end of the packet; dest then holds the
   // characters read so far.
   for(char c = char(read_byte()); c != 0; c = char(read_byte()))
      dest += c;
}

void Packet::read_str(char *buffer, std::uint32_t size)
{
   std::memset(buffer, 0, size);
   std::uint32_t stored = 0;
   for(char c = char(read_byte()); c != 0; c = char(read_byte()))
   {
      // Text that does not fit is still consumed up to its zero, so the next read starts at the
      // right place. The last byte stays 0 from the memset: "hello" into a size of 4 leaves "hel".
      if(stored + 1 < size)
         buffer[stored++] = c;
   }
}

Qel::LgrDate Packet::read_sec(bool swap)
{
   // Widened before the multiplication, which would overflow 32 bits.
   return std::int64_t(read_uint4(swap)) * nsec_per_sec;
}

Qel::LgrDate Packet::read_nsec(bool swap)
{
   // Two statements fix the order of the reads; within one expression the compiler could choose
   // either first.
   std::int64_t const seconds = read_int4(swap);
   std::int64_t const nsec = read_int4(swap);
   return seconds * nsec_per_sec + nsec;
}

Qel::LgrDate Packet::read_usec()
{
   unsigned char bytes[6];
   read_bytes(bytes, 6);
   std::uint64_t ticks = 0;
   for(unsigned char b: bytes)
      ticks = (ticks << 8) | b;
   // 48 bits times 10000 still fits a signed 64-bit number.
   return std::int64_t(ticks) * 10000;
}

template <class T> bool Packet::try_read_value(T &value, bool lsf)
{
   T read;
   try
   {
      // lsf is the opposite of the swap flag. The local variable keeps the caller's value
      // unchanged when the read fails.
      read_bytes(&read, sizeof read, !lsf);
   }
   catch(ReadException const &)
   {
      return false;
   }
   value = read;
   return true;
}

bool Packet::try_read_bool(bool &value)
{
   std::uint8_t byte;
   if(!try_read_value(byte, true))
      return false;
   value = byte != 0;
   return true;
}

bool Packet::try_read_byte(std::uint8_t &value) { return try_read_value(value, true); }
bool Packet::try_read_char(char &value) { return try_read_value(value, true); }
// Most significant byte first, with no choice, as add_wstr writes its units.
bool Packet::try_read_wchar(std::uint16_t &value) { return try_read_value(value, false); }
bool Packet::try_read_int2(std::int16_t &value, bool lsf) { return try_read_value(value, lsf); }
bool Packet::try_read_uint2(std::uint16_t &value, bool lsf) { return try_read_value(value, lsf); }
bool Packet::try_read_int4(std::int32_t &value, bool lsf) { return try_read_value(value, lsf); }
bool Packet::try_read_uint4(std::uint32_t &value, bool lsf) { return try_read_value(value, lsf); }
bool Packet::try_read_int8(std::int64_t &value, bool lsf) { return try_read_value(value, lsf); }
bool Packet::try_read_ieee4(float &value, bool lsf) { return try_read_value(value, lsf); }
bool Packet::try_read_ieee8(double &value, bool lsf) { return try_read_value(value, lsf); }

bool Packet::try_read_bytes(void *dest, std::uint32_t count)
{
   try
   {
      read_bytes(dest, count, false);
   }
   catch(ReadException const &)
   {
      return false;
   }
   return true;
}

bool Packet::try_read_packet(Packet &dest, std::uint32_t count)
{
   try
   {
      // Only a ReadException turns into false; a WriteException from dest passes through to the
      // caller.
      read_packet(dest, count);
   }
   catch(ReadException const &)
   {
      return false;
   }
   return true;
}

bool Packet::try_skip(std::uint32_t count)
{
   if(remaining() < count)
      return false;
   read_index += count;
   return true;
}

bool Packet::read_count(std::uint32_t &count, std::uint64_t unit)
{
   std::uint32_t read;
   if(!try_read_uint4(read))
      return false;
   // Tested before any caller allocates or copies by this count. In 32 bits a count of 0x80000001
   // with unit 2 would wrap to 2 and pass.
   if(std::uint64_t(read) * unit > remaining())
      return false;
   count = read;
   return true;
}

// Both text forms take assign (pointer, count).
template <class Text> bool Packet::read_counted_text(Text &text)
{
   std::uint32_t count;
   if(!read_count(count, 1))
      return false;
   // read_count has already shown that these bytes exist, so the storage can be read directly.
   text.assign(reinterpret_cast<char const *>(get_storage() + read_index), count);
   read_index += count;
   return true;
}

template <class Text> bool Packet::read_counted_units(Text &text)
{
   std::uint32_t count;
   if(!read_count(count, 2))
      return false;
   // The units are gathered aside because each is two bytes in swapped order, while text takes
   // wchar_t.
   std::vector<wchar_t> units(count);
   for(std::uint32_t i = 0; i < count; ++i)
      units[i] = wchar_t(read_uint2(true));
   text.assign(units.data(), count);
   return true;
}

bool Packet::try_read_astr(Qel::StrAsc &text) { return read_counted_text(text); }
bool Packet::try_read_astr(std::string &text) { return read_counted_text(text); }
bool Packet::try_read_wstr(Qel::StrUni &text) { return read_counted_units(text); }
bool Packet::try_read_wstr(std::wstring &text) { return read_counted_units(text); }

bool Packet::try_read_bin(Qel::StrBin &bytes, bool append)
{
   std::uint32_t count;
   if(!read_count(count, 1))
      return false;
   // Cleared only once the count is known to fit, so a false result leaves the old bytes.
   if(!append)
      bytes.clear();
   bytes.append(get_storage() + read_index, count);
   read_index += count;
   return true;
}

// The replace methods change neither the length nor the read position, and since offsets count
// from the start of the packet they can reach the header too.
void Packet::replace_byte(std::uint8_t value, std::uint32_t offset) { replace_value(value, offset, false); }
void Packet::replace_bool(bool value, std::uint32_t offset) { replace_value(value, offset, false); }
void Packet::replace_uint2(std::uint16_t value, std::uint32_t offset, bool swap) { replace_value(value, offset, swap); }
void Packet::replace_int2(std::int16_t value, std::uint32_t offset, bool swap) { replace_value(value, offset, swap); }
void Packet::replace_uint4(std::uint32_t value, std::uint32_t offset, bool swap) { replace_value(value, offset, swap); }
void Packet::replace_int4(std::int32_t value, std::uint32_t offset, bool swap) { replace_value(value, offset, swap); }
void Packet::replace_ieee4(float value, std::uint32_t offset, bool swap) { replace_value(value, offset, swap); }
void Packet::replace_int8(std::int64_t value, std::uint32_t offset, bool swap) { replace_value(value, offset, swap); }
