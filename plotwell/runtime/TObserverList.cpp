/*
 * Keeps references to observers in a vector and delivers a message by walking it backwards.
 * Append, RemoveFirst and Notify check the calling thread before they touch the vector, and each
 * access takes the lock for that one step.
 */
#include "plotwell/runtime/TObserverList.h"

#include <utility>

namespace Plotwell
{
   TObserverList::TObserverList() = default;

   TObserverList::~TObserverList()
   {
      Clear();
   }

   void TObserverList::Append(iObserver *observer)
   {
      owner.check("TObserverList::Append (observers belong to the GUI thread)");
      // Built before the lock is taken, so only the move into the vector happens under it.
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
      owner.check("TObserverList::RemoveFirst (observers belong to the GUI thread)");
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
      // Emptied by a swap under the lock and destroyed after it, so an observer freed here that
      // calls back finds an empty, unlocked list.
      std::vector<IntfPtr<iObserver>> removed;
      {
         platform::LockGuard guard(lock);
         removed.swap(observers);
      }
   }

   void TObserverList::Notify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) const
   {
      owner.check("TObserverList::Notify (observers belong to the GUI thread)");
      if(ObsMessage > 255)
         return;
      // With three observers i runs 2, 1, 0. Going backwards, an observer that removes itself
      // shifts only entries already visited.
      for(std::size_t i = Count(); i-- > 0;)
      {
         // This local reference keeps a counted observer alive through its own call, even if it
         // unsubscribes there.
         IntfPtr<iObserver> const observer = At(i);
         if(observer && observer->GetSubscribedMessages().Contains(ObsMessage))
            observer->ObserverNotify(Sender, ObsMessage, tag);
      }
   }
}
