/*
 * Pins down the byte layout that packets and messages write, and how reads behave when the data
 * runs out. Packets are built either by appending or over literal bytes, then compared as raw
 * storage or read back through the matching calls. A packet has one read position, which
 * successful reads move forward, so the order of the checks within a test matters. Messages are
 * covered last, as packets whose first eight bytes hold session and type.
 */
#include "messaging/Packet.h"

#include "messaging/Message.h"

#include "core/ByteQueue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using Qel::Messaging::Message;

namespace
{
   using Bytes = std::vector<unsigned char>;

   // Copies straight from storage and leaves the read position alone, so it also shows bytes
   // already read. The offset must not exceed the length.
   Bytes bytes_of(Packet const &p, std::uint32_t from = 0)
   {
      return Bytes(p.get_storage() + from, p.get_storage() + p.length());
   }

   // The last argument makes the packet copy the bytes. Callers pass temporary vectors, which are
   // gone by the time the packet is read.
   Packet over(Bytes const &b)
   {
      return Packet(b.data(), std::uint32_t(b.size()), 0, true);
   }
}

TEST(PacketTest, FreshPacketHoldsItsZeroedHeader)
{
   Packet p(8);
   EXPECT_EQ(p.length(), 8u);
   EXPECT_EQ(p.remaining(), 0u);
   // The read position starts behind the 8 header bytes, so the first byte read is the one
   // appended here.
   p.add_byte(0xAB);
   EXPECT_EQ(bytes_of(p), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xAB}));
   EXPECT_EQ(p.read_byte(), 0xAB);
}

