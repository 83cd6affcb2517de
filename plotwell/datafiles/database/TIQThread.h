#ifndef PLOTWELL_DATAFILES_DATABASE_TIQTHREAD_H
#define PLOTWELL_DATAFILES_DATABASE_TIQTHREAD_H

#include "plotwell/datafiles/database/TDBThread.h"

#include "platform/MessageWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The first-rows thread of a table: one query of its first 20 rows, then
   // news 97 to the owner's window. The result stays with the thread until
   // the owner takes it, so a reader that goes first frees it with the thread.
   class TIQThread: public TDBThread
   {
   public:
      TIQThread(std::string TableName, std::string CreationString, platform::WindowHandle OwnerWindow,
         std::vector<std::string> Columns);
      ~TIQThread() override;

      // The result once news 97 has come; empty when the query failed or
      // gave no rows. GUI thread, after the news.
      std::unique_ptr<TQelDBQueryResult> TakeResult();
      // Why the query gave nothing; empty when it ran. GUI thread, after the news.
      std::string const &Failure() const noexcept { return failure; }

   protected:
      void Execute() override;

   private:
      std::string const FTableName;
      platform::WindowHandle const FOwnerWindowHandle;
      std::vector<std::string> const FColumnText;
      std::unique_ptr<TQelDBQueryResult> result;
      std::string failure;
   };
}

#endif
