#ifndef PLOTWELL_DATAFILES_DATABASE_TDBPAGELOADER_H
#define PLOTWELL_DATAFILES_DATABASE_TDBPAGELOADER_H

#include "plotwell/datafiles/database/TDBTableIndexer.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace Plotwell
{
   // Reads the pages a table's view waits for, on a connection of its own,
   // so that no page read waits on the GUI thread. The newest ask goes
   // first; beyond MaxAsks the oldest are dropped (news 232). A whole page,
   // or the last one, is stored in the shared pages; a short one waits
   // until the owner takes it. News 230 tells that a page came; once a
   // query fails, news 231 and no more reads.
   class TDBPageLoader: public TDBThread
   {
   public:
      static constexpr std::size_t MaxAsks = 64;

      TDBPageLoader(TDBPageQuery Query, std::string CreationString, std::shared_ptr<TDBTableShared> Shared,
         platform::WindowHandle Owner);
      ~TDBPageLoader() override;

      // Asks for the page; Last when it is the table's last, stored however short. Any thread.
      void Ask(std::uint32_t Page, bool Last);
      // Ends the thread and its statement, and waits for it; any thread but its own.
      void Shutdown();
      // Ends the thread without waiting for it (see Abandon).
      void Leave();
      // A short page that came (news 230), once; none when it was stored. Any thread.
      std::unique_ptr<TQelDBQueryResult> TakeShort(std::uint32_t Page);
      // Why the reads ended (news 231). Any thread.
      std::string Failure();

   protected:
      void Execute() override;

   private:
      struct TAsk
      {
         std::uint32_t Page;
         bool Last;
      };
      void News(std::uint32_t Code, std::uint32_t Page);

      TDBPageQuery const FQuery;
      std::shared_ptr<TDBTableShared> const FSharedOwner;
      TDBTableShared &FShared;
      platform::WindowHandle const FOwnerWindowHandle;
      platform::Mutex lock;
      std::condition_variable_any wake;
      std::deque<TAsk> asks QEL_GUARDED_BY(lock);
      bool ending QEL_GUARDED_BY(lock) = false;
      std::map<std::uint32_t, std::unique_ptr<TQelDBQueryResult>> shorts QEL_GUARDED_BY(lock);
      std::string failure QEL_GUARDED_BY(lock);
   };
}

#endif
