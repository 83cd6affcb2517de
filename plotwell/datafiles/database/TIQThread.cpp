#include "plotwell/datafiles/database/TIQThread.h"

#include "plotwell/datafiles/TIndexInfo.h"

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
      Stop();
   }

   std::unique_ptr<TQelDBQueryResult> TIQThread::TakeResult()
   {
      // The news is posted after Execute is done with the result.
      WaitFor();
      return std::move(result);
   }

   void TIQThread::Execute()
   {
      auto rows = std::make_unique<TQelDBQueryResult>(FTableName);
      if(TQelDBConnection *connection = OpenConnection())
      {
         connection->GetColumns(FColumnText, FTableName, false);
         TColumnList columns = FColumnText;
         if(!FColumnText.empty() && !Terminated())
         {
            if(connection->DataSource().GetDBType() == SQLServerCompact)
               connection->GetDataFromFirstTime(*rows, FTableName, columns, FRows);
            else
               connection->GetDataFirst(*rows, FTableName, columns, FRows);
         }
      }
      if(!Terminated())
         failure = LastFailure();
      CloseConnection();
      result = std::move(rows);
      if(!Terminated())
         platform::post_message(FOwnerWindowHandle, TM_INDEXER_NEWS, DBTableNews::FirstRows, 0);
   }
}
