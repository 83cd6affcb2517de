/*
 * Pins the byte layout of a Message: three header bytes (0xF2, the message type, the transaction
 * number), then a body. Body reads advance a position that starts just behind the header, while
 * the header accessors leave that position alone, so the two can be mixed freely.
 */
#include "settings/components/Message.h"

#include <gtest/gtest.h>

using Qel::Prydon::Message;

TEST(Message, NewMessageHasTheHeaderOnly)
{
   Message m;
   ASSERT_EQ(3u, m.length());
   EXPECT_EQ(0xF2, m.get_storage()[0]);
   EXPECT_EQ(0, m.get_message_type());
   EXPECT_EQ(0, m.get_transaction_no());
   m.set_message_type(Message::type_control);
   m.set_transaction_no(9);
   EXPECT_EQ(19, m.get_message_type());
   EXPECT_EQ(9, m.get_transaction_no());
   EXPECT_EQ(0u, m.remaining());
}

TEST(Message, ReadsAGetSettingsReply)
{
   std::uint8_t const bytes[] = {
      0xF2, 0x8F, 0x00, 0x01, 0x00, 0x1E, 0x05, 0x02, 0x00, 0x00, 0x07, 0x40, 0x04, 0x00, 0x00, 0x01, 0x2C };
   Message m(bytes, sizeof bytes, false);
   EXPECT_EQ(Message::type_get_settings_ack, m.get_message_type());
   EXPECT_EQ(0, m.get_transaction_no());
   EXPECT_EQ(1, m.read_byte());
   // With true the high byte comes first, so 0x00 0x1E reads as 30.
   EXPECT_EQ(30, m.read_uint2(true));
   EXPECT_EQ(5, m.read_byte());
   EXPECT_EQ(2, m.read_byte());
   EXPECT_FALSE(m.read_bool());
   EXPECT_EQ(7, m.read_uint2(true));
   // The top two bits are flags and the low 14 bits a length: 0x4004 has the 0x4000 flag and gives
   // 4, the size of the value that follows.
   std::uint16_t const length_word = m.read_uint2(true);
   EXPECT_TRUE(length_word & 0x4000);
   EXPECT_FALSE(length_word & 0x8000);
   ASSERT_EQ(4, length_word & 0x3FFF);
   EXPECT_EQ(300u, m.read_uint4(true));
   EXPECT_EQ(0u, m.remaining());
   EXPECT_THROW(m.read_byte(), Stream::ReadException);
}

TEST(Message, LengthWordFlags)
{
   // 0x4005: five bytes of a read-only setting; 0x8005: the first five bytes
   // of a value continued in fragments.
   for(std::uint16_t word: { 0x4005, 0x8005 })
   {
      Message m;
      m.add_uint2(word, true);
      EXPECT_EQ(word, m.read_uint2(true));
      EXPECT_EQ(5, word & 0x3FFF);
   }
}

TEST(Message, FewerBytesThanTheHeaderAreRefused)
{
   std::uint8_t const bytes[] = { 0xF2, 0x8F };
   // Two bytes cannot hold the three-byte header, so the constructor itself throws.
   EXPECT_THROW(Message(bytes, sizeof bytes, true), Stream::WriteException);
}

TEST(Message, HeaderAccessorsDoNotMoveTheReadPosition)
{
   std::uint8_t const bytes[] = { 0xF2, 0x93, 0x04, 0x01 };
   Message m(bytes, sizeof bytes, true);
   m.set_transaction_no(5);
   EXPECT_EQ(1, m.read_byte());
   EXPECT_EQ(5, m.get_transaction_no());
   EXPECT_EQ(Message::type_control_ack, m.get_message_type());
}
