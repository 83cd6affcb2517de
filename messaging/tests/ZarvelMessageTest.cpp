/*
 * Checks the message classes from their defaults and header bytes through their text form, timeout
 * classes and shared views. A plain Message starts without bytes, while the ZvCtrl and BMP5 kinds
 * begin with a type and a transaction number. A view built on a received message shares its bytes
 * but keeps its own read position and age.
 */
#include "messaging/zarvel/Bmp5Message.h"
#include "messaging/zarvel/Message.h"
#include "messaging/zarvel/ZvCtrlMessage.h"

#include "core/OStrAscStream.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using Qel::Zarvel::Bmp5Message;
using Qel::Zarvel::Message;
using Qel::Zarvel::ZvCtrlMessage;

namespace
{
   struct HandClock: platform::ClockSource
   {
      // Starting 256 ticks before the 32-bit limit lets a test step over the wrap with a small
      // advance.
      std::uint32_t now = 0xFFFFFF00u; // near the wrap
      std::uint32_t tick() const noexcept override { return now; }
      timespec wall() const noexcept override { return timespec{0, 0}; }
   };

   std::string describe(Message const &m, bool *result = nullptr)
   {
      std::ostringstream out;
      bool const r = m.describe(out);
      if(result)
         *result = r;
      // If describe left the stream in hexadecimal after writing the type, this would print "a".
      // The expected texts therefore end in "10".
      out << 10; // the stream is left in decimal
      return out.str();
   }
}

TEST(ZarvelMessage, NewMessagesHoldTheirDefaultsAndHeaderBytes)
{
   Message plain;
   EXPECT_EQ(plain.length(), 0u);
   EXPECT_EQ(plain.get_expect_more(), 2u);
   EXPECT_EQ(plain.get_protocol(), 0u);
   EXPECT_EQ(plain.get_priority(), 0u);
   EXPECT_EQ(plain.get_port(), nullptr);
   EXPECT_FALSE(plain.get_port_bound() || plain.get_link_must_be_up() || plain.get_encrypted());
   // Without its two header bytes a message has no place for a type, so reading and writing it
   // both throw.
   EXPECT_THROW(plain.get_message_type(), Stream::ReadException);
   EXPECT_THROW(plain.set_message_type(1), Stream::WriteException);

   ZvCtrlMessage ctrl;
   EXPECT_EQ(ctrl.length(), 2u);
   EXPECT_EQ(ctrl.get_message_type(), 0);
   EXPECT_EQ(ctrl.get_transaction_no(), 0);
   ctrl.set_message_type(9);
   ctrl.set_transaction_number(5);
   ctrl.add_byte(0x77);
   EXPECT_EQ(ctrl.get_message_type(), 9);
   EXPECT_EQ(ctrl.get_transaction_no(), 5);
   EXPECT_EQ(ctrl.read_byte(), 0x77) << "reading starts after the two header bytes";

   Bmp5Message bmp(0x89);
   EXPECT_EQ(bmp.get_protocol(), 1u);
   bmp.set_transaction_no(200);
   EXPECT_EQ(bmp.get_message_type(), 0x89);
   EXPECT_EQ(bmp.get_transaction_no(), 200);
   // Read high byte first this is 0x31E240. The low 20 bits, 0x1E240, are 123456, and the leading
   // 3 moves the point three places, giving 123.456.
   unsigned char const fs3[] = {0x31, 0xE2, 0x40};
   bmp.add_bytes(fs3, 3);
   EXPECT_FLOAT_EQ(bmp.read_fs3(), 123.456f);
}

TEST(ZarvelMessage, DescribeWritesTheFieldsOfEachProtocol)
{
   ZvCtrlMessage hello;
   hello.set_message_type(9);
   hello.set_transaction_number(5);
   hello.set_source(1);
   hello.set_destination(2);
   EXPECT_EQ(describe(hello), "src: 1\",\"dest: 2\",\"proto: ZvCtrl\",\"type: 0x09\",\"tran: 5" "10");

   Message empty(0);
   EXPECT_EQ(describe(empty), "src: 0\",\"dest: 0\",\"proto: ZvCtrl\",\"empty" "10");

   Message odd(2);
   odd.set_protocol(7);
   // For protocols 7 and 2 the text stops after the protocol's name; no type or transaction number
   // is written.
   EXPECT_EQ(describe(odd), "src: 0\",\"dest: 0\",\"proto: encrypted" "10");
   odd.set_protocol(2);
   EXPECT_EQ(describe(odd), "src: 0\",\"dest: 0\",\"proto: datagram" "10");

   Bmp5Message bmp(0xA1);
   bmp.set_transaction_no(255);
   bool flagged = false;
   EXPECT_EQ(describe(bmp, &flagged), "src: 0\",\"dest: 0\",\"proto: BMP5\",\"type: 0xa1\",\"tran: 255" "10");
   EXPECT_TRUE(flagged);
   ZvCtrlMessage a1;
   a1.set_message_type(0xA1);
   // The type is the same 0xA1 as above, so the protocol decides the result as well.
   describe(a1, &flagged);
   EXPECT_FALSE(flagged) << "only a BMP5 message answers true";

   Qel::OStrAscStream text;
   hello.describe(text);
   EXPECT_EQ(text.str(), "src: 1\",\"dest: 2\",\"proto: ZvCtrl\",\"type: 0x09\",\"tran: 5");
}

