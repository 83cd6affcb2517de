// The TCP transport against a peer of the test's own on loopback: the
// socket thread's framing, connecting, heartbeat and watchdog on the hand-set
// tick count, and the ends of a connection.
#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TClientSocketThread.h"
#include "plotwell/runtime/TQelFrameReader.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelSession.h"
#include "plotwell/runtime/TSockConnection.h"
#include "plotwell/runtime/TTraceListener.h"

#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/SlicedPump.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   using Bytes = std::vector<std::uint8_t>;

   void PutU4(Bytes &bytes, std::uint32_t value)
   {
      for(int shift = 24; shift >= 0; shift -= 8)
         bytes.push_back(static_cast<std::uint8_t>(value >> shift));
   }

   // Puts four bytes together, highest first, and needs four readable bytes at p. Widening before
   // the shift matters: a byte of 0x80 or more moved up 24 bits would not fit a signed int.
   std::uint32_t GetU4(std::uint8_t const *p)
   {
      return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
   }

   // The length field counts the session number, the type and the body, but not itself. A body of
   // three bytes gives a length of 11 and a frame of 15 bytes in all.
   Bytes Frame(std::uint32_t session, std::uint32_t type, Bytes const &body = {})
   {
      Bytes frame;
      PutU4(frame, static_cast<std::uint32_t>(body.size() + 8));
      PutU4(frame, session);
      PutU4(frame, type);
      frame.insert(frame.end(), body.begin(), body.end());
      return frame;
   }

   struct PeerFrame
   {
      std::uint32_t session;
      std::uint32_t type;
      Bytes body;
   };

   // The other end: a loopback listener that takes one connection and
   // reads frames without ever blocking, so the test thread can pump.
   class Peer
   {
   public:
      // Binds to port 0 on loopback, so the system picks a free port and getsockname reads back
      // which one. Tests running side by side then don't compete for a fixed number.
      Peer()
      {
         listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
         sockaddr_in address{};
         address.sin_family = AF_INET;
         address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
         socklen_t size = sizeof address;
         EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
         // Once listening, the system completes a connection by itself, so the socket thread can
         // connect before the test gets round to accepting.
         EXPECT_EQ(::listen(listener, 4), 0);
         ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size);
         port = ntohs(address.sin_port);
      }
      ~Peer()
      {
         Close();
         ::close(listener);
      }

      // Polls with a timeout of 0, so it returns at once whether or not somebody is waiting. It
      // takes a connection only when none is held; after Close, the next call can take a new one,
      // which the tests with several rounds rely on.
      bool Accepted()
      {
         if(connection < 0)
         {
            pollfd p{listener, POLLIN, 0};
            if(::poll(&p, 1, 0) > 0)
            {
               sockaddr_storage from{};
               socklen_t size = sizeof from;
               // The nonblocking flag on the accepted socket is what lets Read stop when no more
               // bytes are there. A failed accept leaves -1, and a later call tries again.
               connection = ::accept4(listener, reinterpret_cast<sockaddr *>(&from), &size, SOCK_NONBLOCK);
               family = from.ss_family;
            }
         }
         return connection >= 0;
      }

      // Takes what has come; true when the peer closed.
      bool Read()
      {
         if(!Accepted())
            return false;
         std::uint8_t buffer[4096];
         for(;;)
         {
            ssize_t const got = ::recv(connection, buffer, sizeof buffer, 0);
            // Zero bytes mean the other end closed in order. A negative result, most often that
            // nothing has come yet, ends the reading for now and returns false.
            if(got == 0)
               return true;
            if(got < 0)
               return false;
            pending.insert(pending.end(), buffer, buffer + got);
            // A frame is complete when its length plus the four bytes of the length field are
            // there: for a length of 11, 15 bytes. An incomplete frame stays in pending for a
            // later call, and several complete ones are taken in one go.
            while(pending.size() >= 4 && pending.size() >= 4 + GetU4(pending.data()))
            {
               std::uint32_t const length = GetU4(pending.data());
               // The header fills bytes 0 to 11 and the body runs from 12 to the frame's end at 4
               // plus the length, so 11 gives three bytes. This needs a length of at least 8.
               frames.push_back(PeerFrame{GetU4(pending.data() + 4), GetU4(pending.data() + 8),
                  Bytes(pending.begin() + 12, pending.begin() + 4 + length)});
               pending.erase(pending.begin(), pending.begin() + 4 + length);
            }
         }
      }

      // Reads first and counts afterwards, which makes it fit as a pump condition: the peer has no
      // thread of its own and takes bytes only when asked.
      std::size_t FramesNow()
      {
         Read();
         return frames.size();
      }

      void Write(Bytes const &bytes)
      {
         ASSERT_TRUE(Accepted());
         std::size_t done = 0;
         while(done < bytes.size())
         {
            // The socket is nonblocking and may take only part, so done advances by what was
            // really sent. MSG_NOSIGNAL turns a closed connection into an error return; without it
            // the signal would end the test program.
            ssize_t const sent = ::send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if(sent > 0)
               done += static_cast<std::size_t>(sent);
            else
            {
               pollfd p{connection, POLLOUT, 0};
               ::poll(&p, 1, 100);
            }
         }
      }

      // Writes until all is written or the other end refuses more; true
      // for all.
      bool WriteUntilRefused(Bytes const &bytes)
      {
         // Unlike Write, this uses no assertions, so it can run on a second thread and report
         // through its result. A full socket buffer or an interrupted call is retried, and another
         // error counts as the refusal.
         if(!Accepted())
            return false;
         std::size_t done = 0;
         while(done < bytes.size())
         {
            ssize_t const sent = ::send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if(sent > 0)
               done += static_cast<std::size_t>(sent);
            else if(sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            {
               // Waits without a time limit for room. A dropped connection also wakes the poll,
               // and the next send then fails and ends the loop.
               pollfd p{connection, POLLOUT, 0};
               ::poll(&p, 1, -1);
            }
            else if(sent < 0 && errno != EINTR)
               return false;
         }
         return true;
      }

      // Can be called again without effect, as the destructor may do after a test has closed. The
      // listening socket stays open for further connections.
      void Close()
      {
         if(connection >= 0)
            ::close(connection);
         connection = -1;
      }

      std::uint16_t port = 0;
      // The address family of the side that connected, known only after an accept; the test for
      // forced IPv4 reads it.
      int family = AF_UNSPEC;
      std::vector<PeerFrame> frames;

   private:
      int listener = -1;
      int connection = -1;
      Bytes pending;
   };

   // A session that writes down what reaches it.
   struct Listening: TQelSession
   {
      std::vector<std::string> closed;
      std::vector<TQelMsgHold<TQelMsg>> heard;

      Listening()
      {
         OnClosedSessionNotification = [this](std::int32_t code, std::string const &text) {
            closed.push_back(std::to_string(code) + " " + text);
         };
      }
      // Takes messages before the usual handling and keeps them for the test to look into. The
      // hold takes over a reference without adding one, so the count goes up first; otherwise the
      // message would be released twice.
      bool HandleQelMsg(TQelMsg *msg) override
      {
         msg->incRefCnt();
         heard.emplace_back(msg);
         return true;
      }
   };

   struct SockConnectionTest: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::plotwell::TraceChannels channels;
      Peer peer;
      std::unique_ptr<TQelMsgRouter> router;
      TSockConnection *connection = nullptr;
      Listening session;

      // The condition runs again and again while messages are handled, so it may do work of its
      // own. Many conditions here call into the peer, which makes no progress otherwise.
      static bool Pump(std::function<bool()> const &until) { return testsupport::plotwell::PumpInSlices(until); }

      // Closes the session while the router it is registered with still exists, then frees the
      // router and with it the connection. The default settings are shared by the whole program,
      // so they are put back for the next test.
      ~SockConnectionTest() override
      {
         session.closeSession();
         router.reset();
         TSockConnection::SetDefaultSettings({});
      }

      // A router over a connection, the session opened on it (which
      // connects).
      void Open(std::string const &address, std::int32_t port, bool watchdog = false, bool forceIPV4 = false)
      {
         // The router becomes the owner on the next line. The pointer is kept to look at the
         // thread and the queue, and is valid only as long as the router keeps the connection.
         connection = TSockConnection::createClientSide(address, port, watchdog, forceIPV4);
         router = std::make_unique<TQelMsgRouter>(connection);
         session.openSession(router.get());
      }

      void OpenToPeer(bool watchdog = false)
      {
         Open("127.0.0.1", peer.port, watchdog);
         // Waits for both ends, because they learn of the connection separately: the peer by
         // accepting, the router through a message that has to be pumped.
         ASSERT_TRUE(Pump([&] { return peer.Accepted() && router->Connected(); }));
      }

      // Until the socket thread has gone round its loop this many more times.
      void LetThreadLoop(std::uint32_t passes = 2)
      {
         // A pass under way may have read the clock before the test moved it. Two more counts
         // guarantee one pass that began after the call, so its timers have seen the new time.
         std::uint32_t const from = connection->Thread()->Passes();
         ASSERT_TRUE(Pump([&] { return connection->Thread()->Passes() >= from + passes; }));
      }

      void SendFromSession(std::int32_t type, std::string const &text = {})
      {
         // The session leaves the caller's reference alone, so the hold frees it at the end. With
         // no text nothing is appended, and the frame has an empty body instead of a string of
         // length 0.
         TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(type));
         if(!text.empty())
            msg->appendAsciiString(text);
         session.sendMsg(msg.get());
      }

      // Something sent each way, both arriving: what was posted or sent
      // before it has been handled.
      void RoundTrip(std::int32_t type)
      {
         std::size_t const heard = session.heard.size();
         peer.Write(Frame(session.SessionNumber(), static_cast<std::uint32_t>(type)));
         // Also stops when the session is closed, so that a lost connection shows up at once
         // instead of running into the pump's time limit.
         ASSERT_TRUE(Pump([&] { return session.heard.size() > heard || !session.closed.empty(); }));
         // Counted after the first wait, so a frame that was read earlier is not mistaken for the
         // answer. The sending direction comes second and adds one more frame at the peer.
         std::size_t const frames = peer.frames.size();
         SendFromSession(type);
         ASSERT_TRUE(Pump([&] { return peer.FramesNow() > frames; }));
      }
   };
}

