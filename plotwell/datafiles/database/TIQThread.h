#ifndef PLOTWELL_DATAFILES_DATABASE_TIQTHREAD_H
#define PLOTWELL_DATAFILES_DATABASE_TIQTHREAD_H

#include "plotwell/datafiles/database/TDBThread.h"

#include "platform/MessageWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The opening thread of a table, on a connection of its own, so that
   // opening never waits on the GUI thread: the table's columns and its
   // first Rows rows, asked for before anything else, then news 97; then
   // whether the table is one of the database's registered tables and its
   // columns' metadata, then news 98, and the thread ends. What it read
   // stays with the thread until the owner takes it, so a reader that goes
   // first frees it with the thread.
   class TIQThread: public TDBThread
   {
   public:
      TIQThread(std::string TableName, std::string CreationString, platform::WindowHandle OwnerWindow,
         std::int32_t Rows);
      ~TIQThread() override;

      // The first rows once news 97 has come, once; empty when the query
      // failed or gave no rows. GUI thread, after the news.
      std::unique_ptr<TQelDBQueryResult> TakeResult();
      // Why the first rows, or after news 98 the checks, gave nothing;
      // empty when they ran. GUI thread, after the news.
      std::string Failure();
      // The table's columns as the thread read them. GUI thread, after news 97.
      std::vector<std::string> Columns();
      // After news 98: whether the table is registered and listed, and the
      // metadata of its columns (name, process, units). GUI thread.
      bool Exists();
      std::unique_ptr<TQelDBQueryResult> TakeMetadata();

   protected:
      void Execute() override;

   private:
      void Tell(std::uint32_t News);
      bool TableExists(TQelDBConnection &Connection);

      std::string const FTableName;
      platform::WindowHandle const FOwnerWindowHandle;
      std::int32_t const FRows;
      platform::Mutex lock;
      std::vector<std::string> FColumnText QEL_GUARDED_BY(lock);
      std::unique_ptr<TQelDBQueryResult> result QEL_GUARDED_BY(lock);
      std::unique_ptr<TQelDBQueryResult> metadata QEL_GUARDED_BY(lock);
      bool exists QEL_GUARDED_BY(lock) = false;
      std::string failure QEL_GUARDED_BY(lock);
   };
}

#endif
