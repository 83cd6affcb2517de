#ifndef PLOTWELL_GRAPHS_CHART_LINEPATH_H
#define PLOTWELL_GRAPHS_CHART_LINEPATH_H

#include "plotwell/graphs/chart/Painter.h"

#include <cstddef>
#include <vector>

namespace Plotwell::Chart
{
   // The vertices of a line in device pixels, in runs: each run is one
   // stroked path. A null that leaves a gap ends a run.
   struct LinePath
   {
      std::vector<PointF> Points;
      std::vector<std::size_t> RunStarts;   // index of each run's first point

      std::size_t RunCount() const noexcept { return RunStarts.size(); }
      std::size_t RunBegin(std::size_t run) const noexcept { return RunStarts[run]; }
      std::size_t RunEnd(std::size_t run) const noexcept
      {
         return run + 1 < RunStarts.size() ? RunStarts[run + 1] : Points.size();
      }
      void Clear() noexcept
      {
         Points.clear();
         RunStarts.clear();
      }
   };

   // Builds a LinePath point by point. Every x goes to the centre of its
   // pixel column, so the points of one column lie on one vertical line and
   // their segments cover the span from the lowest to the highest of them:
   // with decimation a column keeps only its first, lowest, highest and last
   // point (in the order they came), which strokes the same pixels.
   class LinePathBuilder
   {
   public:
      LinePathBuilder(LinePath &out_, bool decimate_): out(out_), decimate(decimate_) {}
      ~LinePathBuilder() { Finish(); }
      LinePathBuilder(LinePathBuilder const &) = delete;
      LinePathBuilder &operator=(LinePathBuilder const &) = delete;

      void Add(double x_pixel, double y_pixel);
      // Ends the run: the next point starts a new path.
      void Break();
      void Finish() { flush(); }

      // The pixel column of an x, held to a range that no device reaches.
      static int ColumnOf(double x_pixel) noexcept;

   private:
      void flush();
      void emit(double y);

      LinePath &out;
      bool decimate;
      bool open_run = false;
      bool open_column = false;
      int column = 0;
      std::size_t count = 0;   // points of the open column
      double first = 0, lowest = 0, highest = 0, last = 0;
      std::size_t lowest_at = 0, highest_at = 0;
   };
}

#endif