TEST(FrameReader, FramesSplitAnywhereComeOutWhole)
{
   Bytes stream;
   for(Bytes const &frame: {Frame(7, 1000, {1, 2, 3}), Frame(8, 3, {}), Frame(0xFFFFFFFF, 0x80000001, Bytes(300, 9))})
      stream.insert(stream.end(), frame.begin(), frame.end());
   // The three frames are 15, 12 and 312 bytes, 339 in all. The piece sizes cut at awkward places:
   // 1 splits everything, 5 ends inside the session number, 12 is exactly a header, 13 reaches one
   // byte beyond it, and the last feeds the stream whole.
   for(std::size_t piece: {std::size_t{1}, std::size_t{5}, std::size_t{12}, std::size_t{13}, stream.size()})
   {
      TQelFrameReader reader;
      std::vector<std::string> got;
      for(std::size_t at = 0; at < stream.size(); at += piece)
      {
         // The last piece may be shorter: in steps of 5, the 339 bytes leave 4 at the end.
         reader.Feed(stream.data() + at, std::min(piece, stream.size() - at));
         TQelMsg *msg = nullptr;
         // One feed can complete more than one frame, as when the whole stream comes at once, so
         // the reader is asked until it has none left. Each message handed out carries a
         // reference, which the hold releases.
         while(reader.Next(msg) == TQelFrameReader::frMessage)
         {
            TQelMsgHold<TQelMsg> const hold(msg);
            got.push_back(std::to_string(msg->sesNbr) + " " + std::to_string(msg->msgType) + " "
               + std::to_string(msg->Size()) + " " + std::to_string(msg->Size() ? msg->Memory()[0] : 0));
         }
      }
      // The session number is unsigned and the type signed, so 0xFFFFFFFF prints as 4294967295
      // while 0x80000001 prints as -2147483647.
      EXPECT_EQ(got, (std::vector<std::string>{"7 1000 3 1", "8 3 0 0", "4294967295 -2147483647 300 9"}))
         << "pieces of " << piece;
      EXPECT_EQ(reader.Buffered(), 0u);
      EXPECT_FALSE(reader.Broken());
   }
}

