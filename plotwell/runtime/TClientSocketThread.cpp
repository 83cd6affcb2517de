/*
 * Runs one TCP connection on its own thread: it connects, turns received bytes into messages for
 * the owner and sends queued ones. Execute is the loop; HandOver passes received frames on, and
 * Transmit empties TxMsgList, the queue that Send fills under a critical section. Each route out
 * of Execute posts one Closed message with its reason. Socket calls don't block, so a request to
 * end is seen within short waits. With the watchdog on, timers looked at once a pass queue
 * heartbeats and report a silent peer.
 */
#include "plotwell/runtime/TClientSocketThread.h"

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelCounter.h"
#include "plotwell/runtime/TSockConnection.h"
#include "plotwell/runtime/Trace.h"

#include "platform/Clock.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace Plotwell
{
   namespace
   {
      constexpr int poll_ms = 10;
      // The GUI thread is this many messages behind: read nothing more.
      constexpr std::size_t most_waiting = 100;
      constexpr int header_send_calls = 1000;
      constexpr std::size_t body_piece = 2048;
      constexpr std::size_t read_size = 64 * 1024;

      std::atomic<std::size_t> running_threads{0};

      bool WouldBlock(int error) noexcept
      {
         return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
      }

      char const *AddressTypeText(TAddressType type) noexcept
      {
         switch(type)
         {
         case atIPV6: return "AddressType := atIPV6 ";
         case atIPV4: return "AddressType := atIPV4 ";
         case atCannonical: break;
         }
         return "AddressType := atCannonical ";
      }
   }

   TClientSocketThread::TClientSocketThread(TSockConnection &Owner_, std::string ipAddr_, std::int32_t ipPort_,
      TAddressType type, bool UseWatchdog, bool ForceIPV4, TSockSettings const &settings_):
      Owner(Owner_),
      ipAddr(std::move(ipAddr_)),
      ipPort(ipPort_),
      addressType(type),
      useWatchdog(UseWatchdog),
      forceIPV4(ForceIPV4),
      heartBeatInterval(settings_.HeartBeat),
      watchdogInterval(settings_.Watchdog),
      lateTolerance(settings_.LateTolerance),
      settings(settings_)
   {
   }

   TClientSocketThread::~TClientSocketThread()
   {
      // The thread must have ended before the socket and the queue go, as it uses both. Messages
      // never sent still hold the reference that Send took over; it is given up here, outside the
      // critical section.
      Terminate();
      WaitFor();
      CloseSocket();
      std::deque<TQelMsg *> left;
      {
         platform::LockGuard guard(OutMsgQueueCriticalSection);
         left.swap(TxMsgList);
      }
      for(TQelMsg *msg: left)
         msg->release();
   }

   std::size_t TClientSocketThread::Running() noexcept
   {
      return running_threads.load();
   }

   // Takes over the caller's reference; Transmit releases it once the message is out, or else the
   // destructor does. The thread isn't woken: a message waits for its next pass, and one sent
   // before the connection stands waits in the queue.
   void TClientSocketThread::Send(TQelMsg *msg)
   {
      platform::LockGuard guard(OutMsgQueueCriticalSection);
      TxMsgList.push_back(msg);
   }

   std::size_t TClientSocketThread::WaitingToSend() const
   {
      platform::LockGuard guard(OutMsgQueueCriticalSection);
      return TxMsgList.size();
   }

   void TClientSocketThread::Post(std::uint32_t message, std::uintptr_t wparam)
   {
      platform::post_message(Owner.MessageWindow(), message, wparam, 0);
   }

   void TClientSocketThread::CloseSocket() noexcept
   {
      // The exchange leaves -1 behind, so a second call finds nothing to close and can't hit a
      // descriptor number that was reused.
      int const fd = ClientSocket.exchange(-1);
      if(fd >= 0)
         ::close(fd);
   }

   void TClientSocketThread::TraceConnectFailure() const
   {
      trace("CreateSocket failed");
      trace("IP Address = " + ipAddr);
      trace("Port = " + std::to_string(ipPort));
      trace(AddressTypeText(addressType));
   }

   bool TClientSocketThread::Connect()
   {
      // Just the IPv4 cases narrow the lookup; atIPV6, and atCannonical without forceIPV4, ask for
      // either family and try the addresses in the resolver's order.
      int const family = addressType == atIPV4 || (addressType == atCannonical && forceIPV4) ? AF_INET : AF_UNSPEC;
      std::vector<TResolvedAddress> const addresses = settings.Resolver(ipAddr, std::to_string(ipPort), family);
      for(TResolvedAddress const &address: addresses)
      {
         if(Terminated())
            return false;
         int const fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
         if(fd < 0)
            continue;
         bool connected = ::connect(fd, reinterpret_cast<sockaddr const *>(&address.address), address.length) == 0;
         if(!connected && errno == EINPROGRESS)
         {
            // Waits in slices, so that an end asked for meanwhile is seen.
            while(!Terminated())
            {
               pollfd p{fd, POLLOUT, 0};
               int const ready = ::poll(&p, 1, poll_ms);
               if(ready < 0 && errno != EINTR)
                  break;
               if(ready > 0)
               {
                  // Writable means just that the attempt has ended; SO_ERROR tells whether it
                  // succeeded.
                  int error = 0;
                  socklen_t size = sizeof error;
                  connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                  break;
               }
            }
         }
         if(connected && !Terminated())
         {
            // Turns off the gathering of small writes, so short frames such as heartbeats leave at
            // once.
            int const one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ClientSocket.store(fd);
            return true;
         }
         ::close(fd);
      }
      return false;
   }

   void TClientSocketThread::Execute()
   {
      ++running_threads;
      struct Count
      {
         ~Count() { --running_threads; }
      } const count;
      pthread_setname_np(pthread_self(), "Socket Thread");

      if(!Connect())
      {
         if(!Terminated())
            TraceConnectFailure();
         Post(SockWindowMessage::Closed, SockCloseReason::ConnectFailed);
         return;
      }
      // The timers run from before the GUI thread hears of the connection,
      // so that nothing it does after counts before they started.
      if(useWatchdog)
      {
         QelOneShot.start(TQelOneShotMethod(this, &TClientSocketThread::HeartBeatTrigger), heartBeatInterval);
         QelOneShot.start(TQelOneShotMethod(this, &TClientSocketThread::WatchdogExpired), watchdogInterval);
         // HeartBeatTime is the time of the last message received, not of a heartbeat sent; the
         // connection counts as the first receipt.
         HeartBeatTime = TQelCounter::Stamp(ctMsSystemUp);
      }
      Post(SockWindowMessage::Connected, 0);

      bool failed = false;
      try
      {
         std::vector<std::uint8_t> buffer(read_size);
         while(!Terminated() && !failed)
         {
            if(!HandOver())
            {
               failed = true;
               break;
            }
            // Nothing is read while the GUI thread is behind or a whole
            // frame still waits: what we hold stays bounded.
            bool const wantRead = !Owner.GetPaused() && !reader.HasFrame() && Owner.ReceivedWaiting() <= most_waiting;
            int const fd = ClientSocket.load();
            pollfd p{fd, static_cast<short>(wantRead ? POLLIN : 0), 0};
            // When nothing is to be read, the poll gets no descriptor and just sleeps. POLLHUP and
            // POLLERR are reported even when not asked for, so with a broken socket the poll would
            // return at once and the loop would spin.
            int const ready = wantRead ? ::poll(&p, 1, poll_ms) : ::poll(nullptr, 0, poll_ms);
            if(ready > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            {
               ssize_t const got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
               // A result of 0 is the peer's orderly close. Having no bytes to read or an
               // interrupted call isn't a failure, and the loop goes on.
               if(got == 0 || (got < 0 && !WouldBlock(errno)))
               {
                  failed = true;
                  break;
               }
               if(got > 0)
                  reader.Feed(buffer.data(), static_cast<std::size_t>(got));
               if(!HandOver())
               {
                  failed = true;
                  break;
               }
            }
            if(WaitingToSend() > 0 && !Transmit())
            {
               failed = true;
               break;
            }
            QelOneShot.CheckTimer();
            ++passes;
         }
      }
      catch(...)
      {
         // The closing step runs for a failure inside the loop too.
         failed = true;
      }

      if(failed || !SocketValid())
      {
         CloseSocket();
         Post(SockWindowMessage::Closed, SockCloseReason::ServerShutDown);
      }
      else
      {
         // What was queued before the end (a session's close) still goes,
         // as far as the socket takes it now.
         if(WaitingToSend() > 0)
            Transmit();
         ::shutdown(ClientSocket.load(), SHUT_RDWR);
         CloseSocket();
         Post(SockWindowMessage::Closed, SockCloseReason::NormalShutdown);
      }
   }

   bool TClientSocketThread::HandOver()
   {
      // True means that the stream is in order, also when a pause or a full owner ends the loop
      // with frames left. At 100 waiting messages one more is still let in, so the owner's queue
      // can reach 101.
      while(!Terminated() && !Owner.GetPaused() && Owner.ReceivedWaiting() <= most_waiting)
      {
         TQelMsg *msg = nullptr;
         TQelFrameReader::TResult const result = reader.Next(msg);
         if(result == TQelFrameReader::frBroken)
            return false;
         if(result == TQelFrameReader::frNeedMore)
            return true;
         // The receipt counts from before the GUI thread can see it.
         if(useWatchdog)
         {
            TQelOneShotMethod const watchdog(this, &TClientSocketThread::WatchdogExpired);
            // One watchdog runs at a time: the old one is cancelled, and the full interval starts
            // again with this message.
            QelOneShot.cancel(watchdog);
            QelOneShot.start(watchdog, watchdogInterval);
            HeartBeatTime = TQelCounter::Stamp(ctMsSystemUp);
         }
         // A refused message is still ours to release; an accepted one is the owner's.
         if(!Owner.QueueReceived(msg))
         {
            msg->release();
            trace("Socket Thread: the peer sent more than the GUI thread takes; dropped");
            return false;
         }
         // The window is ours while we run, so a post fails only for want
         // of room; it is tried again until it goes or we are told to end.
         while(!platform::post_message(Owner.MessageWindow(), SockWindowMessage::MessagesWaiting, 0, 0)
            && !Terminated())
            ::poll(nullptr, 0, poll_ms);
      }
      return true;
   }

   bool TClientSocketThread::Transmit()
   {
      // The heartbeat is off while sending and starts anew afterwards, so it comes due a full
      // interval after the last sending.
      TQelOneShotMethod const heartbeat(this, &TClientSocketThread::HeartBeatTrigger);
      if(useWatchdog)
         QelOneShot.cancel(heartbeat);
      int const fd = ClientSocket.load();
      bool ok = true;
      for(;;)
      {
         TQelMsg *msg = nullptr;
         {
            platform::LockGuard guard(OutMsgQueueCriticalSection);
            if(TxMsgList.empty())
               break;
            // The message stays at the front until all of it is out. Send adds at the back and
            // only this method removes while the thread runs, so the pointer stays good without
            // the lock.
            msg = TxMsgList.front();
         }
         std::uint8_t header[TQelFrameReader::HeaderSize];
         // The header is built anew on each pass and must come out the same, since a pass may
         // start in its middle. sendOffset counts header and body together; once it is past the
         // header, the loop below is skipped.
         WriteFrameHeader(header, *msg);
         // What went out of a header stays out: a later pass goes on from
         // there, never from its start, or the stream would be garbled.
         int calls = 0;
         while(sendOffset < sizeof header && calls < header_send_calls)
         {
            ++calls;
            ssize_t const sent =
               ::send(fd, header + sendOffset, sizeof header - sendOffset, MSG_NOSIGNAL | MSG_DONTWAIT);
            if(sent > 0)
               sendOffset += static_cast<std::size_t>(sent);
            else if(sent < 0 && !WouldBlock(errno))
            {
               ok = false;
               break;
            }
         }
         if(!ok || sendOffset < sizeof header)
            break;
         bool blocked = false;
         // A body of 5000 bytes goes in pieces of at most 2048, here 2048, 2048 and 904 if each is
         // taken whole. If the socket fills after the first, the next pass finds done = 2048 and
         // goes on from there. EINTR is tested before WouldBlock, which would count it as a full
         // socket.
         while(sendOffset < sizeof header + msg->Size())
         {
            std::size_t const done = sendOffset - sizeof header;
            std::size_t const piece = std::min(body_piece, msg->Size() - done);
            ssize_t const sent = ::send(fd, msg->Memory() + done, piece, MSG_NOSIGNAL | MSG_DONTWAIT);
            if(sent > 0)
               sendOffset += static_cast<std::size_t>(sent);
            else if(sent < 0 && errno == EINTR)
               continue;
            else if(sent < 0 && WouldBlock(errno))
            {
               blocked = true;
               break;
            }
            else
            {
               ok = false;
               break;
            }
         }
         if(!ok || blocked)
            break;
         {
            platform::LockGuard guard(OutMsgQueueCriticalSection);
            TxMsgList.pop_front();
         }
         sendOffset = 0;
         msg->release();
      }
      if(useWatchdog)
         QelOneShot.start(heartbeat, heartBeatInterval);
      return ok;
   }

   void TClientSocketThread::QueueHeartbeat()
   {
      // Goes through the queue like other messages, so it can't land in the middle of a half-sent
      // one.
      Send(TQelMsg::createMsg(QelMsgType::Heartbeat));
   }

   void TClientSocketThread::HeartBeatTrigger()
   {
      QueueHeartbeat();
   }

   // Posts the expiry when the last receipt lies at most lateTolerance back; after a longer gap it
   // queues a heartbeat instead.
   void TClientSocketThread::WatchdogExpired()
   {
      // With HeartBeatTime 4294967290 and now 10, the two differences below are 16 and 4294967280,
      // and the smaller one is the true distance.
      std::uint32_t const now = TQelCounter::Stamp(ctMsSystemUp);
      // The distance either way round the wrap of the tick count.
      std::uint32_t const since = std::min(now - HeartBeatTime, HeartBeatTime - now);
      if(since <= lateTolerance)
         Post(SockWindowMessage::WatchdogExpired, 0);
      else
         QueueHeartbeat();
   }
}
