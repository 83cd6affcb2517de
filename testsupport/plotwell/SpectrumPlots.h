#ifndef TESTSUPPORT_PLOTWELL_SPECTRUMPLOTS_H
#define TESTSUPPORT_PLOTWELL_SPECTRUMPLOTS_H

#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TRainflowAxis.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/OutputColumns.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport::plotwell
{
   // A model of the graph type over the file, which holds the one output
   // in 20 rows; a cell is 10 * row + column unless the row is negative_row
   // (0: none), whose cells are -5. The form is the model's window.
   inline Plotwell::TBaseGraphModel *MakeSpectrumModel(MemoryViewFile &file, GraphFormStandIn &form,
      Plotwell::TProcessType type, OutputColumns const &output, std::uint32_t negative_row = 0)
   {
      SetOutputFields(file, {output});
      file.SetLines(20);
      file.cell = [negative_row](std::uint32_t row, std::int32_t column) {
         if(negative_row != 0 && row == negative_row)
            return std::string("-5");
         return Plotwell::IntToStr(10 * static_cast<std::int64_t>(row) + column);
      };
      auto *const model = new Plotwell::TBaseGraphModel(&file);
      model->SetGraphType(type);
      model->SetGraphForm(&form);
      return model;
   }

   // A row selection of the file's first output at the row, its output's
   // processing set, added to the model.
   inline Plotwell::iViewSelection *AddOutputSelection(Plotwell::TBaseGraphModel &model, MemoryViewFile &file,
      std::int32_t row)
   {
      Plotwell::iProcessFieldInfo *const info = file.GetProcessFieldList().Get(0);
      Plotwell::iViewSelection *const selection =
         model.NewRowSelection(&file, row, info->GetStartColumn(), info->GetStopColumn());
      selection->SetProcessInfo(info);
      model.AddSelection(selection);
      return selection;
   }

   // The selection's towers as the rainflow window draws them, the cycle
   // count axis from 80 to 100.
   inline std::unique_ptr<Plotwell::TRainflowAxis> DrawRainflowPlot(MemoryViewFile &file, Plotwell::Chart::Chart &chart,
      Plotwell::iViewSelection *selection)
   {
      auto plot = std::make_unique<Plotwell::TRainflowAxis>(&file, chart);
      plot->AddSelection(selection);
      plot->VerticalAxis()->SetMinMax(80, 100);
      return plot;
   }

   // A selection's output drawn as the FFT window draws it: its values as
   // bars on a value and a bin axis of their own, a paired output's second
   // part (phases) on another pair, and a third series of the selection (a
   // record of the 3-D view). The value axis runs from 10 to 20, the bin
   // axes from 0 to 2.
   struct FFTPlot
   {
      Plotwell::Chart::Series *real = nullptr;
      Plotwell::Chart::Series *imaginary = nullptr;
      Plotwell::Chart::Series *record = nullptr;
      Plotwell::Chart::Axis *value_axis = nullptr;
      Plotwell::Chart::Axis *phase_axis = nullptr;
      Plotwell::Chart::Axis *bin_axis = nullptr;
      Plotwell::Chart::Axis *phase_bin_axis = nullptr;
   };

   inline FFTPlot DrawFFTPlot(Plotwell::Chart::Chart &chart, Plotwell::iViewSelection *selection, bool second_plot,
      std::vector<double> const &phases = {-33.0, 35.0, 37.0})
   {
      using namespace Plotwell;
      FFTPlot plot;
      plot.value_axis = &chart.AddCustomAxis(false);
      plot.bin_axis = &chart.AddCustomAxis(true);
      plot.real = &chart.AddSeries(Chart::SeriesKind::Bar);
      plot.real->SetCustomVertAxis(plot.value_axis);
      plot.real->SetCustomHorizAxis(plot.bin_axis);
      plot.real->Tag = selection;
      plot.real->Title = "Band";
      for(double y: {32.0, 34.0, 36.0})
         plot.real->Add(y);
      selection->SetSeries(plot.real);
      selection->SetAxis(plot.value_axis);
      if(second_plot)
      {
         plot.phase_axis = &chart.AddCustomAxis(false);
         plot.phase_bin_axis = &chart.AddCustomAxis(true);
         plot.imaginary = &chart.AddSeries(Chart::SeriesKind::Bar);
         plot.imaginary->SetCustomVertAxis(plot.phase_axis);
         plot.imaginary->SetCustomHorizAxis(plot.phase_bin_axis);
         plot.imaginary->Tag = selection;
         for(double y: phases)
            plot.imaginary->Add(y);
         selection->SetSecondarySeries(plot.imaginary);
         selection->SetSecondaryAxis(plot.phase_axis);
      }
      plot.record = &chart.AddSeries(Chart::SeriesKind::Bar);
      plot.record->Tag = selection;
      plot.value_axis->SetMinMax(10, 20);
      plot.bin_axis->SetMinMax(0, 2);
      return plot;
   }
}

#endif
