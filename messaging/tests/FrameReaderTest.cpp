#include "messaging/FrameReader.h"

#include "messaging/Message.h"

#include "core/ByteQueue.h"
#include "core/MsgExcept.h"

#include <gtest/gtest.h>

#include <vector>

using Qel::Messaging::FrameReader;
using Bytes = std::vector<unsigned char>;

namespace
{
   struct Taken
   {
      std::uint32_t session;
      std::uint32_t type;
      std::uint32_t body_length;
   };

   std::vector<Taken> feed(FrameReader &reader, Qel::ByteQueue &queue, Bytes const &bytes)
   {
      std::vector<Taken> taken;
      queue.push(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      reader.parse(queue, [&](Qel::Messaging::Message &message) {
         taken.push_back({message.get_session_no(), message.get_message_type(), message.remaining()});
      });
      return taken;
   }
}

TEST(FrameReader, FramesComeOutWholeAndInOrder)
{
   Bytes const stream{0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 6, 0xAA, 0xBB};
   for(std::size_t chunk: {std::size_t(1), std::size_t(5), stream.size()})
   {
      FrameReader reader;
      Qel::ByteQueue queue;
      std::vector<Taken> all;
      for(std::size_t i = 0; i < stream.size(); i += chunk)
      {
         auto const end = std::min(stream.size(), i + chunk);
         auto const taken = feed(reader, queue, Bytes(stream.begin() + i, stream.begin() + end));
         all.insert(all.end(), taken.begin(), taken.end());
      }
      ASSERT_EQ(all.size(), 2u) << chunk;
      EXPECT_EQ(all[0].session, 1u);
      EXPECT_EQ(all[0].type, 5u);
      EXPECT_EQ(all[0].body_length, 0u);
      EXPECT_EQ(all[1].type, 6u);
      EXPECT_EQ(all[1].body_length, 2u);
      EXPECT_TRUE(queue.empty());
      EXPECT_TRUE(reader.is_reading_length());
   }
}

TEST(FrameReader, BadLengthsAreRefused)
{
   struct Case
   {
      std::uint32_t length;
      char const *text;
   };
   for(auto const &c: {Case{0, "Invalid message length value received"}, Case{3, "Invalid message length value received"},
                       Case{4, "Invalid message length value received"}, Case{7, "Invalid message length value received"},
                       Case{(16u << 20) + 1, "Not enough memory to buffer the message"},
                       Case{0xFFFFFFFF, "Not enough memory to buffer the message"}})
   {
      FrameReader reader;
      Qel::ByteQueue queue;
      Bytes const bytes{
         static_cast<unsigned char>(c.length >> 24), static_cast<unsigned char>(c.length >> 16),
         static_cast<unsigned char>(c.length >> 8), static_cast<unsigned char>(c.length), 0, 0, 0, 1};
      try
      {
         feed(reader, queue, bytes);
         ADD_FAILURE() << c.length;
      }
      catch(Qel::MsgExcept &e)
      {
         EXPECT_STREQ(e.what(), c.text) << c.length;
      }
      EXPECT_EQ(queue.size(), 4u) << "the length was taken";
   }

   FrameReader reader;
   Qel::ByteQueue queue;
   EXPECT_TRUE(feed(reader, queue, Bytes{0, 0, 0, 20, 0, 0}).empty());
   EXPECT_FALSE(reader.is_reading_length());
   EXPECT_EQ(reader.get_frame_length(), 20u);
   reader.reset();
   EXPECT_TRUE(reader.is_reading_length());
}

// The limits themselves are frames: the shortest (a bare header) and the
// longest the reader takes both come out whole.
TEST(FrameReader, FramesAtTheLimitsAreTaken)
{
   for(std::uint32_t const length: {8u, FrameReader::max_frame_length})
   {
      FrameReader reader;
      Qel::ByteQueue queue;
      Bytes bytes(4 + length, 0);
      bytes[0] = static_cast<unsigned char>(length >> 24);
      bytes[1] = static_cast<unsigned char>(length >> 16);
      bytes[2] = static_cast<unsigned char>(length >> 8);
      bytes[3] = static_cast<unsigned char>(length);
      bytes[4 + 7] = 3;  // type 3, session 0
      auto const taken = feed(reader, queue, bytes);
      ASSERT_EQ(taken.size(), 1u) << length;
      EXPECT_EQ(taken[0].type, 3u);
      EXPECT_EQ(taken[0].body_length, length - 8) << length;
      EXPECT_TRUE(queue.empty());
   }
}