TEST(FrameReader, ALengthOutsideItsBoundsBreaksTheStreamBeforeAnythingIsSized)
{
   struct Case
   {
      std::uint32_t length;
      bool broken;
   };
   // The valid range runs from 8, a header with no body, to MaxFrameLength. Both edges are tried
   // with their neighbours outside; the two large values are the highest signed and unsigned ones,
   // which arithmetic in a narrower or signed type would get wrong.
   for(Case const c: {Case{0, true}, Case{7, true}, Case{8, false}, Case{TQelFrameReader::MaxFrameLength, false},
          Case{TQelFrameReader::MaxFrameLength + 1, true}, Case{0x7FFFFFFF, true}, Case{0xFFFFFFFF, true}})
   {
      Bytes header;
      PutU4(header, c.length);
      PutU4(header, 1);
      PutU4(header, 2);
      TQelFrameReader reader;
      reader.Feed(header.data(), header.size());
      TQelMsg *msg = nullptr;
      TQelFrameReader::TResult const result = reader.Next(msg);
      // With a length of 8 the twelve bytes fed are already a whole frame, so this case gives a
      // message where the other permitted length still waits for its body.
      if(c.length == 8)
      {
         EXPECT_EQ(result, TQelFrameReader::frMessage);
         TQelMsgHold<TQelMsg> const hold(msg);
         EXPECT_EQ(msg->Size(), 0u) << "an empty message of the header's type";
         EXPECT_EQ(msg->msgType, 2);
         continue;
      }
      EXPECT_EQ(result, c.broken ? TQelFrameReader::frBroken : TQelFrameReader::frNeedMore) << c.length;
      EXPECT_EQ(msg, nullptr);
      // The length is only a claim by the sender. The buffer may grow with the bytes that really
      // came, but not with the number announced.
      EXPECT_LE(reader.Capacity(), 64u) << "nothing sized by length " << c.length;
      if(c.broken)
      {
         // Breaking is final. Once a length can't be believed there is no way to find the next
         // frame's start, so further bytes are dropped and not stored.
         reader.Feed(header.data(), header.size());
         EXPECT_EQ(reader.Buffered(), 0u) << "a broken stream takes nothing more";
      }
   }
}

