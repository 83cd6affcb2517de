#ifndef PLOTWELL_DATAFILES_DATABASE_TIQTHREAD_H
#define PLOTWELL_DATAFILES_DATABASE_TIQTHREAD_H

#include "plotwell/datafiles/database/TDBThread.h"

#include "platform/MessageWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The first-rows thread of a table: on a connection of its own, the
   // table's columns and one query of its first Rows rows, then news 97 to
   // the owner's window. It starts before the reader's own checks, so that
   // the first page is asked for before anything else. The result stays
   // with the thread until the owner takes it, so a reader that goes first
   // frees it with the thread.
   class TIQThread: public TDBThread
   {
   public:
      TIQThread(std::string TableName, std::string CreationString, platform::WindowHandle OwnerWindow,
         std::int32_t Rows);
      ~TIQThread() override;

      // The result once news 97 has come; empty when the query failed or
      // gave no rows. GUI thread, after the news.
      std::unique_ptr<TQelDBQueryResult> TakeResult();
      // Why the query gave nothing; empty when it ran. GUI thread, after the news.
      std::string const &Failure() const noexcept { return failure; }
      // The table's columns as the thread read them. GUI thread, after the news.
      std::vector<std::string> const &Columns() const noexcept { return FColumnText; }

   protected:
      void Execute() override;

   private:
      std::string const FTableName;
      platform::WindowHandle const FOwnerWindowHandle;
      std::int32_t const FRows;
      std::vector<std::string> FColumnText;
      std::unique_ptr<TQelDBQueryResult> result;
      std::string failure;
   };
}

#endif
