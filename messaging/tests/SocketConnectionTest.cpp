/*
 * Runs SocketConnection beneath a Router on real sockets, checking how it cuts bytes into frames
 * and how much it reads at a time. The socket tests write raw bytes at the far end, then pump the
 * message loop, which lets the connection read, hand frames to the router and reach the recording
 * node or a counting router. Nothing is read until the loop is pumped, so a test can pile up input
 * first. The flood tests add a second descriptor to the same loop and note how many frames had
 * passed when it was served.
 */
#include "messaging/SocketConnection.h"

#include "messaging/Router.h"

#include "platform/MessageLoop.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeConnection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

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
         // A failure here leaves SetUp with peer still at -1, which TearDown takes as nothing to
         // close.
         ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
         peer = ends[1];
         // Kept as a plain pointer only for asking about its state; it is handed to the router,
         // and the fixture never deletes it. It must not be used after the router is reset.
         connection = new SocketConnection(ends[0]);
         router = std::make_unique<Router>(connection);
      }

      void TearDown() override
      {
         // The router goes first, so that closing the peer end is not heard as a disconnect during
         // the wind-down.
         router.reset();
         if(peer >= 0)
            close(peer);
         DispatchFixture::TearDown();
      }

      void peer_writes(Bytes const &bytes)
      { ASSERT_EQ(write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

      // Collects up to count bytes however they are split. It gives up after 2 seconds without
      // data, at the end of the stream or on an error, and then returns fewer bytes, so the
      // comparison fails instead of the test hanging.
      Bytes peer_reads(std::size_t count)
      {
         Bytes rtn;
         while(rtn.size() < count)
         {
            pollfd watch{peer, POLLIN, 0};
            if(poll(&watch, 1, 2000) <= 0)
               break;
            unsigned char buffer[256];
            // Never asks for more than is still wanted, so bytes beyond count stay in the socket
            // for a later call.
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
   // The length word counts what follows it: 4 for the session, 4 for the type and 4 for the body
   // make 12, and 16 bytes in all. Type 600 is 02 58, high byte first.
   EXPECT_EQ(peer_reads(16), (Bytes{0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0x02, 0x58, 1, 2, 3, 4}));

   // two frames in one write, the second split across writes
   peer_writes({0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0, 8, 0, 0, 0, 1});
   // Only the first frame is complete. The second has its length 8 and its session but no type, so
   // those 8 bytes must be kept until the next write.
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 1; }, 2000ms));
   peer_writes({0, 0, 0, 8});
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 2; }, 2000ms));
   EXPECT_EQ(log, (std::vector<Heard>{{1, "message", 7, "9"}, {1, "message", 8, ""}}));

   close(peer);
   // Marks the descriptor as closed, so that TearDown does not close the number a second time.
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
   // A length of 5 cannot hold the 8 bytes of session and type. The bytes behind that frame's
   // session would read as a whole frame, length 8, session 1, type 7, if reading went on.
   peer_writes({0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 7});
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 2; }, 2000ms));
   EXPECT_EQ(log, (std::vector<Heard>{{1, "closed", 4, "remote disconnect"}, {2, "closed", 4, "remote disconnect"}}));
   // The condition is never true, so this just runs the loop for 30 ms and gives a wrongly taken
   // frame time to show up in the log.
   platform::pump_until([] { return false; }, 30ms);
   EXPECT_EQ(log.size(), 2u) << "the bytes behind the bad length are not taken as frames";
}

TEST_F(ServerSideConnection, ABadLengthStopsTheReadingAtOnce)
{
   RecordingNode node(log);
   ASSERT_EQ(router->open_session(&node), 1u);
   // a frame, a bad length and far more than one read block behind it, all
   // waiting before the connection reads anything
   Bytes bytes{0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 2};
   bytes.resize(bytes.size() + 64 * 1024, 0x55);
   peer_writes(bytes);
   ASSERT_TRUE(platform::pump_until([&] { return log.size() == 2; }, 2000ms));
   EXPECT_EQ(log, (std::vector<Heard>{{1, "message", 7, ""}, {1, "closed", 4, "remote disconnect"}}));

   int unread = 0;
   // FIONREAD gives the bytes still waiting in the kernel, so the difference from what was written
   // is what the connection took: at most one read block.
   ASSERT_EQ(ioctl(connection->get_socket(), FIONREAD, &unread), 0);
   EXPECT_GE(unread, static_cast<int>(bytes.size() - SocketConnection::read_block));
   EXPECT_LE(connection->pending_input(), SocketConnection::read_block);
   // The socket may still be watched for other events, but not for reading while unread bytes wait
   // in it.
   for(auto const &[fd, events]: platform::MessageLoop::current()->watched())
      EXPECT_FALSE(fd == connection->get_socket() && (events & platform::fd_read)) << "the socket is read no more";
}

