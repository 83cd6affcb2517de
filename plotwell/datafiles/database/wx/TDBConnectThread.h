#ifndef PLOTWELL_DATAFILES_DATABASE_WX_TDBCONNECTTHREAD_H
#define PLOTWELL_DATAFILES_DATABASE_WX_TDBCONNECTTHREAD_H

#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "platform/Mutex.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace Plotwell
{
   // Opens a connection on a worker thread, one attempt. While it runs the
   // connection belongs to the thread: the caller touches it again only
   // once Finished() holds. The connection's reason for a failure is kept
   // for the GUI thread (Reason), which shows it; the connection's own
   // OnError is put back when the attempt ends.
   class TDBConnectThread
   {
   public:
      explicit TDBConnectThread(TQelDBConnection &connection);
      // Waits for the attempt.
      ~TDBConnectThread();
      TDBConnectThread(TDBConnectThread const &) = delete;
      TDBConnectThread &operator=(TDBConnectThread const &) = delete;

      // OnTerminate runs on the worker thread as its last act.
      void Start(std::function<void()> OnTerminate = {});
      // Safe from any thread.
      bool Finished() const noexcept { return finished.load(); }
      // The failure's text, empty after a success; once Finished().
      std::string Reason() const;

      // Kept as it always was: nothing reads it.
      int TimeOut = 0;

   private:
      void Execute();

      platform::Mutex criticalSection;
      TQelDBConnection &dbConnection;
      TQELDBErrorEvent savedOnError;
      std::function<void()> onTerminate;
      mutable platform::Mutex reasonLock;
      std::string reason QEL_GUARDED_BY(reasonLock);
      std::atomic<bool> finished{false};
      std::thread worker;
   };
}

#endif
