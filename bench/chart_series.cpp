// A chart series of millions of points: filling it in order, mapping every
// point to its pixel, and the labels of its axes. Memory is the columns':
// two doubles and one bit a point, labels and colours only where given.
#include "plotwell/graphs/chart/Chart.h"

#include <benchmark/benchmark.h>

namespace
{
   using namespace Plotwell::Chart;

   // Appending in X order must stay amortised constant time, also with an
   // ascending X list, and signal the chart once.
   void fill_in_order(benchmark::State &state)
   {
      auto const count = static_cast<std::size_t>(state.range(0));
      for(auto _ : state)
      {
         Chart chart;
         Chart::UpdateScope scope(chart);
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         series.XValues.Order = ValueOrder::Ascending;
         for(std::size_t i = 0; i < count; ++i)
            series.AddXY(static_cast<double>(i), static_cast<double>(i % 1000));
         benchmark::DoNotOptimize(series.Count());
      }
      state.SetComplexityN(state.range(0));
      state.counters["bytes/point"] = (2 * sizeof(double)) + 1.0 / 8;
   }
   BENCHMARK(fill_in_order)->RangeMultiplier(4)->Range(1 << 12, 1 << 22)->Complexity(benchmark::oN);

   // Every point through the pixel maths, on a linear and on a logarithmic
   // axis from 0 (whose floor is found once and kept).
   void map_points(benchmark::State &state)
   {
      Chart chart;
      chart.SetSize(1600, 900);
      Series &series = chart.AddSeries(SeriesKind::FastLine);
      constexpr std::size_t count = 2'000'000;
      for(std::size_t i = 0; i < count; ++i)
         series.AddXY(static_cast<double>(i), static_cast<double>(i % 1000));
      Axis &axis = chart.LeftAxis();
      axis.SetMinMax(0, 1000);
      axis.Logarithmic = state.range(0) != 0;
      for(auto _ : state)
      {
         double sum = 0;
         for(std::size_t i = 0; i < count; ++i)
            sum += axis.ValueToPixel(series.YValue(i));
         benchmark::DoNotOptimize(sum);
      }
      state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
   }
   BENCHMARK(map_points)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

   void axis_labels(benchmark::State &state)
   {
      Chart chart;
      chart.SetSize(4000, 4000);
      Axis &axis = chart.LeftAxis();
      axis.SetMinMax(-1234.5, 98765.4);
      for(auto _ : state)
         benchmark::DoNotOptimize(axis.VisibleLabels().size());
   }
   BENCHMARK(axis_labels);
}
