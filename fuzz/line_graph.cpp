// Builds a line graph over a file whose values and time stamps come from
// the input (not numbers, infinities, stamps that fall back) and drives it
// with the input's operations: selections added and removed, scrolls,
// pages, jumps, axis type and width changes, growth of the file and
// statistics. None may fail or hang, and no series may ever hold a row
// twice: the points that are not gaps carry each row's own value.
#include "fuzz/ByteSource.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TAxisModel.h"
#include "plotwell/graphs/TGraphModel.h"
#include "plotwell/graphs/TSelectionStatistics.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Caps the rows of each file, which stops growth however often the input asks for more.
   constexpr std::uint32_t MaxLines = 3000;
   constexpr int MaxOperations = 48;

   // Values and stamps by row, as the input made them.
   struct FuzzFile: testsupport::plotwell::MemoryViewFile
   {
      // Rows count from 1, so index 0 is a filler: row n sits at index n, and the first stamp is
      // the base that row 1 steps from.
      std::vector<double> values{0.0}, stamps{40000.0};

      double GetElementDouble(std::uint32_t row, std::int32_t) override
      {
         return row > 0 && row < values.size() ? values[row] : std::numeric_limits<double>::quiet_NaN();
      }
      TDateTime GetTimeStamp(std::uint32_t row) override
      {
         // A row past the end repeats the last stamp; the filler entry keeps back() valid before
         // any row is added.
         return row < stamps.size() ? stamps[row] : stamps.back();
      }

      // Takes two bytes per row, one for the value and one for the time step, and appends to both
      // vectors so that they stay the same length.
      void AddRows(fuzzing::ByteSource &input, std::uint32_t count)
      {
         for(std::uint32_t i = 0; i < count && values.size() <= MaxLines; ++i)
         {
            auto const row = static_cast<double>(values.size());
            std::uint8_t const kind = input.byte();
            // Each row has its own band of four magnitudes, so no two rows share a finite value,
            // which Check relies on. Row 5 with kind 0xC1 gives -(20 + 3) = -23; row 6 starts at
            // 24.
            double value = (kind & 1 ? -1.0 : 1.0) * (row * 4 + (kind >> 6));
            // Bits 1 to 3 pick the special values: 2, 4 and 6 replace the number, the other five
            // patterns keep it. Infinities of one sign are equal, so Check passes them only where
            // the series marks them as gaps.
            if((kind & 0x0E) == 0x02)
               value = std::numeric_limits<double>::quiet_NaN();
            else if((kind & 0x0E) == 0x04)
               value = std::numeric_limits<double>::infinity();
            else if((kind & 0x0E) == 0x06)
               value = -std::numeric_limits<double>::infinity();
            values.push_back(value);
            std::uint8_t const step = input.byte();
            // Mostly forward a second; sometimes still, sometimes back.
            double const seconds = step < 200 ? 1.0 : step < 230 ? 0.0 : -static_cast<double>(step - 229);
            // Stamps count days, hence the division. A step byte of 235 moves the stamp back 6
            // seconds, 255 moves it back 26.
            stamps.push_back(stamps.back() + seconds / 86400);
         }
         SetLines(static_cast<std::uint32_t>(values.size() - 1));
      }
   };

   struct Window: TStaticInterfacedObject, iGraphForm
   {
      void ObserverNotify(TObject *, std::uint32_t, TObserverTag) override {}
      TMessageSet GetSubscribedMessages() override { return {}; }
      void BringToFront() override {}
      void Show() override {}
      void SetStayOnTop(bool) override {}
      Chart::Chart *GetChart() override { return &chart; }
      wxWindow *GetWHandle() override { return nullptr; }
      Chart::Chart chart;
   };

   // Aborts if a series has too many points or shows one value twice; as values are unique to
   // their row, a repeated value means a repeated row.
   void Check(Chart::Chart const &chart, std::uint32_t lines, bool ignore_nulls)
   {
      for(std::size_t s = 0; s < chart.SeriesCount(); ++s)
      {
         Chart::Series const &series = chart.SeriesAt(s);
         // This bound holds with nulls ignored too: for 10 lines, 12 points pass and 13 abort.
         if(series.Count() > static_cast<std::size_t>(lines) + 2)
            std::abort();
         if(ignore_nulls)
            continue;   // replacements are ordinary points then, with another row's value
         std::set<double> seen;
         for(std::size_t i = 0; i < series.Count(); ++i)
            if(!series.IsNull(i) && !seen.insert(series.YValue(i)).second)
               std::abort();
      }
   }

   // Gives 0 to lines + 1, so row 0 and the row just past the end are tried too. With 10 lines,
   // bytes 1 and 2 make 258, and 258 % 12 is row 6.
   std::uint32_t RowFrom(fuzzing::ByteSource &input, std::uint32_t lines)
   {
      std::uint32_t const high = input.byte(), low = input.byte();
      return lines == 0 ? 0 : ((high << 8) | low) % (lines + 2);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzing::ByteSource input{data, size};
   // The colours are not held by this function, so they are refilled for every input to start
   // alike.
   RefillSelectionColors();
   testsupport::plotwell::ControllerStandIn controller;
   FuzzFile file, second;
   for(FuzzFile *each: {&file, &second})
   {
      each->SetFields({"TIMESTAMP", "RECORD", "A", "B"});
      each->SetColumnFormat(1, cfInt);
      each->SetColumnFormat(2, cfFloat);
      each->SetColumnFormat(3, cfFloat);
      // Between 3 and 1533 rows; the count byte is read before the bytes of the rows.
      each->AddRows(input, 3 + input.byte() * 6u);
      each->SetTopRow(1);
   }
   controller.files = {&file, &second};
   controller.default_records = 1 + input.byte() * 4u;
   Window window;
   iGraphModel *const model = LineGraphModelCreate("Fuzz", &window, &file);
   controller.graph_model = model;
   // The model hears of growth and closing only through these subscriptions, which cases 9 and 16
   // use.
   file.Subscribe(model->GetObserver());
   second.Subscribe(model->GetObserver());
   std::vector<iViewSelection *> selections;
   // Points loaded while nulls were ignored may carry another row's value.
   bool ignored_nulls = false;

   for(int op = 0; op < MaxOperations && input.more(); ++op)
   {
      std::uint32_t const lines = file.GetTotalLines();
      // Fetched again for each operation because earlier ones may have changed the axes; it can be
      // null, so the cases test it.
      iAxisModel *const axis = model->GetScrollbarScrolls() != nullptr ? model->GetScrollbarScrolls() : model->GetAxis(0);
      switch(input.byte() % 17)
      {
      case 0:
      case 1:
      {
         if(selections.size() >= 4)
            break;
         FuzzFile &of = input.byte() & 1 ? second : file;
         // The two rows are not sorted, so a selection may start after it stops.
         std::uint32_t const start = RowFrom(input, of.GetTotalLines()), stop = RowFrom(input, of.GetTotalLines());
         iViewSelection *const selection = model->NewSelection(&of, 2 + input.byte() % 2, start, stop);
         selection->SetSelectionType(input.byte() & 1 ? stColumn : stColumnSegment);
         // A whole column replaces the random rows with row 1 to the end of the file; a segment
         // keeps them.
         if(selection->GetSelectionType() == stColumn)
         {
            selection->SetStartRow(1);
            selection->SetStopRow(TViewSelection::ToEndOfFile);
         }
         selection->SetUseRightAxis(input.byte() & 1);
         model->AddSelection(selection);
         selections.push_back(selection);
         break;
      }
      case 2:
         if(!selections.empty())
         {
            std::size_t const which = input.byte() % selections.size();
            iViewSelection *const selection = selections[which];
            // The model lets go of the selection before it is released, and the list drops it so
            // that no later operation uses it.
            model->RemoveSelection(selection);
            selection->Release();
            selections.erase(selections.begin() + static_cast<std::ptrdiff_t>(which));
         }
         break;
      case 3:
         if(axis != nullptr)
         {
            std::uint32_t const row = RowFrom(input, lines);
            // The position is in the axis's own unit: a time stamp on a date axis, otherwise a row
            // number.
            axis->Scroll(axis->GetAxisType() == atDateTimeAxis ? file.GetTimeStamp(row) : row);
         }
         break;
      case 4:
         if(axis != nullptr)
            axis->NextPage();
         break;
      case 5:
         if(axis != nullptr)
            axis->LastPage();
         break;
      case 6:
         if(axis != nullptr)
         {
            std::uint32_t const row = RowFrom(input, lines);
            double const position = axis->GetAxisType() == atDateTimeAxis ? file.GetTimeStamp(row) : row;
            // The width is 1 to 256 seconds in days, never zero; a record-number axis gets the
            // same small fraction.
            axis->MoveTo(position, (1 + input.byte()) / 86400.0);
         }
         break;
      case 7:
         if(axis != nullptr)
            axis->SetAxisType(axis->GetAxisType() == atDateTimeAxis ? atRecordNumberAxis : atDateTimeAxis);
         break;
      case 8:
         if(axis != nullptr)
            axis->SetGraphNumberOfRecords(1 + RowFrom(input, lines));
         break;
      case 9:
         file.AddRows(input, input.byte());
         // Sent after the rows are in place, so that the model can read every row the new total
         // announces.
         file.NotifySubscribers(&file, ViewFileMessage::LinesCounted, file.GetTotalLines());
         break;
      case 10:
         if(!selections.empty())
            if(IntfPtr<iSelectionStatistics> const statistics = selections[input.byte() % selections.size()]->GetSelectionStatistics())
               statistics->CalculateStats();
         break;
      case 11:
         model->SetIgnoreNulls(!model->GetIgnoreNulls());
         break;
      case 12:
         if(axis != nullptr)
            axis->MoveToSelectionExtents();
         break;
      case 13:
         if(axis != nullptr)
         {
            if(input.byte() & 1)
               axis->SetIndexType(axis->GetIndexType() == itDateTime ? itRecordNumber : itDateTime);
            else
               model->SetCommonAxes(!model->GetCommonAxes());
            axis->RefreshSeries();
         }
         break;
      case 14:
         model->SetMultipleAxes(input.byte() & 1);
         model->SetSynchronize(!model->GetSynchronize());
         model->Scroll(static_cast<std::int32_t>(RowFrom(input, lines)));
         break;
      case 15:
         model->SetScrollAll(!model->GetScrollAll());
         model->ScrollAllTo(model->GetScrollAllPosition() + input.byte() / 86400.0);
         break;
      case 16:
         // The second file closes: the model frees its selections.
         std::erase_if(selections, [&](iViewSelection *selection) { return selection->GetViewFile() == &second; });
         // The list was pruned first because GetViewFile needs living selections. The file object
         // itself stays, so a later operation may select from it again.
         second.NotifySubscribers(&second, ViewFileMessage::Destroying, InterfaceTag(static_cast<iViewFile *>(&second)));
         break;
      }
      // Stays set for the rest of the run, since turning the option off does not prove that the
      // points loaded under it are gone.
      ignored_nulls = ignored_nulls || model->GetIgnoreNulls();
      // A series may come from either file, so the longer one sets the bound.
      Check(window.chart, std::max(file.GetTotalLines(), second.GetTotalLines()), ignored_nulls);
   }
   controller.graph_model = nullptr;
   // The observer belongs to the model, so both files drop it before the model is released.
   file.UnSubscribe(model->GetObserver());
   second.UnSubscribe(model->GetObserver());
   model->Release();
   // The window is destroyed before the file, which must not keep a pointer to it.
   file.UnSubscribe(&window);
   return 0;
}
