#include "messaging/SocketConnection.h"

#include "messaging/Router.h"

#include "platform/MessageLoop.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeConnection.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace testsupport;
using Qel::Messaging::Router;
using Qel::Win32::SocketConnection;

namespace
{
   // A connection around one end of a socket pair; the test plays the peer
   // at the other end.
   class ServerSideConnection: public DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         int ends[2];
         ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
         peer = ends[1];
         connection = new SocketConnection(ends[0]);
         router = std::make_unique<Router>(connection);
      }

      void TearDown() override
      {
         router.reset();
         if(peer >= 0)
            close(peer);
         DispatchFixture::TearDown();
      }

      void peer_writes(Bytes const &bytes)
      { ASSERT_EQ(write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

      Bytes peer_reads(std::size_t count)
      {
         Bytes rtn;
         while(rtn.size() < count)
         {
            pollfd watch{peer, POLLIN, 0};
            if(poll(&watch, 1, 2000) <= 0)
               break;
            unsigned char buffer[256];
            auto const got = read(peer, buffer, std::min(sizeof(buffer), count - rtn.size()));
            if(got <= 0)
               break;
            rtn.insert(rtn.end(), buffer, buffer + got);
         }
         return rtn;
      }

      int peer = -1;
      SocketConnection *connection = nullptr;
      std::unique_ptr<Router> router;
      std::vector<Heard> log;
   };
}

TEST_F(ServerSideConnection, FramesBothWaysAndTellsTheEnd)
{
   RecordingNode node(log);
   ASSERT_EQ(router->open_session(&node), 1u);
   EXPECT_TRUE(connection->is_connected());

   auto message = make_message(1, 600, {0x01020304});
   router->send(message);
   EXPECT_EQ(peer_reads(16), (Bytes{0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0x02, 0x58, 1, 2, 3, 4}));

   // two frames in one write, the second split across writes
   peer_writes({0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0, 8, 0, 0, 0, 1});
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 1; }, 2000ms));
   peer_writes({0, 0, 0, 8});
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 2; }, 2000ms));
   EXPECT_EQ(log, (std::vector<Heard>{{1, "message", 7, "9"}, {1, "message", 8, ""}}));

   close(peer);
   peer = -1;
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 3; }, 2000ms));
   EXPECT_EQ(log.back(), (Heard{1, "closed", 4, "remote disconnect"}));
   EXPECT_FALSE(connection->is_connected());
}

TEST_F(ServerSideConnection, ABadLengthLosesTheSessionsAndIsReadNoFurther)
{
   RecordingNode node(log);
   ASSERT_EQ(router->open_session(&node), 1u);
   ASSERT_EQ(router->open_session(&node), 2u);
   peer_writes({0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 7});
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 2; }, 2000ms));
   EXPECT_EQ(log, (std::vector<Heard>{{1, "closed", 4, "remote disconnect"}, {2, "closed", 4, "remote disconnect"}}));
   platform::pump_until([] { return false; }, 30ms);
   EXPECT_EQ(log.size(), 2u) << "the bytes behind the bad length are not taken as frames";
}
