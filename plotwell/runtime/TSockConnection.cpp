/*
 * Runs the GUI-thread side of a TCP connection whose reading and writing happen on a
 * TClientSocketThread. Received messages wait in a locked, byte-limited queue until Deliver, woken
 * by a window message, pops them for the router; connect, close and watchdog reports come through
 * the same hidden window. The destructor and finalizeConnectionCommunication stop and join the
 * thread, while AbandonConnection returns at once when the thread has yet to report its end and
 * leaves OnClosed to delete the object. Handlers may delete the connection during a callback, so
 * no member is touched after one without checking alive.
 */
#include "plotwell/runtime/TSockConnection.h"

#include "plotwell/runtime/TClientSocketThread.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/WindowMessages.h"

#include <netdb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace Plotwell
{
   namespace
   {
      constexpr char window_class[] = "TSockConnectionWindow";

      platform::Mutex &SettingsLock()
      {
         static platform::Mutex lock;
         return lock;
      }

      TSockSettings &Defaults()
      {
         static TSockSettings settings;
         return settings;
      }
   }

   std::string SockCloseReasonText(std::int32_t code)
   {
      static std::array<char const *, 10> const texts{
         "Open Failed",
         "Insuffient Resources",
         "Server object was deleted or shut down.",
         "Normal shutdown",
         "heart beat failed",
         "Socket Failed",
         "Server closed",
         "Connect Failed",
         "Manually disconnected",
         "Logon Failed",
      };
      // The table starts at code 1, so 4 reads texts[3], "Normal shutdown"; 0, 11 and negative
      // codes give an empty string.
      if(code < 1 || code > static_cast<std::int32_t>(texts.size()))
         return {};
      return texts[static_cast<std::size_t>(code - 1)];
   }

   std::vector<TResolvedAddress> SystemResolve(std::string const &host, std::string const &port, int family)
   {
      addrinfo hints{};
      hints.ai_family = family;
      hints.ai_socktype = SOCK_STREAM;
      hints.ai_protocol = IPPROTO_TCP;
      hints.ai_flags = AI_NUMERICSERV;
      addrinfo *found = nullptr;
      std::vector<TResolvedAddress> rtn;
      if(getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
         return rtn;
      for(addrinfo *a = found; a != nullptr; a = a->ai_next)
      {
         // Keeps the memcpy below within address.address, which holds one sockaddr_storage.
         if(a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
         TResolvedAddress address;
         address.family = a->ai_family;
         address.length = a->ai_addrlen;
         std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
         rtn.push_back(address);
      }
      freeaddrinfo(found);
      return rtn;
   }

   TSockSettings TSockConnection::DefaultSettings()
   {
      platform::LockGuard guard(SettingsLock());
      return Defaults();
   }

   void TSockConnection::SetDefaultSettings(TSockSettings settings)
   {
      platform::LockGuard guard(SettingsLock());
      Defaults() = std::move(settings);
   }

   TSockConnection *TSockConnection::createClientSide(
      std::string const &ipAddr, std::int32_t ipPort, bool UseWatchdog, bool ForceIPV4)
   {
      std::string host = ipAddr;
      TAddressType type = atCannonical;
      // A dotted address, or a colon-written one; anything else is a name.
      std::size_t const colons = static_cast<std::size_t>(std::count(ipAddr.begin(), ipAddr.end(), ':'));
      // Text with neither a dot nor a second colon skips the parser and keeps atCannonical, so
      // localhost stays as written; a dotted host name is parsed too.
      if(colons > 1 || ipAddr.find('.') != std::string::npos)
      {
         TUriAddress parsed = ParseUriAddressText(ipAddr);
         host = std::move(parsed.Host);
         type = parsed.AddressType;
      }
      return new TSockConnection(std::move(host), ipPort, type, UseWatchdog, ForceIPV4);
   }

   TSockConnection::TSockConnection(
      std::string host, std::int32_t port, TAddressType type, bool UseWatchdog, bool ForceIPV4):
      FipAddr(std::move(host)),
      FipPort(port),
      FAddressType(type),
      FUseWatchdog(UseWatchdog),
      FForceIPV4(ForceIPV4),
      settings(DefaultSettings())
   {
      if(!settings.Resolver)
         settings.Resolver = SystemResolve;
      // Made last: the window gets this, and the members its messages use are initialised by then.
      MessageHWnd = CreateHiddenWindow(window_class, &WindowProc, this);
   }

   TSockConnection::~TSockConnection()
   {
      // From here WindowProc sends this window's messages to default handling, and a Deliver
      // further up the stack sees alive cleared and stops.
      destroying = true;
      *alive = false;
      // A thread left running would report to a connection that is gone.
      EndThread();
      ReleaseReceived();
      DestroyHiddenWindow(MessageHWnd, window_class);
   }

   void TSockConnection::openConnection()
   {
      // A thread that has ended but was not finalized still counts, so reopening needs
      // finalizeConnectionCommunication first.
      if(ClientThread != nullptr)
         return;
      ClientThread = new TClientSocketThread(*this, FipAddr, FipPort, FAddressType, FUseWatchdog, FForceIPV4, settings);
      ClientThread->Start();
   }

   bool TSockConnection::getIsOpened()
   {
      return ClientThread != nullptr && ClientThread->SocketValid() && !ClientThread->Terminated();
   }

   void TSockConnection::sendMsg(TQelMsg *msg)
   {
      if(ClientThread == nullptr)
         return;
      // A reference for the thread, taken before the message is passed on, so the caller may drop
      // its own afterwards.
      msg->incRefCnt();
      TraceMsgOut(*msg);
      ClientThread->Send(msg);
   }

   void TSockConnection::EndThread()
   {
      if(ClientThread == nullptr)
         return;
      ClientThread->Terminate();
      ClientThread->WaitFor();
      // Only after WaitFor may the object go, since the running thread uses it; exchange clears
      // the pointer before the destructor runs.
      delete std::exchange(ClientThread, nullptr);
   }

   void TSockConnection::finalizeConnectionCommunication()
   {
      if(ClientThread == nullptr)
         return;
      ClientThread->Terminate();
      ReleaseReceived();
      EndThread();
   }

   void TSockConnection::AbandonConnection()
   {
      if(Router != nullptr)
         Router = nullptr;
      // Its thread has ended and said so already: nothing more will come.
      if(ClientThread == nullptr || closedSeen)
      {
         delete this;
         return;
      }
      // Set before the thread is asked to end, so whenever Closed is handled, OnClosed finds it
      // and deletes.
      abandoned = true;
      ClientThread->Terminate();
      ReleaseReceived();
      // The thread's closing message frees us (OnClosed).
   }

   namespace
   {
      std::size_t FrameBytes(TQelMsg const &msg) noexcept
      {
         // A 100-byte message counts as 112. Its size must not change while queued, or Deliver
         // would subtract a different amount than was added.
         return msg.Size() + 12;
      }
   }

   bool TSockConnection::QueueReceived(TQelMsg *msg)
   {
      platform::LockGuard guard(MsgQueueCriticalSection);
      std::size_t const bytes = FrameBytes(*msg);
      // The subtraction can't wrap, because queuedBytes never passes MaxReceivedBytes. The limit
      // is 33554432: with 33554000 waiting, 432 bytes fit, so a 420-byte message is taken and a
      // 421-byte one refused, its reference staying with the caller.
      if(bytes > MaxReceivedBytes - queuedBytes)
         return false;
      MsgQueue.push_back(msg);
      queuedBytes += bytes;
      mostQueued = std::max(mostQueued, MsgQueue.size());
      mostQueuedBytes = std::max(mostQueuedBytes, queuedBytes);
      return true;
   }

   std::size_t TSockConnection::ReceivedBytesWaiting() const
   {
      platform::LockGuard guard(MsgQueueCriticalSection);
      return queuedBytes;
   }

   std::size_t TSockConnection::MostReceivedBytesWaiting() const
   {
      platform::LockGuard guard(MsgQueueCriticalSection);
      return mostQueuedBytes;
   }

   std::size_t TSockConnection::ReceivedWaiting() const
   {
      platform::LockGuard guard(MsgQueueCriticalSection);
      return MsgQueue.size();
   }

   std::size_t TSockConnection::MostReceivedWaiting() const
   {
      platform::LockGuard guard(MsgQueueCriticalSection);
      return mostQueued;
   }

   void TSockConnection::ReleaseReceived()
   {
      // Swapped out under the lock and released outside it, so nothing a release runs can meet the
      // held mutex. The two high-water marks stay.
      std::deque<TQelMsg *> dropped;
      {
         platform::LockGuard guard(MsgQueueCriticalSection);
         dropped.swap(MsgQueue);
         queuedBytes = 0;
      }
      for(TQelMsg *msg: dropped)
         msg->release();
   }

   void TSockConnection::Deliver()
   {
      if(FPaused.load())
      {
         // Posts the wake-up again, so messages queued during a pause aren't forgotten:
         // SetPaused(false) itself posts nothing.
         platform::post_message(MessageHWnd, SockWindowMessage::MessagesWaiting, 0, 0);
         return;
      }
      std::weak_ptr<bool> const still(alive);
      for(;;)
      {
         TQelMsg *msg = nullptr;
         {
            platform::LockGuard guard(MsgQueueCriticalSection);
            if(MsgQueue.empty())
               return;
            msg = MsgQueue.front();
            MsgQueue.pop_front();
            queuedBytes -= FrameBytes(*msg);
         }
         // The handler runs without the lock, so the socket thread can go on queueing and the
         // handler may query the counts.
         TQelMsgHold<TQelMsg> const hold(msg);
         if(Router != nullptr)
            Router->onMsgReceived(msg);
         // A handler may have freed the router, and us with it.
         auto const alive_now = still.lock();
         // FPaused is read last, only once the object is known to exist. A handler that pauses
         // leaves the rest queued, and the post below brings Deliver back.
         if(!alive_now || !*alive_now || FPaused.load())
         {
            if(alive_now && *alive_now)
               platform::post_message(MessageHWnd, SockWindowMessage::MessagesWaiting, 0, 0);
            return;
         }
      }
   }

   void TSockConnection::OnClosed(std::int32_t code)
   {
      // Set before the router is told: a handler that calls AbandonConnection then gets an
      // immediate delete, as no further closing message comes.
      closedSeen = true;
      if(abandoned)
      {
         delete this;
         return;
      }
      if(Router != nullptr)
         Router->OnConnectionClosed(code, SockCloseReasonText(code));
   }

   std::intptr_t TSockConnection::WindowProc(
      platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      auto *const self = HiddenWindowOwner<TSockConnection>(window);
      if(self == nullptr || self->destroying)
         return platform::default_window_proc(window, message, wparam, lparam);
      switch(message)
      {
      case SockWindowMessage::MessagesWaiting:
         self->Deliver();
         return 0;
      case SockWindowMessage::WatchdogExpired:
         if(self->Router != nullptr)
            self->Router->OnConnectionClosed(
               SockCloseReason::HeartBeatFailed, SockCloseReasonText(SockCloseReason::HeartBeatFailed));
         return 0;
      case SockWindowMessage::Closed:
         self->OnClosed(static_cast<std::int32_t>(wparam));
         return 0;
      case SockWindowMessage::Connected:
         if(self->Router != nullptr)
            self->Router->ConnectionConnected(self);
         return 0;
      default:
         return platform::default_window_proc(window, message, wparam, lparam);
      }
   }
}
