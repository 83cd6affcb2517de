#ifndef TESTSUPPORT_PLOTWELL_PROCESSINFOS_H
#define TESTSUPPORT_PLOTWELL_PROCESSINFOS_H

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"

#include <cstdint>
#include <vector>

namespace testsupport::plotwell
{
   // The outputs of a test's file, kept while the test runs: a histogram
   // of bins from low to high, an FFT of 1024 points every 0.01 s by
   // default, each from the start column over as many columns as bins.
   struct ProcessInfos
   {
      std::vector<Plotwell::IntfPtr<Plotwell::iProcessFieldInfo>> kept;

      Plotwell::THistogramInfo *Histogram(std::int32_t bins, double low, double high, std::uint32_t start = 2)
      {
         auto *info = new Plotwell::THistogramInfo;
         info->SetNumberOfBins(bins);
         info->SetLowLimit(low);
         info->SetHighLimit(high);
         Place(*info, start, bins);
         return info;
      }
      Plotwell::TFFTInfo *FFT(Plotwell::TFFTOption option, std::int32_t bins, std::int32_t points = 1024,
         double interval = 0.01, std::uint32_t start = 2)
      {
         auto *info = new Plotwell::TFFTInfo;
         info->SetOptions(option);
         info->SetNumberOfBins(bins);
         info->SetNumberOfPoints(points);
         info->SetSampleInterval(interval);
         Place(*info, start, bins);
         return info;
      }

   private:
      void Place(Plotwell::TProcessFieldInfo &info, std::uint32_t start, std::int32_t bins)
      {
         info.SetStartColumn(start);
         info.SetStopColumn(start + static_cast<std::uint32_t>(bins) - 1);
         kept.emplace_back(static_cast<Plotwell::iProcessFieldInfo *>(&info));
      }
   };
}

#endif
