/*
 * Drives a connection's heartbeat by calling onOneShotFired directly instead of waiting for a
 * timer. The overridden send records the bytes it is given, and the tests compare heartbeat_id
 * before and after a firing to see whether a new timer was armed.
 */
#include "messaging/Connection.h"

#include "messaging/Message.h"

#include "testsupport/DispatchFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
   class TestConnection: public Qel::Messaging::Connection
   {
   public:
      void send(Qel::Messaging::Message &message) override
      {
         // The bytes are stored before the throw, so a failed attempt still counts;
         // FailingSendStillArmsTheNextHeartbeat relies on this to see 2 attempts.
         sent.emplace_back(message.get_storage(), message.get_storage() + message.length());
         if(fail)
            throw std::runtime_error("socket gone");
      }
      std::uint32_t current_heartbeat() const { return heartbeat_id; }

      std::vector<std::vector<unsigned char>> sent;
      bool fail = false;
   };
}

using ConnectionTest = testsupport::DispatchFixture;

TEST_F(ConnectionTest, HeartbeatIsSentAndRearmed)
{
   TestConnection c;
   EXPECT_EQ(c.get_remote_address(), "");
   auto const first = c.current_heartbeat();
   EXPECT_NE(first, 0u);
   c.onOneShotFired(first + 1000);
   EXPECT_TRUE(c.sent.empty()) << "another timer's id";
   c.onOneShotFired(first);
   ASSERT_EQ(c.sent.size(), 1u);
   EXPECT_EQ(c.sent[0], (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0, 1}));
   EXPECT_NE(c.current_heartbeat(), first);
   c.reset_heartbeat();
}

TEST_F(ConnectionTest, FailingSendStillArmsTheNextHeartbeat)
{
   TestConnection c;
   c.fail = true;
   auto const first = c.current_heartbeat();
   EXPECT_NO_THROW(c.onOneShotFired(first));
   EXPECT_NE(c.current_heartbeat(), first);
   c.onOneShotFired(c.current_heartbeat());
   EXPECT_EQ(c.sent.size(), 2u);
}

TEST_F(ConnectionTest, TheOtherConnectionKeepsItsHeartbeat)
{
   auto one = std::make_unique<TestConnection>();
   TestConnection two;
   one.reset();
   // Had destroying the first connection cancelled this one's heartbeat, the id would no longer
   // match and nothing would be sent.
   two.onOneShotFired(two.current_heartbeat());
   EXPECT_EQ(two.sent.size(), 1u);
   auto three = std::make_unique<TestConnection>();
   EXPECT_NE(three->current_heartbeat(), two.current_heartbeat());
}