namespace
{
   // Takes the frames straight from the connection, in the socket's
   // notification, and notes how much the connection held at each.
   class FrameCountingRouter: public Router
   {
   public:
      explicit FrameCountingRouter(SocketConnection *connection):
         Router(connection), socket_connection(connection)
      { }

      // Replaces the router's own delivery, so frames do not reach the sessions and the node's log
      // can only fill through a closing. The count so far is also the number expected next,
      // beginning at 0, so a lost, repeated or swapped frame sets the flag.
      void on_connection_message(Qel::Messaging::Message &message) override
      {
         std::uint32_t sequence = 0;
         if(message.get_message_type() != 700 || !message.try_read_uint4(sequence) || sequence != frames)
            out_of_order = true;
         ++frames;
         most_buffered = std::max(most_buffered, socket_connection->pending_input());
         // Called after the count has gone up, so the hook sees 1 at the first frame.
         if(on_frame)
            on_frame();
      }

      SocketConnection *const socket_connection;
      std::uint32_t frames = 0;
      std::uint32_t most_buffered = 0;
      bool out_of_order = false;
      std::function<void()> on_frame;
   };

   // An eventfd of the loop made ready by the router's first frame, noting
   // how many frames had come when the loop served it.
   class OtherDescriptor
   {
   public:
      explicit OtherDescriptor(FrameCountingRouter &router_):
         router(router_),
         fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
         loop(platform::MessageLoop::current())
      {
         EXPECT_GE(fd, 0);
         // Serves once: it empties the eventfd, notes the count of that moment and stops watching.
         // The count stays 0 if the loop never gets here.
         loop->watch_fd(fd, platform::fd_read, [this](int, unsigned) {
            std::uint64_t value;
            [[maybe_unused]] auto const rcd = read(fd, &value, sizeof(value));
            frames_when_served = router.frames;
            loop->unwatch_fd(fd);
         });
         router.on_frame = [this] {
            if(router.frames == 1)
            {
               std::uint64_t const one = 1;
               [[maybe_unused]] auto const rcd = write(fd, &one, sizeof(one));
            }
         };
      }
      ~OtherDescriptor()
      {
         // The hook points to this object, so it is removed before the object goes. The router
         // must still exist then, which is why the tests declare the router first.
         router.on_frame = nullptr;
         loop->unwatch_fd(fd);
         close(fd);
      }

      std::uint32_t frames_when_served = 0;

   private:
      FrameCountingRouter &router;
      int const fd;
      std::shared_ptr<platform::MessageLoop> const loop;
   };

   using ClientConnection = DispatchFixture;
}

