/*
 * Reduces a long run of rows to a few points per pixel column. The constructor lays a grid of
 * equal row blocks over the window, Add folds each value into the column of its row, and Points
 * gives the result in row order. When the window moves, KeepFrom is called on the new envelope
 * before rows are added: it copies the columns both windows share and names the row ranges that
 * still have to go through Add.
 */
#include "plotwell/graphs/TSeriesEnvelope.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Plotwell
{
   TSeriesEnvelope::TSeriesEnvelope(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t column_count)
      : first(first_row), last(last_row), anchor(first_row == 0 ? 0 : 1)
   {
      // Counted in 64 bits, so rows 0 to 4294967295 give 4294967296 without wrapping.
      std::uint64_t const rows = last >= first ? last - first + 1 : 0;
      std::uint64_t const wanted = std::max<std::uint32_t>(column_count, 1);
      if(rows <= wanted)
         step = 1;   // a column a row: no more columns than rows
      else if(wanted == 1)
      {
         // A grid counted from row 1 could split the window over two columns, so a single column
         // starts at the window's own first row.
         step = rows;
         anchor = first;
      }
      else
         step = (rows + wanted - 2) / (wanted - 1);   // a window at any offset spans no more than wanted
      // Rows 4 to 13 at 4 columns: step is (10 + 4 - 2) / 3 = 4 and count is 12 / 4 - 3 / 4 + 1 =
      // 4, holding row 4, rows 5 to 8, rows 9 to 12 and row 13. A window without rows still gets
      // one empty column.
      std::uint64_t const count = rows == 0 ? 1 : (last - anchor) / step - (first - anchor) / step + 1;
      base = (first - anchor) / step;
      columns.resize(static_cast<std::size_t>(count));
   }

   std::pair<std::uint64_t, std::uint64_t> TSeriesEnvelope::RowsOf(std::uint64_t index) const noexcept
   {
      std::uint64_t const from = anchor + (base + index) * step;
      return {std::max(from, first), std::min(from + step - 1, last)};
   }

   void TSeriesEnvelope::Add(std::uint32_t row, double value) noexcept
   {
      // The held range starts out empty, so the first row added takes this path and finds its
      // column.
      if(row < held_from || row >= held_past)
      {
         if(row < first || row > last)
            return;
         // Rows come in order: the column is found again only past its rows, not by a division a row.
         held = static_cast<std::size_t>((row - anchor) / step - base);
         std::pair<std::uint64_t, std::uint64_t> const rows = RowsOf(held);
         held_from = rows.first;
         held_past = rows.second + 1;
      }
      TColumn &column = columns[held];
      if(column.ReadRow == 0)
         column.ReadRow = row;
      if(!std::isfinite(value))
         return;
      // The first finite value fills all four places; the strict comparisons then keep the
      // earliest row among equal lows or highs.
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

   void TSeriesEnvelope::AddRun(std::uint32_t row, double const *values, std::size_t count) noexcept
   {
      for(std::size_t i = 0; i < count; ++i)
         Add(row + static_cast<std::uint32_t>(i), values[i]);
   }

   std::vector<std::pair<std::uint32_t, std::uint32_t>> TSeriesEnvelope::KeepFrom(TSeriesEnvelope const &before)
   {
      std::vector<std::pair<std::uint32_t, std::uint32_t>> unread;
      if(last < first)
         return unread;
      bool const same_grid = before.step == step && before.anchor == anchor && before.last >= before.first;
      for(std::uint64_t index = 0; index < columns.size(); ++index)
      {
         std::pair<std::uint64_t, std::uint64_t> const rows = RowsOf(index);
         std::uint64_t const grid = base + index;
         bool kept = false;
         if(same_grid && grid >= before.base && grid - before.base < before.columns.size())
         {
            std::uint64_t const there = grid - before.base;
            // The window may cut its edge columns, so the same grid number is not enough and the
            // rows must match too. Moving from rows 1 to 10 to rows 4 to 13, with step 4 in both,
            // keeps rows 5 to 8 and returns 4 to 4 and 9 to 13.
            if(before.RowsOf(there) == rows)
            {
               columns[static_cast<std::size_t>(index)] = before.columns[static_cast<std::size_t>(there)];
               kept = true;
            }
         }
         if(kept)
            continue;
         if(!unread.empty() && unread.back().second + std::uint64_t(1) == rows.first)
            unread.back().second = static_cast<std::uint32_t>(rows.second);
         else
            unread.emplace_back(static_cast<std::uint32_t>(rows.first), static_cast<std::uint32_t>(rows.second));
      }
      return unread;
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
         // Entries of the same row hold the same value, so their order does not matter and the
         // loop below drops the repeats: values 2, 5, 9 in rows 1 to 3 leave only rows 1 and 3.
         std::sort(four.begin(), four.end(), [](TPoint const &a, TPoint const &b) { return a.Row < b.Row; });
         for(TPoint const &point: four)
            if(points.empty() || points.back().Row != point.Row)
               points.push_back(point);
      }
      return points;
   }
}