TEST(ZarvelMessage, ResponseTimeClassesBothWays)
{
   // The class numbers are the positions in this table. A timeout gets the first class whose time
   // is not shorter: 200 gives class 0, 201 gives class 1.
   std::uint32_t const times[] = {200, 1000, 5000, 10000, 20000, 60000, 300000, 1800000};
   for(std::uint8_t c = 0; c < 8; ++c)
   {
      EXPECT_EQ(Message::timeout_for_class(c), times[c]);
      EXPECT_EQ(Message::class_for_timeout(times[c]), c) << "bounds are inclusive";
      if(c < 7)
      {
         EXPECT_EQ(Message::class_for_timeout(times[c] + 1), c + 1);
      }
   }
   // A class number past the table gets the longest time, and likewise a timeout above 1800000
   // gets class 7.
   EXPECT_EQ(Message::timeout_for_class(200), 1800000u);
   EXPECT_EQ(Message::class_for_timeout(0), 0);
   EXPECT_EQ(Message::class_for_timeout(0xFFFFFFFF), 7);
}

TEST(ZarvelMessage, ViewsShareBytesTakeFieldsAndStartANewAge)
{
   HandClock clock;
   // The hand clock has to be in place before the first message is built, since a message's age
   // counts from its creation.
   platform::ScopedClock scope(clock);
   unsigned char const wire[] = {0x85, 3, 0, 0, 0, 1, 0xAA};
   Message received(wire, sizeof wire, 0, true);
   received.set_source(7);
   received.set_destination(8);
   received.set_physical_source(6);
   received.set_physical_destination(9);
   received.set_hop_count(4);
   received.set_priority(2);
   received.set_expect_more(1);
   received.set_port_bound(true);
   received.set_link_must_be_up(true);
   received.set_response_time(5000);
   received.set_encrypted(true);
   EXPECT_EQ(received.get_read_index(), 0u);
   // The tick goes from 0xFFFFFF00 to 0x2C. Unsigned subtraction across the wrap still gives 300.
   clock.now += 300; // across the wrap
   EXPECT_EQ(received.get_age(), 300u);

   ZvCtrlMessage view(received);
   EXPECT_EQ(view.get_read_index(), 2u) << "reading starts behind the header";
   EXPECT_EQ(view.get_age(), 0u);
   EXPECT_EQ(view.get_transaction_no(), 3);
   EXPECT_EQ(view.get_source(), 7);
   EXPECT_EQ(view.get_destination(), 8);
   EXPECT_EQ(view.get_physical_source(), 6);
   EXPECT_EQ(view.get_physical_destination(), 9);
   EXPECT_EQ(view.get_hop_count(), 4);
   EXPECT_EQ(view.get_priority(), 2u);
   EXPECT_EQ(view.get_expect_more(), 1u);
   EXPECT_TRUE(view.get_encrypted());
   // The port binding, the link requirement and the response time are not taken over by a view,
   // unlike the addresses, hop count, priority and encryption checked above.
   EXPECT_FALSE(view.get_port_bound());
   EXPECT_FALSE(view.get_link_must_be_up());
   EXPECT_EQ(view.get_response_time(), 0u);
   view.set_message_type(0x86);
   EXPECT_EQ(received.get_message_type(), 0x86) << "the bytes are shared";

   // Moves the position from 2 to 4, so that the next view has a position beyond the header to
   // keep.
   view.read_uint2(true);
   ZvCtrlMessage further(view);
   EXPECT_EQ(further.get_read_index(), 4u) << "a position beyond the header is kept";

   Message copy(0);
   // This call does carry over the three fields that a view leaves behind. It brings no bytes, and
   // the age stays the copy's own.
   copy.copy_header_fields(received);
   EXPECT_TRUE(copy.get_port_bound());
   EXPECT_TRUE(copy.get_link_must_be_up());
   EXPECT_EQ(copy.get_response_time(), 5000u);
   EXPECT_EQ(copy.get_age(), 0u);
   EXPECT_EQ(copy.length(), 0u);
}