TEST_F(ClientConnection, AFloodingPeerHoldsNeitherTheLoopNorMoreThanAFrameAndAMebibyte)
{
   int const listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
   ASSERT_GE(listener, 0);
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   socklen_t length = sizeof(address);
   ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
   ASSERT_EQ(listen(listener, 1), 0);
   // No port was chosen, so bind let the system pick a free one; this reads it back for the
   // connection below.
   ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);

   // 64 MiB of 64 KiB frames, numbered, written as fast as the socket takes them
   constexpr std::uint32_t frame_size = 64 * 1024;
   constexpr std::uint32_t frame_count = 1024;
   // Set in the writer thread and read by the pumping condition in the test's thread, hence
   // atomic.
   std::atomic<bool> writer_failed{false};
   std::thread writer([&] {
      int const peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if(peer < 0)
      {
         writer_failed = true;
         return;
      }
      Bytes batch;
      for(std::uint32_t i = 0; i < frame_count; ++i)
      {
         Bytes frame(frame_size, static_cast<unsigned char>(i));
         // The length leaves out its own 4 bytes, 65536 - 4 = 65532. The loop below stores each
         // word high byte first, so 700 becomes 00 00 02 BC.
         std::uint32_t const words[] = {frame_size - 4, 1, 700, i};
         for(std::size_t w = 0; w < 4; ++w)
            for(std::size_t b = 0; b < 4; ++b)
               frame[w * 4 + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
         batch.insert(batch.end(), frame.begin(), frame.end());
         // Sends in batches of 1 MiB, that is 16 frames; the second condition sends whatever is
         // left with the last frame.
         if(batch.size() >= (1u << 20) || i + 1 == frame_count)
         {
            std::size_t done = 0;
            while(done < batch.size())
            {
               // One send may take only part of the batch, so the loop goes on from done.
               // MSG_NOSIGNAL turns a closed connection into an error return, where SIGPIPE would
               // end the whole test program.
               ssize_t const put = send(peer, batch.data() + done, batch.size() - done, MSG_NOSIGNAL);
               if(put <= 0)
               {
                  writer_failed = true;
                  close(peer);
                  return;
               }
               done += static_cast<std::size_t>(put);
            }
            batch.clear();
         }
      }
      // holds the connection until the client has read everything
      char byte;
      [[maybe_unused]] auto const rcd = recv(peer, &byte, 1, 0);
      close(peer);
   });

   auto *connection = new SocketConnection("127.0.0.1", ntohs(address.sin_port));
   auto router = std::make_unique<FrameCountingRouter>(connection);
   std::vector<Heard> log;
   RecordingNode node(log);

   // Another descriptor of the loop, made ready by the first frame: it must
   // be served within the first notification's budget, not after the flood.
   OtherDescriptor other(*router);

   ASSERT_EQ(router->open_session(&node), 1u);
   bool const all = platform::pump_until(
      [&] { return router->frames == frame_count || !log.empty() || writer_failed; }, 120000ms);
   // Wakes the writer, whether it waits in its last recv or in a send, so that the join cannot
   // hang after a timeout. The join comes before the checks below, because leaving the test with a
   // joinable thread would terminate the program.
   shutdown(connection->get_socket(), SHUT_RDWR);
   writer.join();
   close(listener);

   ASSERT_TRUE(all) << router->frames << " frames";
   // The pump also stops on a closing or a writer failure, so these checks tell a full run from an
   // early end.
   EXPECT_TRUE(log.empty());
   EXPECT_FALSE(writer_failed);
   EXPECT_FALSE(router->out_of_order);
   EXPECT_LE(router->most_buffered, frame_size + SocketConnection::max_read_per_note);
   EXPECT_LE(router->most_buffered, frame_size + SocketConnection::read_block) << "what one block adds to a partial frame";
   // served at the loop's first turn after the first frame's notification
   EXPECT_GT(other.frames_when_served, 0u);
   // A notification can pass its byte budget by the block that reached it. The division drops part
   // frames, and the two ones make room for the first frame and a cut one.
   EXPECT_LE(other.frames_when_served, 1 + (SocketConnection::max_read_per_note + SocketConnection::read_block) / frame_size + 1);
}

// Small frames waiting in the socket in their thousands: one notification
// takes a bounded number of them, so another descriptor of the loop (as the
// pipe of an ending signal) is served before the rest.
TEST_F(ClientConnection, AFloodOfSmallFramesGivesTheLoopBackAfterABoundedNumber)
{
   int ends[2];
   ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
   int const peer = ends[1];
   // The whole flood is sent before this same thread reads any of it, so the send buffer is
   // enlarged to hold it. MSG_DONTWAIT below makes a buffer that is still too small fail the test
   // instead of blocking it.
   int const room = 1 << 20;
   setsockopt(peer, SOL_SOCKET, SO_SNDBUF, &room, sizeof(room));
   auto *connection = new SocketConnection(ends[0]);
   auto router = std::make_unique<FrameCountingRouter>(connection);
   std::vector<Heard> log;
   RecordingNode node(log);

   // Three times what one notification may take, so the first cannot use up the flood and the
   // other descriptor has to be served in between.
   constexpr std::uint32_t frame_count = 3 * SocketConnection::max_frames_per_note;
   Bytes flood;
   for(std::uint32_t i = 0; i < frame_count; ++i)
   {
      // Each frame is 16 bytes, the length word and the 12 it counts. The last check divides the
      // read block by this 16.
      std::uint32_t const words[] = {12, 1, 700, i};
      for(std::uint32_t const word: words)
         for(int shift = 24; shift >= 0; shift -= 8)
            flood.push_back(static_cast<unsigned char>(word >> shift));
   }
   // all of it waits before the connection reads anything
   ASSERT_EQ(send(peer, flood.data(), flood.size(), MSG_DONTWAIT | MSG_NOSIGNAL), static_cast<ssize_t>(flood.size()));

   OtherDescriptor other(*router);

   ASSERT_EQ(router->open_session(&node), 1u);
   bool const all = platform::pump_until([&] { return router->frames == frame_count || !log.empty(); }, 60000ms);
   close(peer);
   ASSERT_TRUE(all) << router->frames << " frames";
   EXPECT_TRUE(log.empty());
   EXPECT_FALSE(router->out_of_order);
   EXPECT_GT(other.frames_when_served, 0u);
   // the frames of the block that reached the budget come with it
   EXPECT_LE(other.frames_when_served, SocketConnection::max_frames_per_note + SocketConnection::read_block / 16);
}
