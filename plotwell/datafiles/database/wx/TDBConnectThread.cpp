/*
 * Runs one connection attempt on its own thread: the constructor swaps the connection's OnError
 * for one that collects the error texts, Execute connects, and the destructor puts the old handler
 * back.
 */
#include "plotwell/datafiles/database/wx/TDBConnectThread.h"

namespace Plotwell
{
   TDBConnectThread::TDBConnectThread(TQelDBConnection &connection): dbConnection(connection)
   {
      savedOnError = std::move(dbConnection.OnError);
      dbConnection.OnError = [this](TQelDBStatus, std::string const &Reason) {
         platform::LockGuard lock(reasonLock);
         if(!reason.empty())
            reason += "\r\n";
         reason += Reason;
      };
   }

   TDBConnectThread::~TDBConnectThread()
   {
      // The join must come before the handler is put back, as the worker may still call it.
      // Without Start there is nothing to join.
      if(worker.joinable())
         worker.join();
      dbConnection.OnError = std::move(savedOnError);
   }

   void TDBConnectThread::Start(std::function<void()> OnTerminate)
   {
      onTerminate = std::move(OnTerminate);
      worker = std::thread([this] { Execute(); });
   }

   void TDBConnectThread::Execute()
   {
      {
         platform::LockGuard lock(criticalSection);
         dbConnection.SetConnected(true);
      }
      // Set before the callback, which can therefore rely on Finished().
      finished = true;
      if(onTerminate)
         onTerminate();
   }

   std::string TDBConnectThread::Reason() const
   {
      platform::LockGuard lock(reasonLock);
      return reason;
   }
}