TEST(PacketTest, AppendedEncodings)
{
   struct Case
   {
      char const *what;
      std::function<void(Packet &)> add;
      Bytes expected;
   };
   // Swapped values go out most significant byte first; the row as in memory holds for a
   // little-endian host. Counts take four bytes and count characters, so the wide "AB" has count 2
   // but four bytes of text. For nsec, -1 is split into second -1 and 999999999 (0x3B9AC9FF)
   // nanoseconds, so the fraction stays non-negative. For sec, 2500000000 ns gives 2 and the rest
   // is dropped.
   std::vector<Case> const cases = {
      {"uint4 swapped", [](Packet &p) { p.add_uint4(0x01020304, true); }, {1, 2, 3, 4}},
      {"uint4 as in memory", [](Packet &p) { p.add_uint4(0x01020304, false); }, {4, 3, 2, 1}},
      {"uint2 swapped", [](Packet &p) { p.add_uint2(0x0102, true); }, {1, 2}},
      {"int8 swapped", [](Packet &p) { p.add_int8(-2, true); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
      {"ieee4 swapped", [](Packet &p) { p.add_ieee4(1.0f, true); }, {0x3F, 0x80, 0, 0}},
      {"bool", [](Packet &p) { p.add_bool(true); p.add_bool(false); }, {1, 0}},
      {"str", [](Packet &p) { p.add_str("ab"); }, {'a', 'b', 0}},
      {"empty astr", [](Packet &p) { p.add_astr(Qel::StrAsc()); }, {0, 0, 0, 0}},
      {"astr", [](Packet &p) { p.add_astr(std::string("hi")); }, {0, 0, 0, 2, 'h', 'i'}},
      {"wstr", [](Packet &p) { p.add_wstr(Qel::StrUni(L"AB")); }, {0, 0, 0, 2, 0, 0x41, 0, 0x42}},
      {"counted bytes", [](Packet &p) { p.add_counted_bytes("\x01\x02", 2); }, {0, 0, 0, 2, 1, 2}},
      {"counted reversed", [](Packet &p) { p.add_counted_bytes("\x01\x02", 2, true); }, {0, 0, 0, 2, 2, 1}},
      {"bytes none", [](Packet &p) { p.add_bytes("x", 0); }, {}},
      {"usec", [](Packet &p) { p.add_usec(Qel::LgrDate(1990, 1, 1, 0, 0, 0, 10000)); }, {0, 0, 0, 0, 0, 1}},
      {"nsec of -1", [](Packet &p) { p.add_nsec(-1, true); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x3B, 0x9A, 0xC9, 0xFF}},
      {"sec", [](Packet &p) { p.add_sec(2500000000, true); }, {0, 0, 0, 2}},
   };
   for(auto const &c: cases)
   {
      Packet p;
      c.add(p);
      EXPECT_EQ(bytes_of(p), c.expected) << c.what;
   }
}

TEST(PacketTest, ReadsAndTheirEnds)
{
   Packet p = over({1, 2, 3, 4, 0x80});
   EXPECT_EQ(p.read_uint4(true), 0x01020304u);
   EXPECT_TRUE(p.read_bool());
   EXPECT_THROW(p.read_byte(), Stream::ReadException);
   EXPECT_STREQ(Stream::ReadException().what(), "Stream read exception");

   // Too short: false, value unchanged, position unchanged.
   Packet shorter = over({1, 2, 3});
   std::uint32_t u4 = 77;
   EXPECT_FALSE(shorter.try_read_uint4(u4));
   EXPECT_EQ(u4, 77u);
   EXPECT_EQ(shorter.get_read_index(), 0u);
   std::uint16_t u2 = 0;
   EXPECT_TRUE(shorter.try_read_uint2(u2));
   EXPECT_EQ(u2, 0x0102);
   EXPECT_TRUE(shorter.try_read_uint2(u2, true) == false && u2 == 0x0102);

   // The flag works the other way round here than in read_uint4: try_read_uint4 reads the most
   // significant byte first by default, and true makes it read the least significant first.
   Packet lsf = over({1, 2, 3, 4});
   EXPECT_TRUE(lsf.try_read_uint4(u4, true));
   EXPECT_EQ(u4, 0x04030201u);

   Packet round;
   round.add_ieee8(-2.5, true);
   // The times are chosen to survive their coarser units: 7000000000 ns is exactly 7 seconds, so
   // add_sec loses nothing.
   round.add_usec(123450000);
   round.add_nsec(-1, true);
   round.add_sec(7000000000, true);
   round.add_int2(-3, true);
   double d = 0;
   EXPECT_TRUE(round.try_read_ieee8(d));
   EXPECT_EQ(d, -2.5);
   EXPECT_EQ(round.read_usec().ns_since_1990(), 123450000);
   EXPECT_EQ(round.read_nsec(true).ns_since_1990(), -1);
   EXPECT_EQ(round.read_sec(true).ns_since_1990(), 7000000000);
   EXPECT_EQ(round.read_int2(true), -3);
}

TEST(PacketTest, CountedReadsThatComeUpShort)
{
   struct Case
   {
      char const *what;
      Bytes bytes;
      std::function<bool(Packet &)> read; // true when it left its target unchanged
   };
   // The wide count 3 needs 6 bytes and finds 5. The huge counts guard the length arithmetic:
   // 0x80000000 characters of two bytes come to 0 in 32 bits, so a check on a 32-bit product would
   // let the read through.
   std::vector<Case> const cases = {
      {"wstr count 3, 5 bytes left", {0, 0, 0, 3, 0, 'a', 0, 'b', 0},
       [](Packet &p) { Qel::StrUni s(L"keep"); return !p.try_read_wstr(s) && s == Qel::StrUni(L"keep"); }},
      {"astr count 3, 2 left", {0, 0, 0, 3, 'a', 'b'},
       [](Packet &p) { Qel::StrAsc s("keep"); return !p.try_read_astr(s) && s == "keep"; }},
      {"std string", {0, 0, 0, 3, 'a', 'b'},
       [](Packet &p) { std::string s("keep"); return !p.try_read_astr(s) && s == "keep"; }},
      {"bin count huge", {0xFF, 0xFF, 0xFF, 0xFF, 1},
       [](Packet &p) { Qel::StrBin b("k", 1); return !p.try_read_bin(b) && b.length() == 1; }},
      {"wstr count huge", {0x80, 0, 0, 0, 1, 2},
       [](Packet &p) { std::wstring s(L"k"); return !p.try_read_wstr(s) && s == L"k"; }},
   };
   for(auto const &c: cases)
   {
      Packet p = over(c.bytes);
      EXPECT_TRUE(c.read(p)) << c.what;
      EXPECT_EQ(p.get_read_index(), 4u) << c.what << ": past the count";
   }
   // Here the count itself is incomplete, so the position stays at 0 instead of moving past it.
   Packet no_count = over({0, 0});
   Qel::StrAsc s("keep");
   EXPECT_FALSE(no_count.try_read_astr(s));
   EXPECT_EQ(no_count.get_read_index(), 0u);
}

TEST(PacketTest, CountedReadsThatFit)
{
   Packet p;
   p.add_astr("abc");
   p.add_wstr(L"\u00e9z");
   p.add_counted_bytes("\x00\x01", 2);
   p.add_counted_bytes("\x02", 1);
   Qel::StrAsc a;
   Qel::StrUni w;
   Qel::StrBin b;
   ASSERT_TRUE(p.try_read_astr(a));
   ASSERT_TRUE(p.try_read_wstr(w));
   ASSERT_TRUE(p.try_read_bin(b));
   // The second argument appends: b already holds 0 and 1 from the first read, and gains the 2.
   ASSERT_TRUE(p.try_read_bin(b, true));
   EXPECT_EQ(a, "abc");
   EXPECT_TRUE(w == Qel::StrUni(L"\u00e9z"));
   EXPECT_EQ(Bytes(b.begin(), b.end()), (Bytes{0, 1, 2}));
   EXPECT_EQ(p.remaining(), 0u);
   p.rewind();
   // The first string takes 4 count bytes and 3 characters, so 7 is exactly its end. The failed
   // skip after it must not move the position.
   EXPECT_TRUE(p.try_skip(7));
   EXPECT_FALSE(p.try_skip(100));
   EXPECT_EQ(p.get_read_index(), 7u);
}

TEST(PacketTest, StringsCopiesAndBorrowedBytes)
{
   Packet s = over({'h', 'e', 'l', 'l', 'o', 0, 'x', 0});
   char small[4];
   // The buffer takes three characters and a terminator, yet the whole string with its zero is
   // consumed, so the next read starts at "x".
   s.read_str(small, sizeof small);
   EXPECT_STREQ(small, "hel");
   EXPECT_EQ(s.get_read_index(), 6u);
   Qel::StrAsc text;
   s.read_str(text);
   EXPECT_EQ(text, "x");

   Bytes const raw = {1, 2, 3, 4, 5};
   EXPECT_THROW(Packet(raw.data(), 5, 8, true), Stream::WriteException);
   Packet borrowed(raw.data(), 5, 0, false);
   EXPECT_THROW(borrowed.add_byte(1), Stream::WriteException);
   EXPECT_THROW(borrowed.replace_byte(1, 0), Stream::WriteException);
   EXPECT_EQ(borrowed.read_byte(), 1);

   Packet source;
   source.add_byte(1);
   // The shallow packet shares the source's storage and sees the byte added later; the deep one
   // keeps the length it was copied with.
   Packet shallow(source, 0, false);
   Packet deep(source, 0, true);
   source.add_byte(2);
   EXPECT_EQ(shallow.length(), 2u);
   EXPECT_EQ(deep.length(), 1u);

   Packet patched;
   patched.add_uint4(0, true);
   patched.replace_uint4(0x0A0B0C0D, 0, true);
   EXPECT_EQ(bytes_of(patched), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
   // Four bytes from offset 1 would end at 5, past the length of 4. Replacing does not extend the
   // packet.
   EXPECT_THROW(patched.replace_uint4(1, 1, true), Stream::WriteException);

   Packet elements = over({1, 2, 3, 4});
   std::uint16_t two[2];
   EXPECT_THROW(elements.read_array(two, 2, 3, true), Stream::ReadException);
   EXPECT_EQ(elements.get_read_index(), 0u);
   elements.read_array(two, 2, 2, true);
   EXPECT_EQ(two[0], 0x0102);
   EXPECT_EQ(two[1], 0x0304);
}

TEST(PacketTest, FileBytes)
{
   std::FILE *file = std::tmpfile();
   ASSERT_NE(file, nullptr);
   std::string const content(1300, 'q');
   std::fwrite(content.data(), 1, content.size(), file);
   // The write leaves the file position at the end, so without this there would be nothing to
   // read. The 2000 below is an upper limit: the 1300 bytes present are added without an error.
   std::rewind(file);
   Packet p;
   p.add_file_bytes(file, 2000);
   EXPECT_EQ(p.length(), 1300u);
   std::fclose(file);
}

TEST(MessageTest, HeaderAndBody)
{
   Message m(7, 501);
   EXPECT_EQ(m.length(), 8u);
   // The type 501 is 0x01F5, hence the last two bytes 1 and 0xF5.
   EXPECT_EQ(bytes_of(m), (Bytes{0, 0, 0, 7, 0, 0, 1, 0xF5}));
   EXPECT_EQ(m.get_session_no(), 7u);
   EXPECT_EQ(m.get_message_type(), 501u);
   m.add_uint4(9, true);
   m.set_session_no(0x01020304);
   EXPECT_EQ(m.get_session_no(), 0x01020304u);
   EXPECT_EQ(m.read_uint4(true), 9u);
   Message copy(m);
   // Rewinding a message goes back to the end of its header and not to offset 0, which is why the
   // 9 is read again.
   copy.rewind();
   EXPECT_EQ(copy.read_uint4(true), 9u);

   Message heartbeat(0, 1);
   EXPECT_EQ(bytes_of(heartbeat), (Bytes{0, 0, 0, 0, 0, 0, 0, 1}));
   Bytes const four = {1, 2, 3, 4};
   EXPECT_THROW(Message(four.data(), 4, true), Stream::WriteException);
}

TEST(MessageTest, FromTheFrontOfAByteQueue)
{
   Qel::ByteQueue q;
   Bytes const wire = {0, 0, 0, 3, 0, 0, 0, 9, 0xAA, 0xBB, 0xCC};
   q.push(wire.data(), std::uint32_t(wire.size()));
   // Takes 10 of the 11 queued bytes: 8 of header and 2 of body. The 0xCC stays behind for the
   // next message.
   Message m(q, 10);
   EXPECT_EQ(q.size(), 1u);
   EXPECT_EQ(m.get_session_no(), 3u);
   EXPECT_EQ(m.get_message_type(), 9u);
   EXPECT_EQ(m.remaining(), 2u);
   EXPECT_EQ(m.read_uint2(true), 0xAABB);
   EXPECT_THROW(Message(q, 2), Stream::ReadException);
   EXPECT_EQ(q.size(), 1u) << "a short queue keeps its bytes";
}
