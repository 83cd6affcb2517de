#ifndef PLOTWELL_DATAFILES_DATABASE_TDBTHREAD_H
#define PLOTWELL_DATAFILES_DATABASE_TDBTHREAD_H

#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/runtime/TThread.h"

#include "platform/Mutex.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <string>

namespace Plotwell
{
   // What a table's threads tell the reader's window with TM_INDEXER_NEWS
   // (the news code in the first parameter).
   namespace DBTableNews
   {
      constexpr std::uint32_t FirstRows = 97;          // the opening thread has the first rows
      constexpr std::uint32_t Described = 98;          // the opening thread has checked the table, and ended
      constexpr std::uint32_t RowsIndexed = 195;       // data: the rows indexed so far
      constexpr std::uint32_t IndexingFinished = 220;
      constexpr std::uint32_t DuplicateFound = 227;
      constexpr std::uint32_t InfoLine = 228;          // a line waits in the indexer's queue
      constexpr std::uint32_t CutShort = 229;          // data: the rows read before a query failed
      constexpr std::uint32_t PageLoaded = 230;        // data: the page the page loader read
      constexpr std::uint32_t PagesFailed = 231;       // the page loader's connection failed; it reads no more
      constexpr std::uint32_t PageDropped = 232;       // data: a page asked for that newer asks pushed out
   }

   // From the reader to its indexer: the first parameter is a page number.
   constexpr std::uint32_t TM_LOAD_PAGE = 1110;

   // A thread of a database table with a connection of its own, made and
   // used on the thread from the creation string. Cancel, from any other
   // thread, stops the statement that runs, so that ending the thread
   // never waits for a long query.
   class TDBThread: public TThread
   {
   public:
      explicit TDBThread(std::string CreationString);
      ~TDBThread() override;

      // Terminates the thread and cancels its statement; any thread.
      void Cancel();
      // Cancels until the thread has ended, then joins it; any thread but its own.
      void Stop();
      // Lets the thread go without waiting for it, for a server that may not
      // answer: terminated, its statement cancelled from a thread of its own
      // (a driver's cancel may itself wait for the server), and the object
      // freed once Execute has ended. Do not touch it after; whatever
      // Execute uses must outlive it or be shared with it.
      void Abandon();

   protected:
      // The thread's connection, opened; none when the creation string
      // names no data source or the connection does not open. Thread only.
      TQelDBConnection *OpenConnection();
      void CloseConnection();
      // Why the thread's connection last failed; empty when it did not. Thread only.
      std::string LastFailure();

      std::string const FCreationString;

   private:
      platform::Mutex lock;
      std::unique_ptr<TQelDBConnection> DBConnection QEL_GUARDED_BY(lock);
      std::thread canceller;
   };
}

#endif
