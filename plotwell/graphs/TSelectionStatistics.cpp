/*
 * Measures the part of a selection's column that its graph currently shows. The constructor finds
 * the graph model through the selection's axis model, subscribes to it and takes the first
 * figures; message 181 about the same selection takes them again. Each run narrows a row range by
 * the axis and by the selection, reads the column once into a float array and works out the
 * figures from that array. Detach ends the listening and clears the selection, after which a
 * further run returns at once.
 */
#include "plotwell/graphs/TSelectionStatistics.h"

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/Trace.h"

#include <bit>
#include <cmath>
#include <memory>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint32_t StatsBusyRows = 10000;
      constexpr std::uint32_t StatsBusyStep = 4096;
   }

   // Only the upper 32 bits are needed, as they hold the whole exponent. For 1.0 they are 3FF00000
   // and the test fails; for minus infinity they are FFF00000, and the mask removes the sign to
   // leave 7FF00000.
   bool IsNanOrInf(double value) noexcept
   {
      auto const high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 32);
      return (high & 0x7FF00000u) == 0x7FF00000u;
   }

   TSelectionStatistics::TSelectionStatistics(iViewSelection *selection): FSelection(selection)
   {
      if(iAxisModel *const axis = selection != nullptr ? selection->GetAxisModel() : nullptr)
         FGraphModel = axis->GetGraphModel();
      // The model's observer list keeps a reference while it listens.
      if(FGraphModel != nullptr)
         FGraphModel->Subscribe(this);
      CalculateStats();
   }

   TSelectionStatistics::~TSelectionStatistics() = default;

   // Both fields are cleared before UnSubscribe, because giving up the model's reference may free
   // this object; no member may be touched after that call. A second Detach finds no model and
   // does nothing.
   void TSelectionStatistics::Detach()
   {
      iGraphModel *const model = std::exchange(FGraphModel, nullptr);
      FSelection = nullptr;
      if(model != nullptr)
         model->UnSubscribe(this);
   }

   void TSelectionStatistics::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // The null test matters after Detach: a message with an empty tag would otherwise match the
      // cleared selection.
      if(ObsMessage == 181 && FSelection != nullptr && TagInterface<iViewSelection>(tag) == FSelection)
         CalculateStats();
   }

   void TSelectionStatistics::CalculateStats()
   {
      iViewSelection *const selection = FSelection;
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      iAxisModel *const model = selection != nullptr ? selection->GetAxisModel() : nullptr;
      Chart::Axis *const axis = model != nullptr ? model->GetAxis() : nullptr;
      if(file == nullptr || axis == nullptr)
         return;
      std::uint32_t const lines = file->GetTotalLines();
      // Rows left and right of the visible range drop out.
      std::uint32_t p = selection->GetFirstRowDisplayed();
      while(axis->Minimum() > model->RowToPosition(selection, p) && p < lines)
         ++p;
      // Added in 64 bits so that a large record count cannot wrap. With p = 11 and 100 records the
      // last row is 110; in a file of 105 lines it is then cut to 105.
      std::uint64_t const wide = static_cast<std::uint64_t>(p) + model->GetGraphNumberOfRecords();
      std::uint32_t q = static_cast<std::uint32_t>(wide > 0 ? std::min<std::uint64_t>(wide - 1, 4294967295u) : 0);
      // The window ends within the file: the walk back starts there.
      if(q > lines && lines > 0)
         q = lines;
      while(axis->Maximum() < model->RowToPosition(selection, q) && q > 0)
         --q;
      // Intersects the visible rows with the selection: visible rows 11 to 105 and a selection of
      // 50 to 80 leave 50 to 80.
      if(selection->GetStartRow() > p)
         p = selection->GetStartRow();
      if(selection->GetStopRow() < q)
         q = selection->GetStopRow();
      // A single row is never measured: the previous figures stay.
      if(p >= q)
         return;
      if(TraceListening("trace"))
      {
         trace("Stats starting row = " + IntToStr(p));
         trace("Stats ending row = " + IntToStr(q));
      }
      FStartRow = p;
      FStopRow = q;
      // Both ends count, so rows 50 to 80 are 31 values.
      std::uint64_t const count = static_cast<std::uint64_t>(q) - p + 1;
      std::unique_ptr<TBusyScope> busy;
      if(count > StatsBusyRows)
         busy = std::make_unique<TBusyScope>("Calculating statistics", static_cast<std::int64_t>(count));
      FDataArray.clear();
      FDataArray.reserve(static_cast<std::size_t>(count));
      std::size_t skipped = 0;
      std::int32_t const column = selection->GetColumnIndex();
      // One pass over the column: the records themselves, never the envelope a graph draws.
      std::uint64_t done = 0;
      file->ReadColumn(p, q, column, [&](std::uint32_t, double value) {
         if(busy && done % StatsBusyStep == 0)
            busy->Step(static_cast<std::int64_t>(done));
         // Counts skipped cells too, so progress is measured in rows read. For 10001 rows the
         // steps come at 0, 4096 and 8192, and the last one after the read.
         ++done;
         if(IsNanOrInf(value))
            ++skipped;
         else
            FDataArray.push_back(static_cast<float>(value));
         return true;
      });
      if(busy)
         busy->Step(static_cast<std::int64_t>(count));
      // Set before the test for an empty array, so a range without one finite value still reports
      // it.
      FNanDetected = skipped > 0;
      if(FDataArray.empty())
      {
         FMinimum = FMaximum = std::bit_cast<double>(0xFFF8000000000000ull);
         return;
      }
      std::size_t const n = FDataArray.size();
      long double sum = 0;
      for(float const value: FDataArray)
         sum += value;
      long double const mean = sum / static_cast<long double>(n);
      long double deviation = 0;
      // Divides by n, not n - 1: the values 1 and 3 have mean 2 and squares adding up to 2, which
      // gives a deviation of 1. A single value has deviation 0.
      if(n > 1)
      {
         long double squares = 0;
         for(float const value: FDataArray)
            squares += (mean - value) * (mean - value);
         deviation = std::sqrt(squares / static_cast<long double>(n));
      }
      FAverage = static_cast<float>(mean);
      FStandardDeviation = static_cast<float>(deviation);
      float low = FDataArray.front(), high = FDataArray.front();
      for(float const value: FDataArray)
      {
         if(value < low)
            low = value;
         if(value > high)
            high = value;
      }
      FMinimum = low;
      FMaximum = high;
   }
}
