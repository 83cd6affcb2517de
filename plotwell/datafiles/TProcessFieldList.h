#ifndef PLOTWELL_DATAFILES_TPROCESSFIELDLIST_H
#define PLOTWELL_DATAFILES_TPROCESSFIELDLIST_H

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/datafiles/TWindVectorInfo.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // A file's process-field infos, and the recognition that makes them from
   // the processing strings of its header, passed in field order.
   class TProcessFieldList
   {
   public:
      // One processing string of the field with 0-based index q. The binary
      // files' headers code the spectra options otherwise: an FFT's option is
      // its third part mod 10 (no high index); an FTS's fourth part x gives
      // the option x mod 10, the spectrum option x > 99 and the weighting
      // function (x mod 100) div 10. Database tables mark rainflow by "RFH,"
      // alone (rfs_rainflow false).
      void Recognize(std::string_view processing, std::uint32_t q, bool binary_file = false, bool rfs_rainflow = true);

      // Groups that run past the last column end at it; a clipped histogram
      // or FFT gets the distance between its ends as bins or points.
      void Clip(std::uint32_t max_columns);

      void Clear();
      // An info a reader found otherwise, added as it stands.
      void Add(iProcessFieldInfo *info)
      {
         if(info != nullptr)
            items.emplace_back(info);
      }
      std::vector<IntfPtr<iProcessFieldInfo>> const &Items() const noexcept { return items; }
      std::size_t Count() const noexcept { return items.size(); }
      iProcessFieldInfo *Get(std::size_t index) const { return items.at(index).get(); }

   private:
      std::vector<IntfPtr<iProcessFieldInfo>> items;
      IntfPtr<TRainflowInfo> last_rainflow;
      IntfPtr<THistogramInfo> last_histogram;
      IntfPtr<TFFTInfo> last_fft;
      IntfPtr<TWindVectorInfo> last_wind_vector;
   };
}

#endif