TEST_F(SockConnectionTest, MessagesGoBothWaysFramedAtTheArgumentsPort)
{
   // The port written in the address is parsed, not used.
   Open("127.0.0.1:9", peer.port);
   ASSERT_TRUE(Pump([&] { return router->Connected(); }));
   EXPECT_EQ(connection->IpAddr(), "127.0.0.1");
   EXPECT_EQ(connection->AddressType(), atIPV4);
   // Reads the name the system holds for the socket thread, which shows that the thread itself set
   // it and that ThreadID is the system's number.
   std::ifstream comm("/proc/self/task/" + std::to_string(connection->Thread()->ThreadID()) + "/comm");
   std::string name;
   std::getline(comm, name);
   EXPECT_EQ(name, "Socket Thread");

   SendFromSession(1501, "Plotwell");
   ASSERT_TRUE(Pump([&] { return peer.FramesNow() == 1; }));
   EXPECT_EQ(peer.frames[0].session, session.SessionNumber());
   EXPECT_EQ(peer.frames[0].type, 1501u);
   // The string goes out as a four-byte length, here 8, followed by its characters without a
   // closing zero.
   EXPECT_EQ(peer.frames[0].body, (Bytes{0, 0, 0, 8, 'P', 'l', 'o', 't', 'w', 'e', 'l', 'l'}));

   // Two frames in one write, then one in pieces written apart.
   Bytes two = Frame(session.SessionNumber(), 1502, {0xFF});
   Bytes const empty = Frame(session.SessionNumber(), 1522);
   two.insert(two.end(), empty.begin(), empty.end());
   peer.Write(two);
   Bytes const big = Frame(session.SessionNumber(), 1510, Bytes(5000, 7));
   // Six bytes are the length field and half of the session number, so the reader has to keep a
   // header that is cut in the middle.
   peer.Write(Bytes(big.begin(), big.begin() + 6));
   // Two heard and no more: the broken-off third frame must not be delivered or hold back the two
   // before it. The rest is written only after this, so the pieces really arrive apart.
   ASSERT_TRUE(Pump([&] { return session.heard.size() == 2; }));
   peer.Write(Bytes(big.begin() + 6, big.end()));
   ASSERT_TRUE(Pump([&] { return session.heard.size() == 3; }));
   EXPECT_EQ(session.heard[0]->msgType, 1502);
   EXPECT_EQ(session.heard[0]->Size(), 1u);
   EXPECT_EQ(session.heard[1]->msgType, 1522);
   EXPECT_EQ(session.heard[1]->Size(), 0u) << "a zero-length body: an empty message of the header's type";
   EXPECT_EQ(session.heard[2]->Size(), 5000u);
   EXPECT_EQ(session.heard[2]->Bytes(), Bytes(5000, 7));
   EXPECT_TRUE(session.closed.empty());
}

