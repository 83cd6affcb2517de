#ifndef PLOTWELL_DATAFILES_TRLELIST_H
#define PLOTWELL_DATAFILES_TRLELIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plotwell
{
   // Where the lines of a text file start, held as runs: a run says that its
   // first line starts at its position and each following line of the run
   // one step further, up to the next run. Runs are appended in ascending
   // order of first line. Positions are held in 40 bits (below 1 TiB), the
   // step in 32.
   //
   // A run may be irregular: a checkpoint among lines of varying length. It
   // gives the exact position of its first line only; a look-up of a later
   // line in it says so and names the run's first line, from which the
   // caller scans forward.
   //
   // Locks nothing: the reader threads share it under their own lock.
   class TRLEList
   {
   public:
      static constexpr std::uint64_t PositionLimit = std::uint64_t(1) << 40;

      // Appends a run; only the low 40 bits of the position are kept.
      // Returns the run's index.
      std::int32_t AddInfo(std::int32_t FirstLine, std::uint32_t Length, std::uint64_t Position);
      std::int32_t AddIrregular(std::int32_t FirstLine, std::uint64_t Position);
      // A run of step 0 at position 0.
      std::int32_t Add(std::int32_t FirstLine) { return AddInfo(FirstLine, 0, 0); }

      std::int32_t Get(std::int32_t Index) const;
      void Put(std::int32_t Index, std::int32_t FirstLine);
      std::uint32_t GetLength(std::int32_t Index) const;
      void PutLength(std::int32_t Index, std::uint32_t Length);
      std::uint64_t GetPosition(std::int32_t Index) const;
      // Raises ERangeError for a position of 2^40 or more.
      void PutPosition(std::int32_t Index, std::uint64_t Position);
      bool GetIrregular(std::int32_t Index) const;

      // The index of the run whose first line is line (never for a negative
      // line); -1 when there is none.
      std::int32_t IndexOf(std::int32_t Line) const noexcept;
      // Deletes that run; its former index, or -1.
      std::int32_t Remove(std::int32_t Line);
      void Delete(std::int32_t Index);
      void Clear() noexcept { runs.clear(); }
      std::int32_t Count() const noexcept { return static_cast<std::int32_t>(runs.size()); }

      struct TLineLookup
      {
         std::uint64_t Position = 0;   // the line's, or an irregular run's first line's
         std::uint32_t Length = 0;     // the run's step; 0 for an irregular run
         bool Exact = false;           // a run starts at the line
         bool Irregular = false;       // the line lies later in an irregular run
         std::int32_t RunFirstLine = 0;
         bool Found = false;           // false before the first run
      };

      // The run with the largest first line not above the line (first lines
      // compared as unsigned numbers) and what it says of the line.
      TLineLookup Lookup(std::int32_t Line) const noexcept;

      // The line's position (for a later line of an irregular run, the run's).
      std::uint64_t GetDataPosition(std::int32_t Line) const noexcept;

      // The line's position and its run's step; true when a run starts at it.
      bool GetLineInfo(std::int32_t Line, std::uint64_t &Position, std::uint32_t &Length) const noexcept;

      // The bytes the runs take, for the memory budget.
      std::size_t MemoryBytes() const noexcept { return runs.capacity() * sizeof(Run); }

   private:
      struct Run
      {
         std::int32_t FirstLine;
         std::uint32_t Length;
         std::uint64_t Packed;   // position in the low 40 bits, flags above
      };
      static constexpr std::uint64_t PositionMask = PositionLimit - 1;
      static constexpr std::uint64_t IrregularFlag = std::uint64_t(1) << 40;

      Run &At(std::int32_t Index);
      Run const &At(std::int32_t Index) const;
      std::int32_t Append(Run run);

      std::vector<Run> runs;
   };
}

#endif
