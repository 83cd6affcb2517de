/*
 * Gives a worker thread a database connection that it opens and uses itself, while another thread
 * can only cancel what runs on it. The connection pointer is the shared state, so it is changed,
 * and cancelled through, only under the lock. Stop ends the thread by cancelling until Execute has
 * returned; Abandon hands the cancel to a helper thread and lets the object free itself.
 */
#include "plotwell/datafiles/database/TDBThread.h"

#include "plotwell/runtime/Trace.h"

#include <chrono>
#include <thread>

namespace Plotwell
{
   TDBThread::TDBThread(std::string CreationString): FCreationString(std::move(CreationString))
   {
   }

   TDBThread::~TDBThread()
   {
      // The helper calls Cancel on this object, so it must have returned before the members are
      // destroyed.
      if(canceller.joinable())
         canceller.join();
   }

   void TDBThread::Abandon()
   {
      Terminate();
      if(Started() && !Finished())
         canceller = std::thread([this] { Cancel(); });
      ReleaseWhenDone();
   }

   void TDBThread::Stop()
   {
      if(!Started())
         return;
      // A statement may start just after a cancel: cancel again until it ends.
      while(!Finished())
      {
         Cancel();
         std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      WaitFor();
   }

   void TDBThread::Cancel()
   {
      Terminate();
      platform::LockGuard guard(lock);
      if(DBConnection)
         DBConnection->Cancel();
   }

   TQelDBConnection *TDBThread::OpenConnection()
   {
      std::unique_ptr<TQelDataSource> source;
      try
      {
         source = std::make_unique<TQelDataSource>(FCreationString);
      }
      catch(std::exception const &e)
      {
         trace(std::string("Database thread: ") + e.what());
         return nullptr;
      }
      auto connection = std::make_unique<TQelDBConnection>(*source, false);
      TQelDBConnection *opened = connection.get();
      {
         platform::LockGuard guard(lock);
         DBConnection = std::move(connection);
      }
      // A cancel that came before the connection stood finds it terminated here.
      if(Terminated())
         return nullptr;
      opened->Open();
      return opened->Connected() && !Terminated() ? opened : nullptr;
   }

   std::string TDBThread::LastFailure()
   {
      platform::LockGuard guard(lock);
      if(!DBConnection)
         return "No data source.";
      if(DBConnection->Connected() && DBConnection->LastDBStatusForQuery() == dbSuccess)
         return {};
      return DBConnection->LastErrorMessage();
   }

   void TDBThread::CloseConnection()
   {
      // Taken out under the lock but destroyed after it, so that a slow disconnect does not hold
      // up a Cancel from another thread.
      std::unique_ptr<TQelDBConnection> closing;
      {
         platform::LockGuard guard(lock);
         closing = std::move(DBConnection);
      }
   }
}