TEST_F(SockConnectionTest, TheAddressTextChoosesHostTypeAndFamily)
{
   struct Case
   {
      char const *address;
      bool forceIPV4;
      char const *host;
      TAddressType type;
      int family;
   };
   for(Case const &c: {Case{"localhost", true, "localhost", atCannonical, AF_INET},
          Case{"localhost", false, "localhost", atCannonical, AF_UNSPEC},
          Case{"127.0.0.1", false, "127.0.0.1", atIPV4, AF_INET},
          Case{"127.0.0.1:9", false, "127.0.0.1", atIPV4, AF_INET},
          Case{"[::1]:9", false, "::1", atIPV4, AF_INET},
          Case{"::1", false, "::1", atIPV6, AF_UNSPEC},
          Case{"host:6790", true, "host:6790", atCannonical, AF_INET}})
   {
      // Written on the socket thread by the resolver and read here, hence atomic. The start value
      // -1 stands for not asked yet and can't be confused with AF_UNSPEC, which is 0.
      std::atomic<int> families{-1};
      TSockSettings settings;
      settings.Resolver = [&](std::string const &, std::string const &port, int family) {
         families = family;
         // Every name is loopback here, so nothing asks off the machine.
         return SystemResolve("127.0.0.1", port, AF_INET);
      };
      // A connection is made with the defaults in force at that moment, so they have to be set
      // first.
      TSockConnection::SetDefaultSettings(settings);
      std::unique_ptr<TSockConnection> made(TSockConnection::createClientSide(c.address, peer.port, false, c.forceIPV4));
      EXPECT_EQ(made->IpAddr(), c.host) << c.address;
      EXPECT_EQ(made->AddressType(), c.type) << c.address;
      EXPECT_EQ(made->IpPort(), peer.port);
      made->openConnection();
      ASSERT_TRUE(Pump([&] { return families.load() != -1 && peer.Accepted(); })) << c.address;
      EXPECT_EQ(families.load(), c.family) << c.address;
      // The resolver refers to the local families, so the connection must be gone before the round
      // ends. Closing the peer's side then makes room for the next round's connection.
      made.reset();
      peer.Close();
   }
}

TEST_F(SockConnectionTest, LocalhostWithForceIPV4ConnectsOverIPv4)
{
   Open("localhost", peer.port, false, true);
   ASSERT_TRUE(Pump([&] { return router->Connected() && peer.Accepted(); }));
   EXPECT_EQ(connection->AddressType(), atCannonical);
   EXPECT_EQ(peer.family, AF_INET);
}

TEST_F(SockConnectionTest, AHostTheResolverRefusesFailsTheConnectAndSaysWhere)
{
   TTraceListener trace("trace");
   ASSERT_TRUE(trace.Listening());
   TSockSettings settings;
   // An empty list is how a resolver says that it found no address. No socket is tried, and the
   // connect fails with code 8.
   settings.Resolver = [](std::string const &, std::string const &, int) { return std::vector<TResolvedAddress>{}; };
   TSockConnection::SetDefaultSettings(settings);
   bool connected = false;
   router = std::make_unique<TQelMsgRouter>(TSockConnection::createClientSide("nosuchhost", 6789, false, false));
   router->SetOnConnected([&](TQelMsgRouter *) { connected = true; });
   session.openSession(router.get());
   ASSERT_TRUE(Pump([&] { return !session.closed.empty(); }));
   EXPECT_EQ(session.closed, (std::vector<std::string>{"8 Connect Failed"}));
   EXPECT_FALSE(connected) << "never connected";
   EXPECT_FALSE(router->Connected());
   std::vector<std::string> lines;
   // The failure lines were traced before the session heard of the close, so they are waiting by
   // now and the loop can stop at the first empty read.
   while(auto line = trace.Receive(0ms))
      lines.push_back(*line);
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "CreateSocket failed", "IP Address = nosuchhost", "Port = 6789", "AddressType := atCannonical "}));
}

