#include "plotwell/graphs/TSeriesEnvelope.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Plotwell
{
   TSeriesEnvelope::TSeriesEnvelope(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t column_count)
      : first(first_row), rows(last_row >= first_row ? std::uint64_t(last_row) - first_row + 1 : 0)
   {
      // No more columns than rows: a column of no row would stay empty.
      std::uint64_t const wanted = std::max<std::uint64_t>(1, std::min<std::uint64_t>(column_count, std::max<std::uint64_t>(rows, 1)));
      columns.resize(static_cast<std::size_t>(wanted));
   }

   void TSeriesEnvelope::Add(std::uint32_t row, double value) noexcept
   {
      if(row < first || row - first >= rows)
         return;
      std::size_t const index = static_cast<std::size_t>((std::uint64_t(row) - first) * columns.size() / rows);
      TColumn &column = columns[index];
      if(column.ReadRow == 0)
         column.ReadRow = row;
      if(!std::isfinite(value))
         return;
      if(!column.Finite)
      {
         column.Finite = true;
         column.FirstRow = column.LowRow = column.HighRow = row;
         column.First = column.Low = column.High = value;
      }
      else if(value < column.Low)
      {
         column.Low = value;
         column.LowRow = row;
      }
      else if(value > column.High)
      {
         column.High = value;
         column.HighRow = row;
      }
      column.Last = value;
      column.LastRow = row;
   }

   std::vector<TSeriesEnvelope::TPoint> TSeriesEnvelope::Points() const
   {
      std::vector<TPoint> points;
      points.reserve(columns.size() * 4);
      for(TColumn const &column: columns)
      {
         if(!column.Finite)
         {
            if(column.ReadRow != 0)
               points.push_back({column.ReadRow, 0, true});
            continue;
         }
         std::array<TPoint, 4> four{{{column.FirstRow, column.First, false}, {column.LowRow, column.Low, false},
            {column.HighRow, column.High, false}, {column.LastRow, column.Last, false}}};
         std::sort(four.begin(), four.end(), [](TPoint const &a, TPoint const &b) { return a.Row < b.Row; });
         for(TPoint const &point: four)
            if(points.empty() || points.back().Row != point.Row)
               points.push_back(point);
      }
      return points;
   }
}
