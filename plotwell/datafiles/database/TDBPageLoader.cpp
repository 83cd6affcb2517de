/*
 * Runs a worker thread that answers page requests from a queue guarded by one mutex. Ask puts a
 * page at the front and wakes the thread; Execute takes the front one, queries it unless the
 * shared pages hold it already, files the result and posts a message to the owner window. Shutdown
 * and Leave raise the same flag to end the loop and differ only in whether they wait for the
 * thread.
 */
#include "plotwell/datafiles/database/TDBPageLoader.h"

#include "plotwell/datafiles/TIndexInfo.h"

#include "platform/Clock.h"

#include <algorithm>

namespace Plotwell
{
   TDBPageLoader::TDBPageLoader(TDBPageQuery Query, std::string CreationString, std::shared_ptr<TDBTableShared> Shared,
      platform::WindowHandle Owner):
      TDBThread(std::move(CreationString)),
      FQuery(std::move(Query)), FSharedOwner(std::move(Shared)), FShared(*FSharedOwner), FOwnerWindowHandle(Owner)
   {
   }

   TDBPageLoader::~TDBPageLoader()
   {
      // The thread works on this object's members, so it has to be over before they are destroyed;
      // the base destructor would run too late.
      Shutdown();
   }

   void TDBPageLoader::Ask(std::uint32_t Page, bool Last)
   {
      std::uint32_t dropped = 0;
      bool drop = false;
      {
         platform::LockGuard guard(lock);
         // Asking again moves a queued page to the front with the new Last, so a page is queued at
         // most once.
         std::erase_if(asks, [&](TAsk const &ask) { return ask.Page == Page; });
         asks.push_front({Page, Last});
         if(asks.size() > MaxAsks)
         {
            dropped = asks.back().Page;
            drop = true;
            asks.pop_back();
         }
      }
      wake.notify_one();
      if(drop)
         News(DBTableNews::PageDropped, dropped);
   }

   void TDBPageLoader::Shutdown()
   {
      {
         platform::LockGuard guard(lock);
         // Set under the lock, so that the thread cannot miss the wake between testing the flag
         // and going to sleep.
         ending = true;
      }
      wake.notify_one();
      Stop();
   }

   void TDBPageLoader::Leave()
   {
      {
         platform::LockGuard guard(lock);
         ending = true;
      }
      wake.notify_one();
      Abandon();
   }

   std::unique_ptr<TQelDBQueryResult> TDBPageLoader::TakeShort(std::uint32_t Page)
   {
      platform::LockGuard guard(lock);
      auto const at = shorts.find(Page);
      if(at == shorts.end())
         return nullptr;
      auto taken = std::move(at->second);
      shorts.erase(at);
      return taken;
   }

   std::string TDBPageLoader::Failure()
   {
      platform::LockGuard guard(lock);
      return failure;
   }

   void TDBPageLoader::News(std::uint32_t Code, std::uint32_t Page)
   {
      platform::post_message(FOwnerWindowHandle, TM_INDEXER_NEWS, Code, static_cast<std::intptr_t>(Page));
   }

   void TDBPageLoader::Execute()
   {
      TQelDBConnection *const connection = OpenConnection();
      for(;;)
      {
         TAsk ask{};
         {
            // The wait takes the mutex itself, so the analysis sees it held.
            platform::LockGuard guard(lock);
            while(!ending && asks.empty())
               wake.wait(lock);
            if(ending || Terminated())
               break;
            ask = asks.front();
            asks.pop_front();
         }
         // A connection that could not be opened is reported below the loop, with page 0.
         if(connection == nullptr)
            break;
         if(FShared.IsStored(ask.Page))
         {
            News(DBTableNews::PageLoaded, ask.Page);
            continue;
         }
         auto result = std::make_unique<TQelDBQueryResult>(FQuery.TableName);
         bool const whole = QueryDBPage(*connection, FShared, FQuery, ask.Page, *result);
         // Tested before the status: a query broken off by the end of the thread is no failure to
         // report.
         if(Terminated())
            break;
         if(connection->LastDBStatusForQuery() != dbSuccess)
         {
            {
               platform::LockGuard guard(lock);
               failure = LastFailure();
            }
            News(DBTableNews::PagesFailed, ask.Page);
            break;
         }
         result->FTag = static_cast<std::int32_t>(platform::tick_count());
         if(whole || (ask.Last && result->GetNumRows() > 0))
            FShared.Store(ask.Page, result);
         else
         {
            platform::LockGuard guard(lock);
            shorts[ask.Page] = std::move(result);
         }
         // Posted after the result is filed, so the owner finds the page when the message arrives.
         News(DBTableNews::PageLoaded, ask.Page);
      }
      if(connection == nullptr && !Terminated())
      {
         {
            platform::LockGuard guard(lock);
            failure = LastFailure();
         }
         News(DBTableNews::PagesFailed, 0);
      }
      CloseConnection();
   }
}
