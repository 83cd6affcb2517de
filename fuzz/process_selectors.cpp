// A file whose name (a database table's connection text among them),
// header, processing texts and cells come from the input, through the
// three setup dialogs' logic (every output chosen, records typed and
// stepped, the hidden record edit) and through the rainflow window's plots
// of every rainflow output the file claims. None may fail or hang or read
// a cell outside the file; no information line may hold a password entry
// of the connection text; no plot may hold more towers than the file has
// columns from its start.
#include "fuzz/ByteSource.h"
#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/graphs/ProcessSelectorLogic.h"
#include "plotwell/graphs/RainflowFormLogic.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TRainflowAxis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include "testsupport/plotwell/MemoryViewFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Unlike the width, which is 1 to 64, the line count is taken modulo the limit without adding
   // one: 0 to 29, so a file without records occurs.
   constexpr std::uint32_t MaxColumns = 64;
   constexpr std::uint32_t MaxLines = 30;

   // Must stay an aggregate, without constructors or virtual methods: the entry point fills the
   // base through nested braces.
   struct Bytes: fuzzing::ByteSource
   {
      std::string text()
      {
         std::vector<std::uint8_t> const b = bytes();
         return std::string(b.begin(), b.end());
      }
      // A number as a header holds it: small, huge, negative or no number.
      std::string number()
      {
         static char const *const odd[] = {"2147483647", "-2147483648", "4294967296", "1e308", "-1e308", "NAN", "x", "",
            "0", "-1", "0.5", "99999999999999999999"};
         std::uint8_t const pick = byte();
         // Bytes below 200 give -2 to 9: 27 gives 27 % 12 - 2 = 1. The rest pick from the odd
         // texts.
         if(pick < 200)
            return IntToStr(static_cast<std::int64_t>(pick % 12) - 2);
         return odd[pick % std::size(odd)];
      }
      std::string processing()
      {
         static char const *const kinds[] = {"RFH", "Hst", "FFT", "FTS", "RFs", "Smp", "WVc"};
         std::uint8_t const pick = byte();
         // 224 of the 256 values build a line of a known kind, 32 for each kind; the others take
         // free text.
         if(pick >= 7 * 32)
            return text();
         std::string line = kinds[pick % 7];
         // The same byte sets the number of parts, 0 to 8: 30 gives kind 30 % 7 = 2, "FFT", with
         // 30 / 7 % 9 = 4 numbers after it. Lines thus come out too short as well as too long.
         for(int parts = pick / 7 % 9; parts > 0; --parts)
            line += "," + number();
         return line;
      }
   };

   struct FuzzFile: testsupport::plotwell::MemoryViewFile
   {
      using MemoryViewFile::MemoryViewFile;
      double GetElementDouble(std::uint32_t row, std::int32_t column) override
      {
         // Row 0 and column -1 are outside, column 0 and GetMaxColumns() inside; the test comes
         // before the base class is asked.
         if(row == 0 || row > Lines() || column < 0 || static_cast<std::uint32_t>(column) > GetMaxColumns())
            std::abort();   // read outside the file
         return MemoryViewFile::GetElementDouble(row, column);
      }
   };

   struct NoDialog: iProcessSelectorView
   {
      void Changed(TSelectorPart) override {}
   };

   // Plays the rainflow form: the logic gets this one object both as observer and as view, and the
   // view's calls do nothing.
   struct Window: TStaticInterfacedObject, iObserver, iRainflowFormView
   {
      Chart::Chart chart;
      // Members are built in the order they are declared, so chart must stay before zoom, and both
      // before logic, which takes references to them.
      Chart::ZoomPanTool zoom{chart};
      TRainflowFormLogic logic{*this, *this, chart, zoom};
      void ObserverNotify(TObject *sender, std::uint32_t message, TObserverTag tag) override
      {
         logic.ObserverNotify(sender, message, tag);
      }
      // Asks the logic which messages it handles, so the subscription and the forwarding above
      // stay in step.
      TMessageSet GetSubscribedMessages() override { return TRainflowFormLogic::SubscribedMessages(); }
      void SetRecordBounds(std::uint32_t, std::uint32_t) override {}
      void SetRecordValue(std::uint32_t) override {}
      void SetTypedRecord(std::uint32_t) override {}
      void SetOptionsEnabled(bool) override {}
      void SetUndoZoomEnabled(bool) override {}
      void HideForm() override {}
      void ShowForm() override {}
      void CloseForm() override {}
   };

   void check_lines(std::vector<std::string> const &lines)
   {
      for(std::string const &line: lines)
      {
         std::size_t const equals = line.find('=');
         if(equals == std::string::npos)
            continue;
         // Only the part before the first equals sign is the name, without its blanks: " PWD = x"
         // aborts, while a line without an equals sign passes.
         std::string_view const name = Trim(std::string_view(line).substr(0, equals));
         if(SameText(name, "Password") || SameText(name, "PWD"))
            std::abort();
      }
   }

   // The selector's logic lives in an inner block and is gone before the model it was given is
   // released.
   void run_selector(TSelectorKind kind, TProcessType type, FuzzFile &file, Bytes &input)
   {
      TBaseGraphModel *const model = new TBaseGraphModel(&file);
      model->SetGraphType(type);
      {
         NoDialog dialog;
         TProcessSelectorLogic logic(kind, dialog);
         logic.SetGraphModel(model);
         logic.FormShow();
         // Eight items at most, to bound the time; the count is asked again each round.
         for(std::size_t i = 0; i < logic.ItemCount() && i < 8; ++i)
         {
            logic.ItemChosen(static_cast<int>(i));
            logic.RecordChanged(1, 0, input.number());
            // Steps by -3 to 252, so the record is pushed below the first and far past the last
            // one.
            logic.RecordChanged(0, static_cast<std::int64_t>(input.byte()) - 3, "");
            logic.RecordNumberEditChange();
            check_lines(logic.InfoLines());
            (void)logic.RecordValueText(static_cast<std::int64_t>(input.byte()) - 3);
         }
         // An index up to 255 mostly lies past the list; OK is then pressed with whatever choice
         // that leaves.
         logic.ItemChosen(input.byte());
         logic.OkButtonClick();
      }
      // Every selection now in the model goes through all three describers, whatever its own kind,
      // so each must cope with an output of another kind.
      for(IntfPtr<iViewSelection> const &selection: model->GetSelections())
      {
         check_lines(FFTSelectorInfo(*selection));
         check_lines(HistogramSelectorInfo(*selection));
         check_lines(RainflowSelectorInfo(*selection));
      }
      model->Release();
   }

   void run_rainflow(FuzzFile &file, Bytes &input)
   {
      auto window = std::make_unique<Window>();
      window->chart.SetSize(320, 240);
      TBaseGraphModel *const model = new TBaseGraphModel(&file);
      model->SetGraphType(ptRainflowHistogram);
      // Subscribed before any selection is added, so the logic hears of each one through
      // ObserverNotify.
      model->Subscribe(window.get());
      window->logic.SetViewFile(&file);
      window->logic.SetGraphModel(model);
      for(IntfPtr<iProcessFieldInfo> const &info: file.GetProcessFieldList().Items())
      {
         // Skips outputs of other kinds and, once the model holds four selections, all the rest.
         if(info->GetProcessType() != ptRainflowHistogram || model->GetSelections().size() >= 4)
            continue;
         // Rows from 0 to 31 in a file of at most 29 lines: both ends are overrun.
         std::uint32_t const row = input.byte() % (MaxLines + 2);
         iViewSelection *const selection = model->NewRowSelection(&file, row, info->GetStartColumn(), info->GetStopColumn());
         selection->SetProcessInfo(info.get());
         model->AddSelection(selection);
         window->logic.RecordChanged(1, row, input.number());
         // There may be no series, for instance for a row outside the file. Columns count from 0,
         // so the file has GetMaxColumns() + 1 of them.
         if(Chart::Series *const series = selection->GetSeries())
            if(series->Count() > file.GetMaxColumns() + 1)
               std::abort();
      }
      if(!model->GetSelections().empty())
      {
         // Fetched before the removal, which takes the entry out of the list; the reference is
         // given up only afterwards.
         iViewSelection *const first = model->GetSelections().front().get();
         model->RemoveSelection(first);
         first->Release();
      }
      window->logic.Leave();
      // The window goes before the model is released, since it is still subscribed to it.
      window.reset();
      model->Release();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Bytes input{{data, size}};
   // Either a path or a connection text. The latter ends in a fixed pwd entry, so there is a
   // password to hide even when the input's texts are empty.
   std::string name = input.byte() % 2 == 0 ? "/data/" + input.text() : input.text() + ";Password=" + input.text() + ";pwd=x";
   TViewFileType const type = static_cast<TViewFileType>(input.byte() % 12);
   FuzzFile file(name, type);
   std::uint32_t const width = input.byte() % MaxColumns + 1;
   std::vector<std::string> names, processing;
   for(std::uint32_t c = 0; c < width; ++c)
   {
      names.push_back(input.byte() % 4 == 0 ? input.text() : "F" + IntToStr(c) + "(" + IntToStr(c) + ")");
      processing.push_back(input.processing());
   }
   file.SetFields(names, {}, processing);
   file.SetLines(input.byte() % MaxLines);
   file.SetHasTimeStamp(input.byte() % 2 == 0);
   std::vector<std::string> cells;
   for(int i = 0; i < 16; ++i)
      cells.push_back(input.number());
   // Holds its own copy of the cells. Row 1, column 0 shows cell 7, and row 2, column 5 shows cell
   // 19 % 16 = 3.
   file.cell = [cells](std::uint32_t row, std::int32_t column) {
      return cells[(row * 7 + static_cast<std::uint32_t>(column)) % cells.size()];
   };
   // The four runs share one file and one input: each goes on reading where the last stopped and
   // finds the file as that run left it.
   run_selector(TSelectorKind::FFT, ptFFT, file, input);
   run_selector(TSelectorKind::Histogram, ptHistogram, file, input);
   run_selector(TSelectorKind::Rainflow, ptRainflowHistogram, file, input);
   run_rainflow(file, input);
   return 0;
}
