#ifndef PLOTWELL_INTERFACES_ISELECTIONSTATISTICS_H
#define PLOTWELL_INTERFACES_ISELECTIONSTATISTICS_H

#include "plotwell/runtime/IInterface.h"

#include <cstdint>

namespace Plotwell
{
   // The figures of the values a selection's graph shows. Counted: the last
   // reference frees it.
   class iSelectionStatistics: public virtual IInterface
   {
   public:
      virtual long double GetAverage() = 0;
      virtual double GetMaximum() = 0;
      virtual double GetMinimum() = 0;
      virtual long double GetStandardDeviation() = 0;
      virtual bool GetNanDetected() = 0;
      virtual std::uint32_t GetStartRow() = 0;
      virtual std::uint32_t GetStopRow() = 0;
      virtual void CalculateStats() = 0;

   protected:
      ~iSelectionStatistics() = default;
   };
}

#endif
