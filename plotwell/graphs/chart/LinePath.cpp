/*
 * Turns a series' points into line vertices, thinning them by pixel column if asked. Add collects
 * the points of one column, and flush writes them out when the column changes, the run breaks or
 * the builder ends. The path is therefore complete only after Finish or the destructor.
 */
#include "plotwell/graphs/chart/LinePath.h"

#include <algorithm>
#include <cmath>

namespace Plotwell::Chart
{
   int LinePathBuilder::ColumnOf(double x_pixel) noexcept
   {
      double const column = std::floor(x_pixel);
      // Written as a negation so that NaN lands here too; converting it to int would be undefined.
      if(!(column > -1e8))
         return -100000000;
      return static_cast<int>(std::min(column, 1e8));
   }

   void LinePathBuilder::emit(double y)
   {
      if(!open_run)
      {
         out.RunStarts.push_back(out.Points.size());
         open_run = true;
      }
      out.Points.push_back({column + 0.5, y});
   }

   void LinePathBuilder::Add(double x_pixel, double y_pixel)
   {
      int const at = ColumnOf(x_pixel);
      if(!decimate)
      {
         column = at;
         emit(y_pixel);
         return;
      }
      if(open_column && at == column)
      {
         if(y_pixel < lowest)
         {
            lowest = y_pixel;
            lowest_at = count;
         }
         if(y_pixel > highest)
         {
            highest = y_pixel;
            highest_at = count;
         }
         last = y_pixel;
         ++count;
         return;
      }
      // Must run before column changes, because emit places the waiting points by it.
      flush();
      open_column = true;
      column = at;
      first = lowest = highest = last = y_pixel;
      lowest_at = highest_at = 0;
      count = 1;
   }

   void LinePathBuilder::flush()
   {
      if(!open_column)
         return;
      // Closing the column first makes a second flush do nothing, so Finish may follow Break.
      open_column = false;
      emit(first);
      std::size_t const last_at = count - 1;
      std::size_t a = lowest_at, b = highest_at;
      double ya = lowest, yb = highest;
      // Puts the two extremes in order of arrival: heights 5, 6, 9, 4, 2, 7 leave 5, 9, 2, 7. The
      // tests below skip an extreme that is also the first or last point.
      if(a > b)
      {
         std::swap(a, b);
         std::swap(ya, yb);
      }
      if(a != 0 && a != last_at)
         emit(ya);
      if(b != 0 && b != last_at && b != a)
         emit(yb);
      if(last_at != 0)
         emit(last);
   }

   void LinePathBuilder::Break()
   {
      // The waiting column still belongs to the old run, so it is written before the run closes.
      flush();
      open_run = false;
   }
}
