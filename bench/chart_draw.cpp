// How fast a line of millions of points draws into a 1000 x 600 bitmap
// through the anti-aliased graphics context, against the goal: 1,000,000
// points at least 50 x faster with decimation than without, in one run.
// For 1,000,000 and 10,000,000 points (a random walk with spikes) it prints
// the time of a draw with decimation off, on, and on again from the kept
// path, the ratio, the vertices each handed to the painter, and how many
// pixels the two pictures differ in.
//
//   xvfb-run -a bench_chart_draw [--points N]...
#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{
   using namespace Plotwell::Chart;
   using Clock = std::chrono::steady_clock;

   constexpr int width = 1000;
   constexpr int height = 600;
   constexpr double goal = 50;

   struct Draw
   {
      double seconds = 0;
      std::size_t vertices = 0;
      std::size_t cached = 0;
      wxImage image;
   };

   Draw draw(ChartDrawer &drawer)
   {
      wxBitmap bitmap(width, height, 24);
      Draw result;
      Clock::time_point const start = Clock::now();
      {
         wxMemoryDC memory(bitmap);
         wxGCDC dc(memory);
         WxPainter painter(dc);
         drawer.Draw(painter);
      }
      result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
      result.vertices = drawer.LastStats().LineVertices;
      result.cached = drawer.LastStats().CachedLines;
      result.image = bitmap.ConvertToImage();
      return result;
   }

   long pixels_apart(wxImage const &a, wxImage const &b)
   {
      long count = 0;
      unsigned char const *p = a.GetData(), *q = b.GetData();
      for(long i = 0; i < static_cast<long>(width) * height; ++i)
         count += std::memcmp(p + 3 * i, q + 3 * i, 3) != 0 ? 1 : 0;
      return count;
   }

   // Returns whether the goal, where it applies, was met.
   bool measure(std::size_t points)
   {
      Chart chart;
      chart.SetSize(width, height);
      chart.ChartLegend.Visible = false;
      Series &series = chart.AddSeries(SeriesKind::FastLine);
      series.Color = clNavy;
      series.XValues.Order = ValueOrder::Ascending;
      {
         Chart::UpdateScope scope(chart);
         std::mt19937_64 random(42);
         std::normal_distribution<double> step(0, 1);
         std::uniform_int_distribution<int> spike(0, 9999);
         double y = 0;
         for(std::size_t i = 0; i < points; ++i)
         {
            y += step(random);
            series.AddXY(static_cast<double>(i), spike(random) == 0 ? y + 500 : y);
         }
      }
      chart.AdjustAxes();

      ChartDrawer every(chart);
      every.Decimation = false;
      ChartDrawer decimated(chart);
      Draw const off = draw(every);
      Draw const on = draw(decimated);
      Draw const cached = draw(decimated);
      double const ratio = off.seconds / on.seconds;
      std::printf("%zu points into %d x %d:\n", points, width, height);
      std::printf("  decimation off:        %9.3f s, %zu vertices\n", off.seconds, off.vertices);
      std::printf("  decimation on:         %9.3f s, %zu vertices\n", on.seconds, on.vertices);
      std::printf("  on, from the kept path: %8.3f s, %zu vertices (%s)\n", cached.seconds, cached.vertices,
         cached.cached == 1 ? "cache taken" : "CACHE MISSED");
      std::printf("  ratio off / on:        %9.1f x\n", ratio);
      std::printf("  pixels apart:          %9ld of %d\n", pixels_apart(off.image, on.image), width * height);
      if(points != 1'000'000)
         return true;
      bool const met = ratio >= goal;
      std::printf("  goal >= %.0f x: %s\n", goal, met ? "met" : "NOT MET");
      return met;
   }
}

int main(int argc, char **argv)
{
   std::vector<std::size_t> counts;
   for(int i = 1; i + 1 < argc; ++i)
      if(std::strcmp(argv[i], "--points") == 0)
         counts.push_back(std::strtoull(argv[++i], nullptr, 10));
   if(counts.empty())
      counts = {1'000'000, 10'000'000};

   wxApp::SetInstance(new wxApp);
   int wx_argc = 1;
   char *wx_argv[] = {argv[0], nullptr};
   if(!wxEntryStart(wx_argc, wx_argv))
   {
      std::fputs("the toolkit could not start: run under xvfb-run\n", stderr);
      return 2;
   }
   bool met = true;
   for(std::size_t count: counts)
      met = measure(count) && met;
   wxEntryCleanup();
   return met ? 0 : 1;
}
