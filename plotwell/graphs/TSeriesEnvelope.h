#ifndef PLOTWELL_GRAPHS_TSERIESENVELOPE_H
#define PLOTWELL_GRAPHS_TSERIESENVELOPE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plotwell
{
   // What a line needs of many rows to look as they do at a width of so many
   // pixel columns: for the rows each column covers, the first, the lowest,
   // the highest and the last finite value, each with its row. At most four
   // points a column, whatever the rows; memory of the columns alone.
   class TSeriesEnvelope
   {
   public:
      // Rows first to last over columns pixel columns (at least one).
      TSeriesEnvelope(std::uint32_t first, std::uint32_t last, std::uint32_t columns);

      // Rows come in ascending order; non-finite values count as read only.
      void Add(std::uint32_t row, double value) noexcept;

      struct TPoint
      {
         std::uint32_t Row = 0;
         double Value = 0;
         bool Null = false;   // a column read that holds no finite value
      };
      // In ascending row order, each row once.
      std::vector<TPoint> Points() const;

      std::uint32_t Columns() const noexcept { return static_cast<std::uint32_t>(columns.size()); }
      std::size_t MemoryBytes() const noexcept { return columns.capacity() * sizeof(TColumn); }

   private:
      struct TColumn
      {
         std::uint32_t FirstRow = 0, LowRow = 0, HighRow = 0, LastRow = 0;
         double First = 0, Low = 0, High = 0, Last = 0;
         std::uint32_t ReadRow = 0;   // the first row read, finite or not; 0: none
         bool Finite = false;
      };

      std::uint32_t first;
      std::uint64_t rows;
      std::vector<TColumn> columns;
   };
}

#endif
