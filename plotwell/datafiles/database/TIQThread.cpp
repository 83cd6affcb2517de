/*
 * Reads what the opening of a table needs on a worker thread: first its columns and rows, then
 * whether it is registered and listed, and its column metadata. Execute stores each stage under
 * the lock before it posts the matching news, so an owner that waits for the news finds the
 * results in place. Rows and metadata are moved out and can be taken once; the other results are
 * copied. No news is posted once the thread is terminated.
 */
#include "plotwell/datafiles/database/TIQThread.h"

#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/runtime/AsciiText.h"

#include <algorithm>

namespace Plotwell
{
   TIQThread::TIQThread(std::string TableName, std::string CreationString, platform::WindowHandle OwnerWindow,
      std::int32_t Rows):
      TDBThread(std::move(CreationString)),
      FTableName(std::move(TableName)), FOwnerWindowHandle(OwnerWindow), FRows(Rows)
   {
   }

   TIQThread::~TIQThread()
   {
      // Execute uses this class's members, so the thread has to end here, before they are
      // destroyed.
      Stop();
   }

   std::unique_ptr<TQelDBQueryResult> TIQThread::TakeResult()
   {
      platform::LockGuard guard(lock);
      return std::move(result);
   }

   std::string TIQThread::Failure()
   {
      platform::LockGuard guard(lock);
      return failure;
   }

   std::vector<std::string> TIQThread::Columns()
   {
      platform::LockGuard guard(lock);
      return FColumnText;
   }

   bool TIQThread::Exists()
   {
      platform::LockGuard guard(lock);
      return exists;
   }

   std::unique_ptr<TQelDBQueryResult> TIQThread::TakeMetadata()
   {
      platform::LockGuard guard(lock);
      return std::move(metadata);
   }

   void TIQThread::Tell(std::uint32_t News)
   {
      if(!Terminated())
         platform::post_message(FOwnerWindowHandle, TM_INDEXER_NEWS, News, 0);
   }

   bool TIQThread::TableExists(TQelDBConnection &Connection)
   {
      std::vector<std::string> registered, listed;
      Connection.GetTablesFromMetaTable(registered, false);
      Connection.GetTables(listed, false);
      auto const named = [&](std::vector<std::string> const &names) {
         return std::any_of(names.begin(), names.end(), [&](std::string const &name) { return SameText(name, FTableName); });
      };
      // Both lists must name the table: one that is registered but no longer listed counts as
      // absent.
      return named(registered) && named(listed);
   }

   void TIQThread::Execute()
   {
      auto rows = std::make_unique<TQelDBQueryResult>(FTableName);
      TQelDBConnection *const connection = OpenConnection();
      std::vector<std::string> columns;
      if(connection != nullptr)
      {
         // False means that the one-query way does not suit this table. A failed query returns
         // true with no columns, so the two-step way below is not tried after a failure.
         if(!connection->GetDataFirstWithColumns(*rows, FTableName, columns, FRows))
         {
            connection->GetColumnsOfTable(columns, FTableName);
            TColumnList asked = columns;
            if(!columns.empty() && !Terminated())
            {
               if(connection->DataSource().GetDBType() == SQLServerCompact)
                  connection->GetDataFromFirstTime(*rows, FTableName, asked, FRows);
               else
                  connection->GetDataFirst(*rows, FTableName, asked, FRows);
            }
         }
      }
      bool read = false;
      {
         platform::LockGuard guard(lock);
         // A terminated thread's statement fails because it was cancelled; that is not recorded as
         // the table's failure.
         if(!Terminated())
            failure = LastFailure();
         read = failure.empty();
         FColumnText = columns;
         result = std::move(rows);
      }
      Tell(DBTableNews::FirstRows);
      if(connection == nullptr || columns.empty() || !read || Terminated())
      {
         CloseConnection();
         Tell(DBTableNews::Described);
         return;
      }
      bool const found = TableExists(*connection);
      auto meta = std::make_unique<TQelDBQueryResult>(FTableName);
      if(found && !Terminated())
         connection->GetProcessAndUnitsForTable(*meta, columns, FTableName);
      {
         platform::LockGuard guard(lock);
         if(!Terminated())
            failure = LastFailure();
         exists = found;
         metadata = std::move(meta);
      }
      CloseConnection();
      Tell(DBTableNews::Described);
   }
}