TEST_F(SockConnectionTest, ThePeerClosingOrABrokenLengthEndsTheConnectionWith3)
{
   struct Case
   {
      char const *what;
      std::uint32_t length; // 0: the peer closes
   };
   for(Case const c: {Case{"peer closes", 0}, Case{"length 7", 7}, Case{"length 0x7FFFFFFF", 0x7FFFFFFF}})
   {
      // Each round needs a session that has not been closed yet, so it has its own. It lives only
      // for the round, which is why the router is reset at the end of the loop body, before the
      // session goes.
      Listening fresh;
      connection = TSockConnection::createClientSide("127.0.0.1", peer.port, false, false);
      router = std::make_unique<TQelMsgRouter>(connection);
      fresh.openSession(router.get());
      ASSERT_TRUE(Pump([&] { return peer.Accepted() && router->Connected(); })) << c.what;
      if(c.length == 0)
         peer.Close();
      else
      {
         Bytes header;
         PutU4(header, c.length);
         PutU4(header, fresh.SessionNumber());
         PutU4(header, 1000);
         // The header is complete and names the open session, so the length is the only reason to
         // refuse it. The session sees the same code 3 as when the peer closes, and no message.
         peer.Write(header);
      }
      ASSERT_TRUE(Pump([&] { return !fresh.closed.empty(); })) << c.what;
      EXPECT_EQ(fresh.closed, (std::vector<std::string>{"3 Server object was deleted or shut down."})) << c.what;
      EXPECT_TRUE(fresh.heard.empty()) << c.what;
      EXPECT_FALSE(router->Connected());
      router.reset();
      peer.Close();
   }
}

TEST_F(SockConnectionTest, WithoutWatchdogNoHeartbeatGoesAndSilenceNeverCloses)
{
   OpenToPeer(false);
   // An hour passes on the hand-set tick count, in milliseconds, without any real waiting.
   clock.advance(3600u * 1000u);
   LetThreadLoop();
   RoundTrip(1000);
   // The round trip itself brings one frame. A heartbeat caused by the hour would have been sent
   // before it and made this two.
   ASSERT_EQ(peer.frames.size(), 1u) << "nothing before the message of the round trip";
   EXPECT_EQ(peer.frames[0].type, 1000u);
   EXPECT_TRUE(session.closed.empty());
   EXPECT_EQ(session.heard.size(), 1u);
}

TEST_F(SockConnectionTest, WithWatchdogAHeartbeatFollowsIdlenessAndSilenceFailsTheConnection)
{
   // Short times in ticks make the steps easy to follow: a heartbeat is due after 100 without
   // sending, and the connection fails after 400 without a receipt.
   TSockSettings settings;
   settings.HeartBeat = 100;
   settings.Watchdog = 400;
   settings.LateTolerance = 401;
   TSockConnection::SetDefaultSettings(settings);
   OpenToPeer(true);

   clock.advance(99);
   LetThreadLoop();
   EXPECT_EQ(peer.FramesNow(), 0u) << "not before its time";
   // The tick count has now moved 99 and 1, exactly the 100 of the heartbeat. It goes out for
   // session 0 with type 1 and an empty body.
   clock.advance(1);
   ASSERT_TRUE(Pump([&] { return peer.FramesNow() == 1; }));
   EXPECT_EQ(peer.frames[0].session, 0u);
   EXPECT_EQ(peer.frames[0].type, 1u);
   EXPECT_TRUE(peer.frames[0].body.empty());
   EXPECT_TRUE(session.closed.empty());

   // Brings the total to 400 since the connect. The peer has sent nothing, and the heartbeat sent
   // by this side does not count as a sign of life from the other.
   clock.advance(300);
   ASSERT_TRUE(Pump([&] { return !session.closed.empty(); }));
   EXPECT_EQ(session.closed, (std::vector<std::string>{"5 heart beat failed"}));
}

