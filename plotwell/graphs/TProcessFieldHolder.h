#ifndef PLOTWELL_GRAPHS_TPROCESSFIELDHOLDER_H
#define PLOTWELL_GRAPHS_TPROCESSFIELDHOLDER_H

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/datafiles/TWindVectorInfo.h"

namespace Plotwell
{
   // One output of a file's process-field list as a setup dialog's list
   // entry: it holds a reference to the info, and reads it as the kind of
   // output it is (none when it is another kind). GUI thread only.
   class TProcessFieldHolder
   {
   public:
      explicit TProcessFieldHolder(iProcessFieldInfo *field): ProcessFieldInfo(field) {}

      IntfPtr<iProcessFieldInfo> const ProcessFieldInfo;

      iFFTInfo *GetFFTInfo() const noexcept { return dynamic_cast<iFFTInfo *>(ProcessFieldInfo.get()); }
      iFFTInfo *FFTFieldInfo() const noexcept { return GetFFTInfo(); }
      iHistogramInfo *GetHistogramInfo() const noexcept { return dynamic_cast<iHistogramInfo *>(ProcessFieldInfo.get()); }
      iRainflowInfo *GetRainflowInfo() const noexcept { return dynamic_cast<iRainflowInfo *>(ProcessFieldInfo.get()); }
      iWindVectorInfo *WindVectorInfo() const noexcept { return dynamic_cast<iWindVectorInfo *>(ProcessFieldInfo.get()); }
   };
}

#endif
