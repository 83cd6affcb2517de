#include "plotwell/runtime/TObserverList.h"

#include "platform/ThreadId.h"

#include <cassert>
#include <utility>

namespace Plotwell
{
   TObserverList::TObserverList(): owner_thread(platform::current_thread_id())
   {
   }

   TObserverList::~TObserverList()
   {
      Clear();
   }

   void TObserverList::CheckThread() const noexcept
   {
      assert(platform::current_thread_id() == owner_thread && "observers belong to the GUI thread");
   }

   void TObserverList::Append(iObserver *observer)
   {
      CheckThread();
      IntfPtr<iObserver> held(observer);
      platform::LockGuard guard(lock);
      observers.push_back(std::move(held));
   }

   bool TObserverList::Contains(iObserver *observer) const
   {
      platform::LockGuard guard(lock);
      for(auto const &held: observers)
         if(held.get() == observer)
            return true;
      return false;
   }

   bool TObserverList::RemoveFirst(iObserver *observer)
   {
      CheckThread();
      // The reference is dropped outside the lock: a counted observer freed
      // by it may unsubscribe from this very list in its destructor.
      IntfPtr<iObserver> removed;
      {
         platform::LockGuard guard(lock);
         for(auto it = observers.begin(); it != observers.end(); ++it)
            if(it->get() == observer)
            {
               removed = std::move(*it);
               observers.erase(it);
               break;
            }
      }
      return removed.get() != nullptr;
   }

   std::size_t TObserverList::Count() const
   {
      platform::LockGuard guard(lock);
      return observers.size();
   }

   IntfPtr<iObserver> TObserverList::At(std::size_t position) const
   {
      platform::LockGuard guard(lock);
      return position < observers.size() ? observers[position] : IntfPtr<iObserver>();
   }

   void TObserverList::Clear()
   {
      std::vector<IntfPtr<iObserver>> removed;
      {
         platform::LockGuard guard(lock);
         removed.swap(observers);
      }
   }

   void TObserverList::Notify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) const
   {
      CheckThread();
      if(ObsMessage > 255)
         return;
      for(std::size_t i = Count(); i-- > 0;)
      {
         IntfPtr<iObserver> const observer = At(i);
         if(observer && observer->GetSubscribedMessages().Contains(ObsMessage))
            observer->ObserverNotify(Sender, ObsMessage, tag);
      }
   }
}
