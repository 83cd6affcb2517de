#ifndef PLOTWELL_RUNTIME_TCLIENTSOCKETTHREAD_H
#define PLOTWELL_RUNTIME_TCLIENTSOCKETTHREAD_H

#include "plotwell/runtime/TQelFrameReader.h"
#include "plotwell/runtime/TThread.h"
#include "plotwell/runtime/TThreadContextOneShot.h"
#include "plotwell/runtime/UriAddress.h"

#include "platform/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Plotwell
{
   class TSockConnection;
   struct TSockSettings;

   // The thread of one TSockConnection, "Socket Thread": it alone touches
   // the socket. It connects, then polls the socket every 10 ms, hands the
   // messages it reads to the connection's received queue, sends what the
   // GUI thread queued, and runs its heartbeat and watchdog timers. It
   // never blocks in a read or a send: a partial frame waits in its reader,
   // a body the socket cannot take now goes on in the next pass.
   //
   // The GUI thread calls Send, Terminate and the counters; everything else
   // is the thread's own.
   class TClientSocketThread: public TThread
   {
   public:
      TClientSocketThread(TSockConnection &Owner, std::string ipAddr, std::int32_t ipPort, TAddressType type,
         bool UseWatchdog, bool ForceIPV4, TSockSettings const &settings);
      ~TClientSocketThread() override;

      // Queues the message (taking the caller's added reference); any thread.
      void Send(TQelMsg *msg);
      bool SocketValid() const noexcept { return ClientSocket.load() >= 0; }
      // Passes of the loop so far; tests wait on it.
      std::uint32_t Passes() const noexcept { return passes.load(); }
      std::size_t WaitingToSend() const;

      // Socket threads that run (started and not yet ended), process-wide.
      static std::size_t Running() noexcept;

   protected:
      void Execute() override;

   private:
      bool Connect();
      void TraceConnectFailure() const;
      // False when the stream from the peer is broken.
      bool HandOver();
      // False on a send error.
      bool Transmit();
      void HeartBeatTrigger();
      void WatchdogExpired();
      void QueueHeartbeat();
      void Post(std::uint32_t message, std::uintptr_t wparam);
      void CloseSocket() noexcept;

      TSockConnection &Owner;
      std::string const ipAddr;
      std::int32_t const ipPort;
      TAddressType const addressType;
      bool const useWatchdog;
      bool const forceIPV4;
      std::uint32_t const heartBeatInterval;
      std::uint32_t const watchdogInterval;
      std::uint32_t const lateTolerance;
      TSockSettings const &settings;

      std::atomic<int> ClientSocket{-1};
      mutable platform::Mutex OutMsgQueueCriticalSection;
      std::deque<TQelMsg *> TxMsgList QEL_GUARDED_BY(OutMsgQueueCriticalSection);
      // Bytes of the first message of TxMsgList (header and body) sent so far.
      std::size_t sendOffset = 0;
      TQelFrameReader reader;
      TThreadContextOneShot QelOneShot;
      std::uint32_t HeartBeatTime = 0;
      std::atomic<std::uint32_t> passes{0};
   };
}

#endif