TEST_F(SockConnectionTest, AReceiptPutsTheWatchdogOffAndALateOneSendsAHeartbeatInstead)
{
   OpenToPeer(true);
   // A receipt at 200 s starts the watchdog again: 240 s from the connect
   // pass without failing.
   clock.advance(200000);
   RoundTrip(1000);
   // Now 240 s since the connect but only 40 s since the last receipt, so the watchdog must be
   // measuring from the receipt.
   clock.advance(40000);
   LetThreadLoop();
   RoundTrip(1001);
   EXPECT_TRUE(session.closed.empty());

   // The machine slept: the watchdog comes long after its time.
   std::size_t const frames = peer.frames.size();
   // Ten minutes in one jump, as after a sleep. The silence says nothing about the peer then, so a
   // heartbeat is sent and the connection is kept.
   clock.advance(600000);
   ASSERT_TRUE(Pump([&] {
      peer.Read();
      // Looks only at frames that came after the jump, since earlier heartbeats would also match.
      // The index is taken before the clock moves.
      return std::any_of(peer.frames.begin() + static_cast<std::ptrdiff_t>(frames), peer.frames.end(),
         [](PeerFrame const &f) { return f.type == 1 && f.session == 0; });
   }));
   RoundTrip(1002);
   EXPECT_TRUE(session.closed.empty()) << "a late watchdog fails nothing";
}

