#ifndef PLOTWELL_GRAPHS_TSELECTIONSTATISTICS_H
#define PLOTWELL_GRAPHS_TSELECTIONSTATISTICS_H

#include "plotwell/interfaces/iSelectionStatistics.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/TInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"

#include <cstdint>
#include <vector>

namespace Plotwell
{
   class iGraphModel;

   // True for every NaN and both infinities: the exponent bits all set.
   bool IsNanOrInf(double value) noexcept;

   // Average, population deviation, minimum and maximum of the values a
   // plotted selection shows: the rows both in the selection and in the
   // visible range of its horizontal axis, skipping cells that are not
   // finite. Recomputed on 181 about its own selection. The selection must
   // have an axis model when this is made; the last reference frees it,
   // which leaves the graph model it listened to. GUI thread only.
   class TSelectionStatistics: public TInterfacedObject, public iObserver, public iSelectionStatistics
   {
   public:
      explicit TSelectionStatistics(iViewSelection *selection);
      ~TSelectionStatistics() override;
      TSelectionStatistics(TSelectionStatistics const &) = delete;
      TSelectionStatistics &operator=(TSelectionStatistics const &) = delete;

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override { return {181}; }

      long double GetAverage() override { return FAverage; }
      double GetMaximum() override { return FMaximum; }
      double GetMinimum() override { return FMinimum; }
      long double GetStandardDeviation() override { return FStandardDeviation; }
      bool GetNanDetected() override { return FNanDetected; }
      std::uint32_t GetStartRow() override { return FStartRow; }
      std::uint32_t GetStopRow() override { return FStopRow; }
      void CalculateStats() override;

      // Its selection goes or leaves its axis: it stops listening and
      // measures nothing more.
      void Detach();

   private:
      iViewSelection *FSelection;
      std::vector<float> FDataArray;
      float FAverage = 0;
      float FStandardDeviation = 0;
      double FMinimum = 0;
      double FMaximum = 0;
      bool FNanDetected = false;
      std::uint32_t FStartRow = 0;
      std::uint32_t FStopRow = 0;
      // The model subscribed to at creation: the one to leave again.
      iGraphModel *FGraphModel = nullptr;
   };
}

#endif
