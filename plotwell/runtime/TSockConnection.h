#ifndef PLOTWELL_RUNTIME_TSOCKCONNECTION_H
#define PLOTWELL_RUNTIME_TSOCKCONNECTION_H

#include "plotwell/runtime/TQelConnection.h"
#include "plotwell/runtime/UriAddress.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class TClientSocketThread;

   // What the socket thread posts to its connection's hidden window.
   namespace SockWindowMessage
   {
      constexpr std::uint32_t MessagesWaiting = 3176;
      constexpr std::uint32_t WatchdogExpired = 3177;
      constexpr std::uint32_t Closed = 3178;    // wparam: the reason code
      constexpr std::uint32_t Connected = 3179;
   }

   // Why a connection ended: the codes handed to the sessions.
   namespace SockCloseReason
   {
      constexpr std::int32_t ServerShutDown = 3;     // the peer closed, or a read or send failed
      constexpr std::int32_t NormalShutdown = 4;     // ended from this side
      constexpr std::int32_t HeartBeatFailed = 5;
      constexpr std::int32_t ConnectFailed = 8;
      constexpr std::int32_t ManuallyDisconnected = 9;
   }
   // The text of a reason code 1 to 10 (those spellings are the peer's
   // own); empty for the others.
   std::string SockCloseReasonText(std::int32_t code);

   // One address the resolver found.
   struct TResolvedAddress
   {
      int family = AF_UNSPEC;
      socklen_t length = 0;
      sockaddr_storage address{};
   };
   // Resolves host and port (decimal text) for TCP stream sockets of the
   // family (AF_INET or AF_UNSPEC), in the order to try them. Called on
   // socket threads.
   using TSockResolver =
      std::function<std::vector<TResolvedAddress>(std::string const &host, std::string const &port, int family)>;
   // The system's resolver (getaddrinfo).
   std::vector<TResolvedAddress> SystemResolve(std::string const &host, std::string const &port, int family);

   // The intervals of the heartbeat and the watchdog (milliseconds of the
   // tick count) and the resolver, fixed for a connection when it is made.
   struct TSockSettings
   {
      std::uint32_t HeartBeat = 60000;      // a heartbeat after this long without sending
      std::uint32_t Watchdog = 240000;      // the connection fails after this long without receipt
      std::uint32_t LateTolerance = 241000; // a watchdog later than this ran late (the machine slept)
      TSockResolver Resolver;               // empty: SystemResolve
   };

   // The TCP connection of a router: its socket thread connects, frames and
   // unframes; the thread's reports reach the router on the GUI thread
   // through a hidden window made by createClientSide on that thread.
   //
   // GUI thread, except the members marked for the socket thread.
   class TSockConnection: public TQelConnection
   {
   public:
      // The address is a host name, or an address text whose port (if
      // written) is not used: ipPort is the port. No thread yet.
      static TSockConnection *createClientSide(
         std::string const &ipAddr, std::int32_t ipPort, bool UseWatchdog = true, bool ForceIPV4 = false);
      ~TSockConnection() override;
      TSockConnection(TSockConnection const &) = delete;
      TSockConnection &operator=(TSockConnection const &) = delete;

      bool GetPaused() override { return FPaused.load(); }
      void SetPaused(bool paused) override { FPaused.store(paused); }
      // Starts the thread when none exists.
      void openConnection() override;
      bool getIsOpened() override;
      void sendMsg(TQelMsg *msg) override;
      // Ends the thread and waits for it.
      void finalizeConnectionCommunication() override;
      // Detached from the router; the connection frees itself once its
      // thread has ended.
      void AbandonConnection() override;

      std::string const &IpAddr() const noexcept { return FipAddr; }
      std::int32_t IpPort() const noexcept { return FipPort; }
      TAddressType AddressType() const noexcept { return FAddressType; }
      bool UseWatchdog() const noexcept { return FUseWatchdog; }
      bool ForceIPV4() const noexcept { return FForceIPV4; }
      platform::WindowHandle MessageWindow() const noexcept { return MessageHWnd; }
      // None until openConnection, and again after finalizeConnectionCommunication.
      TClientSocketThread *Thread() const noexcept { return ClientThread; }

      // The settings of the connections made from now on; GUI thread.
      static TSockSettings DefaultSettings();
      static void SetDefaultSettings(TSockSettings settings);

      // The most bytes of received messages (frame headers counted) that
      // may wait for the GUI thread: room for a frame of the greatest
      // length and more. A peer that sends more than the GUI thread takes
      // is dropped there.
      static constexpr std::size_t MaxReceivedBytes = 32u << 20;

      // Received messages waiting for the GUI thread, and the most that
      // ever waited; any thread.
      std::size_t ReceivedWaiting() const;
      std::size_t MostReceivedWaiting() const;
      // The same in bytes, frame headers counted.
      std::size_t ReceivedBytesWaiting() const;
      std::size_t MostReceivedBytesWaiting() const;

      // The socket thread's side: queues a received message (with its
      // reference); false, queueing nothing, when it would take the bytes
      // waiting past MaxReceivedBytes.
      bool QueueReceived(TQelMsg *msg);

   private:
      TSockConnection(std::string host, std::int32_t port, TAddressType type, bool UseWatchdog, bool ForceIPV4);
      static std::intptr_t WindowProc(
         platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
      void Deliver();
      void OnClosed(std::int32_t code);
      void ReleaseReceived();
      void EndThread();

      std::string FipAddr;
      std::int32_t FipPort;
      TAddressType FAddressType;
      bool FUseWatchdog;
      bool FForceIPV4;
      TSockSettings settings;
      TClientSocketThread *ClientThread = nullptr;
      bool destroying = false;
      bool abandoned = false;
      bool closedSeen = false;   // the thread's closing message was handled
      // Cleared when the object goes: a delivery that freed us stops.
      std::shared_ptr<bool> alive = std::make_shared<bool>(true);
      platform::WindowHandle MessageHWnd = platform::WindowHandle::none;
      mutable platform::Mutex MsgQueueCriticalSection;
      std::deque<TQelMsg *> MsgQueue QEL_GUARDED_BY(MsgQueueCriticalSection);
      std::size_t mostQueued QEL_GUARDED_BY(MsgQueueCriticalSection) = 0;
      std::size_t queuedBytes QEL_GUARDED_BY(MsgQueueCriticalSection) = 0;
      std::size_t mostQueuedBytes QEL_GUARDED_BY(MsgQueueCriticalSection) = 0;
      std::atomic<bool> FPaused{false};
   };
}

#endif
