#include "plotwell/datafiles/database/TIQThread.h"

#include "plotwell/datafiles/TIndexInfo.h"

namespace Plotwell
{
   TIQThread::TIQThread(std::string TableName, std::string CreationString, platform::WindowHandle OwnerWindow,
      std::vector<std::string> Columns):
      TDBThread(std::move(CreationString)),
      FTableName(std::move(TableName)), FOwnerWindowHandle(OwnerWindow), FColumnText(std::move(Columns))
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
         TColumnList columns = FColumnText;
         if(connection->DataSource().GetDBType() == SQLServerCompact)
            connection->GetDataFromFirstTime(*rows, FTableName, columns, 20);
         else
            connection->GetDataFirst(*rows, FTableName, columns, 20);
      }
      if(!Terminated())
         failure = LastFailure();
      CloseConnection();
      result = std::move(rows);
      if(!Terminated())
         platform::post_message(FOwnerWindowHandle, TM_INDEXER_NEWS, DBTableNews::FirstRows, 0);
   }
}
