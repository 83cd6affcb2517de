#ifndef EXPRESSION_EXCSYNCHVALUES_H
#define EXPRESSION_EXCSYNCHVALUES_H

#include "core/MsgExcept.h"

namespace Qel::Expression
{
   // The synchronised variables hold no value at their common time.
   class ExcSynchValues: public MsgExcept
   {
   public:
      ExcSynchValues():
         MsgExcept("No matching values for ValueSynch()")
      { }
   };
}

#endif
