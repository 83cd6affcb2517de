#ifndef PLOTWELL_RUNTIME_TQELINT64LIST_H
#define PLOTWELL_RUNTIME_TQELINT64LIST_H

#include "plotwell/runtime/TQelKeyedList.h"

namespace Plotwell
{
   // Objects keyed by signed 64-bit numbers (TQelKeyedList tells the rules),
   // with a sort.
   class TqelInt64List: public TQelKeyedList<std::int64_t>
   {
   public:
      using TQelKeyedList::TQelKeyedList;

      // Negative, zero or positive as a goes before, with or after b.
      using TCompare = int (*)(Entry const &a, Entry const &b);

      // With a comparison: ascending by it. Without: by descending key, two
      // keys compared by the sign of the low 32 bits of their difference
      // (so most recent tags stand first). The index is not touched.
      void Sort(TCompare Compare = nullptr);
   };
}

#endif
