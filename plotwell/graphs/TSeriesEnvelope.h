#ifndef PLOTWELL_GRAPHS_TSERIESENVELOPE_H
#define PLOTWELL_GRAPHS_TSERIESENVELOPE_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Plotwell
{
   // What a line needs of many rows to look as they do at a width of so many
   // pixel columns: for the rows each column covers, the first, the lowest,
   // the highest and the last finite value, each with its row. At most four
   // points a column, whatever the rows; memory of the columns alone.
   //
   // A column holds a whole number of rows counted from row 1, the same for
   // every window of as many rows at that width: a scrolled window keeps the
   // columns it still covers whole and reads only the rows of the others.
   class TSeriesEnvelope
   {
   public:
      // Rows first to last over at most columns pixel columns (at least one).
      TSeriesEnvelope(std::uint32_t first, std::uint32_t last, std::uint32_t columns);

      // Rows come in ascending order within a column; non-finite values count as read only.
      void Add(std::uint32_t row, double value) noexcept;
      // The rows row to row + count - 1 with their values.
      void AddRun(std::uint32_t row, double const *values, std::size_t count) noexcept;

      // Takes the columns of before that cover the same rows here: before
      // must be of the same rows of the same column, read whole. Gives the
      // row ranges still to read, ascending.
      std::vector<std::pair<std::uint32_t, std::uint32_t>> KeepFrom(TSeriesEnvelope const &before);

      struct TPoint
      {
         std::uint32_t Row = 0;
         double Value = 0;
         bool Null = false;   // a column read that holds no finite value
      };
      // In ascending row order, each row once.
      std::vector<TPoint> Points() const;

      std::uint32_t Columns() const noexcept { return static_cast<std::uint32_t>(columns.size()); }
      std::uint64_t RowsPerColumn() const noexcept { return step; }
      std::size_t MemoryBytes() const noexcept { return columns.capacity() * sizeof(TColumn); }

   private:
      struct TColumn
      {
         std::uint32_t FirstRow = 0, LowRow = 0, HighRow = 0, LastRow = 0;
         double First = 0, Low = 0, High = 0, Last = 0;
         std::uint32_t ReadRow = 0;   // the first row read, finite or not; 0: none
         bool Finite = false;
      };
      // The rows of column index (of this window) that lie in it.
      std::pair<std::uint64_t, std::uint64_t> RowsOf(std::uint64_t index) const noexcept;

      std::uint64_t first, last;   // last < first: no rows
      std::uint64_t step = 1;      // rows a column
      std::uint64_t anchor = 1;    // the row the columns count from
      std::uint64_t base = 0;      // the column of the first row, counted from the anchor
      std::vector<TColumn> columns;
      // The column the last row added fell in, and its rows here [from, past).
      std::size_t held = 0;
      std::uint64_t held_from = 0, held_past = 0;
   };
}

#endif
