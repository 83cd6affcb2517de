/*
 * Feeds hand-made bytes to a FrameReader through a ByteQueue and checks the messages that parse
 * hands to a callback. A frame is a four-byte big-endian length, then that many bytes of session
 * number, type and body, so the length counts the eight header bytes but not itself. Reader and
 * queue both hold state between calls, so one pair has to serve a whole stream.
 */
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

   // Makes a single parse call, so the result is what this piece completed, possibly nothing. The
   // fields are copied inside the callback, and nothing relies on the message afterwards.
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
   // 26 bytes: length 8, session 1, type 5, then length 10, session 2, type 6 and two body bytes.
   // In pieces of 5, the third piece ends the first frame and brings three bytes of the next
   // length, so a length gets split too.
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
      // Of the eight bytes pushed, four remain: the length leaves the queue before it is judged,
      // and what follows it is not touched.
      EXPECT_EQ(queue.size(), 4u) << "the length was taken";
   }

   FrameReader reader;
   Qel::ByteQueue queue;
   // A length of 20 is valid and gets consumed, but two of the twenty bytes are there. No message
   // comes, and the reader stays in the middle of the frame until reset.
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

// A flood of bare headers (heartbeats) is handed out a slice at a time: the
// caller gets its loop back, and the rest comes in order on the next calls.
TEST(FrameReader, AFloodIsHandedOutInSlices)
{
   constexpr std::uint32_t count = 3 * FrameReader::max_frames_per_parse + 5;
   Bytes flood;
   // Frame i carries i as its session number, so a lost, repeated or swapped frame shows in the
   // checks below.
   for(std::uint32_t i = 0; i < count; ++i)
      flood.insert(flood.end(), {0, 0, 0, 8, static_cast<unsigned char>(i >> 24), static_cast<unsigned char>(i >> 16),
                                   static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i), 0, 0, 0, 1});
   FrameReader reader;
   Qel::ByteQueue queue;
   queue.push(flood.data(), static_cast<std::uint32_t>(flood.size()));
   std::vector<std::uint32_t> sessions;
   auto const take = [&](Qel::Messaging::Message &message) { sessions.push_back(message.get_session_no()); };

   std::vector<std::size_t> slices;
   bool more = true;
   // Four calls are expected; the bound of 10 ends the loop should parse keep returning true.
   while(more && slices.size() < 10)
   {
      std::size_t const before = sessions.size();
      more = reader.parse(queue, take);
      slices.push_back(sessions.size() - before);
   }
   EXPECT_EQ(slices, (std::vector<std::size_t>{FrameReader::max_frames_per_parse, FrameReader::max_frames_per_parse,
                        FrameReader::max_frames_per_parse, 5}));
   ASSERT_EQ(sessions.size(), count);
   for(std::uint32_t i = 0; i < count; ++i)
      ASSERT_EQ(sessions[i], i);

   // a smaller budget of the caller's own; a partial frame left is no work
   queue.push(flood.data(), 12 * 3 + 2);
   sessions.clear();
   // The 38 bytes are three frames of 12 and two bytes of a fourth. A budget of 2 gives sessions 0
   // and 1 with true, then session 2 with false.
   EXPECT_TRUE(reader.parse(queue, take, 2));
   EXPECT_FALSE(reader.parse(queue, take, 2));
   EXPECT_EQ(sessions, (std::vector<std::uint32_t>{0, 1, 2}));
   EXPECT_EQ(queue.size(), 2u);
}
