#ifndef PLOTWELL_RUNTIME_TQELINTLIST_H
#define PLOTWELL_RUNTIME_TQELINTLIST_H

#include "plotwell/runtime/TQelKeyedList.h"

#include <string>

namespace Plotwell
{
   // Objects keyed by signed 32-bit numbers (TQelKeyedList tells the rules).
   class TQelIntList: public TQelKeyedList<std::int32_t>
   {
   public:
      using TQelKeyedList::TQelKeyedList;

      // The first position holding the object; -1 when absent.
      std::int32_t IndexOfObject(TObject const *AnObject) const;

      // The keys in list order, as decimal numbers joined by ",".
      std::string GetText() const;
   };
}

#endif
