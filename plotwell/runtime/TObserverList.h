#ifndef PLOTWELL_RUNTIME_TOBSERVERLIST_H
#define PLOTWELL_RUNTIME_TOBSERVERLIST_H

#include "plotwell/runtime/iObserver.h"

#include "platform/Mutex.h"
#include "platform/ThreadOwner.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plotwell
{
   // The ordered observer list of a subject, with its notification pass.
   // Each operation on the list is atomic under the list's own lock; a pass
   // holds no lock while it calls observers, so they may subscribe and
   // unsubscribe (themselves or others) from inside a notification.
   //
   // Everything that changes the list or tells it belongs to the thread that
   // made the list (the GUI thread): a call from another thread throws
   // std::logic_error, in every build, instead of racing a notification.
   class TObserverList
   {
   public:
      TObserverList();
      ~TObserverList();
      TObserverList(TObserverList const &) = delete;
      TObserverList &operator=(TObserverList const &) = delete;

      void Append(iObserver *observer);
      bool Contains(iObserver *observer) const;

      // Removes the earliest occurrence; false when there is none.
      bool RemoveFirst(iObserver *observer);

      std::size_t Count() const;

      // None when the position is at or beyond the end.
      IntfPtr<iObserver> At(std::size_t position) const;

      void Clear();

      // One pass: from the last position of the list as it stands now down
      // to the first, each observer at that position of the live list is
      // asked for its set and told when the set holds the number. Observers
      // added during the pass land behind its start and are not told; a
      // position beyond the shrunk end is passed over. Numbers above 255
      // reach nobody. An exception from an observer ends the pass.
      void Notify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) const;

   private:
      mutable platform::Mutex lock;
      std::vector<IntfPtr<iObserver>> observers QEL_GUARDED_BY(lock);
      platform::ThreadOwner const owner;
   };
}

#endif
