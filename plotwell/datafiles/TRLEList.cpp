/*
 * Keeps a vector of runs and works out where a line starts from the nearest run at or before it.
 * The appending methods build a run and hand it to Append, and the indexed accessors go through
 * At, which checks the index first. Lookup does the search, and GetDataPosition and GetLineInfo
 * pass on parts of its answer. Nothing here sorts: callers must append in ascending first line and
 * keep that order when they use Put, or the binary search fails.
 */
#include "plotwell/datafiles/TRLEList.h"

#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TQelKeyedList.h"

#include <algorithm>

namespace Plotwell
{
   TRLEList::Run &TRLEList::At(std::int32_t Index)
   {
      CheckListIndex(Index, Count());
      return runs[static_cast<std::size_t>(Index)];
   }

   TRLEList::Run const &TRLEList::At(std::int32_t Index) const
   {
      CheckListIndex(Index, Count());
      return runs[static_cast<std::size_t>(Index)];
   }

   std::int32_t TRLEList::Append(Run run)
   {
      // Slow growth: a file of millions of varying lines must not hold twice
      // the runs it needs.
      if(runs.size() == runs.capacity())
      {
         // The step is 4 up to capacity 8, 16 up to 64, then a fortieth: 0 grows to 4, 8, 12, 28,
         // and 4000 to 4100. Reserving first keeps push_back from applying the vector's own
         // growth.
         std::size_t const capacity = runs.capacity();
         std::size_t const delta = capacity > 64 ? capacity / 40 : capacity > 8 ? 16 : 4;
         runs.reserve(capacity + delta);
      }
      runs.push_back(run);
      return Count() - 1;
   }

   std::int32_t TRLEList::AddInfo(std::int32_t FirstLine, std::uint32_t Length, std::uint64_t Position)
   {
      return Append(Run{FirstLine, Length, Position & PositionMask});
   }

   std::int32_t TRLEList::AddIrregular(std::int32_t FirstLine, std::uint64_t Position)
   {
      // The flag is bit 40, just above the position, so the mask must come first or an oversized
      // position could set it.
      return Append(Run{FirstLine, 0, (Position & PositionMask) | IrregularFlag});
   }

   std::int32_t TRLEList::Get(std::int32_t Index) const
   {
      return At(Index).FirstLine;
   }

   void TRLEList::Put(std::int32_t Index, std::int32_t FirstLine)
   {
      At(Index).FirstLine = FirstLine;
   }

   std::uint32_t TRLEList::GetLength(std::int32_t Index) const
   {
      return At(Index).Length;
   }

   void TRLEList::PutLength(std::int32_t Index, std::uint32_t Length)
   {
      At(Index).Length = Length;
   }

   std::uint64_t TRLEList::GetPosition(std::int32_t Index) const
   {
      return At(Index).Packed & PositionMask;
   }

   void TRLEList::PutPosition(std::int32_t Index, std::uint64_t Position)
   {
      Run &run = At(Index);
      // Refused rather than masked as in AddInfo; bit 40 of the position would otherwise land on
      // the irregular flag.
      if(Position >= PositionLimit)
         throw ERangeError("Range check error: position " + std::to_string(Position) + " beyond 40 bits");
      run.Packed = (run.Packed & ~PositionMask) | Position;
   }

   bool TRLEList::GetIrregular(std::int32_t Index) const
   {
      return (At(Index).Packed & IrregularFlag) != 0;
   }

   std::int32_t TRLEList::IndexOf(std::int32_t Line) const noexcept
   {
      if(Line < 0)
         return -1;
      // A plain scan for an exact match, which does not depend on the order; of duplicates the
      // first wins.
      for(std::size_t i = 0; i < runs.size(); ++i)
         if(runs[i].FirstLine == Line)
            return static_cast<std::int32_t>(i);
      return -1;
   }

   std::int32_t TRLEList::Remove(std::int32_t Line)
   {
      std::int32_t const index = IndexOf(Line);
      if(index >= 0)
         Delete(index);
      return index;
   }

   void TRLEList::Delete(std::int32_t Index)
   {
      CheckListIndex(Index, Count());
      runs.erase(runs.begin() + Index);
   }

   TRLEList::TLineLookup TRLEList::Lookup(std::int32_t Line) const noexcept
   {
      TLineLookup result;
      auto const wanted = static_cast<std::uint32_t>(Line);
      auto const after = std::upper_bound(runs.begin(), runs.end(), wanted,
         [](std::uint32_t line, Run const &run) { return line < static_cast<std::uint32_t>(run.FirstLine); });
      if(after == runs.begin())
         return result;
      Run const &run = *(after - 1);
      result.Found = true;
      result.RunFirstLine = run.FirstLine;
      result.Exact = static_cast<std::uint32_t>(run.FirstLine) == wanted;
      std::uint64_t const start = run.Packed & PositionMask;
      if((run.Packed & IrregularFlag) != 0)
      {
         result.Position = start;
         result.Irregular = !result.Exact;
         return result;
      }
      result.Length = run.Length;
      result.Position = start + static_cast<std::uint64_t>(wanted - static_cast<std::uint32_t>(run.FirstLine)) * run.Length;
      return result;
   }

   std::uint64_t TRLEList::GetDataPosition(std::int32_t Line) const noexcept
   {
      return Lookup(Line).Position;
   }

   bool TRLEList::GetLineInfo(std::int32_t Line, std::uint64_t &Position, std::uint32_t &Length) const noexcept
   {
      TLineLookup const found = Lookup(Line);
      Position = found.Position;
      Length = found.Length;
      return found.Exact;
   }
}