TEST_F(SockConnectionTest, BeyondAHundredWaitingTheThreadStopsReadingUntilTheGuiCatchesUp)
{
   OpenToPeer(false);
   Bytes many;
   for(std::uint32_t i = 0; i < 150; ++i)
   {
      Bytes const frame = Frame(session.SessionNumber(), 2000 + i);
      many.insert(many.end(), frame.begin(), frame.end());
   }
   peer.Write(many);
   // Not pumping: the GUI thread is behind.
   auto const deadline = std::chrono::steady_clock::now() + 10s;
   // Waits in real time without pumping, so the messages pile up. Reading goes on until the number
   // is beyond 100, which makes 101 the point where it stops, with the other 49 still on their
   // way.
   while(connection->ReceivedWaiting() < 101 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
   // Three more passes give the thread the chance to read on. The count staying at 101 shows that
   // it has stopped and was not just caught on its way up.
   std::uint32_t const passes = connection->Thread()->Passes();
   while(connection->Thread()->Passes() < passes + 3 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
   EXPECT_EQ(connection->ReceivedWaiting(), 101u);

   ASSERT_TRUE(Pump([&] { return session.heard.size() == 150; }));
   // The highest number ever waiting is still 101, so the thread also kept to the limit while it
   // caught up on the rest.
   EXPECT_EQ(connection->MostReceivedWaiting(), 101u);
   for(std::uint32_t i = 0; i < 150; ++i)
      EXPECT_EQ(session.heard[i]->msgType, static_cast<std::int32_t>(2000 + i));
}

TEST_F(SockConnectionTest, APeerSendingMoreBytesThanTheGuiTakesIsDroppedAtTheBound)
{
   OpenToPeer(false);
   // Fewer messages than stop the reading, far more bytes than may wait.
   constexpr std::size_t body = 4u << 20;
   // Nine messages of 4 MiB stay far below the hundred that stop the reading, so only the limit on
   // bytes can act here.
   constexpr std::uint32_t count = 9;
   Bytes flood;
   for(std::uint32_t i = 0; i < count; ++i)
   {
      Bytes const frame = Frame(session.SessionNumber(), 2000 + i, Bytes(body, static_cast<std::uint8_t>(i)));
      flood.insert(flood.end(), frame.begin(), frame.end());
   }
   // Not pumping: the GUI thread takes nothing meanwhile. A blocking write
   // ends when the peer is dropped.
   std::thread writer([&] { peer.WriteUntilRefused(flood); });
   auto const deadline = std::chrono::steady_clock::now() + 120s;
   while(connection->Thread()->SocketValid() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
   // Returns only because the connection was dropped or everything was written: the writer's next
   // send then fails. Joining before the assertion matters, since leaving the test with a running
   // thread would end the program.
   writer.join();
   ASSERT_FALSE(connection->Thread()->SocketValid()) << "the peer is dropped";
   // Each waiting message counts with its 12 header bytes. The difference shows at round numbers:
   // a bound of 32 MiB, say, would hold 7 such messages and not 8.
   std::size_t const fits = TSockConnection::MaxReceivedBytes / (body + 12);
   EXPECT_EQ(connection->ReceivedWaiting(), fits);
   EXPECT_LE(connection->MostReceivedBytesWaiting(), TSockConnection::MaxReceivedBytes);

   // Megabytes a message through a Debug build's parse: the bound is
   // against a hang, not a measure of speed.
   ASSERT_TRUE(testsupport::plotwell::PumpInSlices([&] { return !session.closed.empty(); }, 120s));
   // The drop reaches the session as an ordinary close with code 3, behind the messages that were
   // already queued.
   EXPECT_EQ(session.closed, (std::vector<std::string>{"3 Server object was deleted or shut down."}));
   ASSERT_EQ(session.heard.size(), fits) << "what was queued before the bound is delivered, in order";
   for(std::uint32_t i = 0; i < fits; ++i)
      EXPECT_EQ(session.heard[i]->msgType, static_cast<std::int32_t>(2000 + i));
   EXPECT_EQ(connection->ReceivedBytesWaiting(), 0u);
}

TEST_F(SockConnectionTest, PausedNothingIsDeliveredUntilResumed)
{
   OpenToPeer(false);
   connection->SetPaused(true);
   peer.Write(Frame(session.SessionNumber(), 1000));
   // This pumps as well, so a message that was let through would have been heard by the next line.
   LetThreadLoop(3);
   EXPECT_TRUE(session.heard.empty());
   connection->SetPaused(false);
   ASSERT_TRUE(Pump([&] { return session.heard.size() == 1; }));
}

TEST_F(SockConnectionTest, AReleasedRouterTellsTheSessions9AndJoinsTheThread)
{
   OpenToPeer(false);
   EXPECT_EQ(TClientSocketThread::Running(), 1u);
   // The close text and the thread count are checked straight afterwards without pumping, so both
   // the telling and the wait for the thread must happen inside this call.
   router->ReleaseConnection();
   EXPECT_EQ(session.closed, (std::vector<std::string>{"9 Manually disconnected"}));
   EXPECT_EQ(TClientSocketThread::Running(), 0u) << "ended and waited for";
   EXPECT_EQ(router->Connection(), nullptr);
   // The peer sees the connection end.
   ASSERT_TRUE(Pump([&] { return peer.Read(); }));
}

TEST_F(SockConnectionTest, AnAbandonedConnectionEndsItsThreadAndGoesByItself)
{
   OpenToPeer(false);
   router->CancelConnection();
   EXPECT_EQ(session.closed, (std::vector<std::string>{"9 Manually disconnected"}));
   // The sessions are told at once, but the thread is not waited for, so its end has to be pumped
   // for. The peer is read only once no thread runs any more.
   ASSERT_TRUE(Pump([&] { return TClientSocketThread::Running() == 0 && peer.Read(); }));
}

// These texts belong to the transport and are not the ones the router's sessions use for the same
// codes. Numbers without a text, such as 0 and 11 on either side of the range, give an empty
// string.
TEST(SockCloseReason, TheTextsOfTheCodes)
{
   EXPECT_EQ(SockCloseReasonText(2), "Insuffient Resources");
   EXPECT_EQ(SockCloseReasonText(3), "Server object was deleted or shut down.");
   EXPECT_EQ(SockCloseReasonText(4), "Normal shutdown");
   EXPECT_EQ(SockCloseReasonText(10), "Logon Failed");
   EXPECT_EQ(SockCloseReasonText(0), "");
   EXPECT_EQ(SockCloseReasonText(11), "");
}
