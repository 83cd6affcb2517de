/*
 * Keeps the parsed lines of a text file for the threads that share them under one recursive lock,
 * and the run list under another. No method hands out a pointer to a stored line: CopyLine and
 * CopyCell copy what is needed, since another thread may replace or drop the line once the lock is
 * released. StoreLine and ForgetLine change which lines are held, while date stamps are filled in
 * and cleared separately.
 */
#include "plotwell/datafiles/TIndexInfo.h"

namespace Plotwell
{
   namespace
   {
      // What a line copy and a cell copy both take.
      template <class Copy>
      void copy_head(TLineIndex const &index, Copy &copy)
      {
         copy.LineStart = index.FLineStart;
         copy.DateStampString = index.FDateStampString;
         copy.DateStamp = index.FDateStamp;
      }
   }

   TLineIndex::TLineIndex(std::int32_t capacity_hint)
   {
      // Only hints from 1 to 65535 reserve room, so a negative or huge one leaves the list as it
      // starts.
      if(capacity_hint > 0 && capacity_hint < 65536)
         SetCapacity(capacity_hint);
   }

   bool TJobRequest::Ready() const noexcept
   {
      for(auto const &job: FAssociatedJobs)
         if(!job->FJobDone)
            return false;
      return true;
   }

   TIndexInfo::TIndexInfo(std::string filename): FFilename(std::move(filename)), FLineIndices(false)
   {
      FLineIndices.SetOwnsObjects(true);
   }

   bool TIndexInfo::CopyLine(std::int32_t line, TLineCopy &copy)
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      auto const *index = static_cast<TLineIndex const *>(FLineIndices.GetObjectById(line));
      if(index == nullptr)
         return false;
      copy_head(*index, copy);
      // Offsets count from LineStart: with a LineStart of 1000, an offset of 12 means byte 1012 of
      // the file.
      copy.Offsets.assign(index->List(), index->List() + index->Count());
      return true;
   }

   bool TIndexInfo::CopyCell(std::int32_t line, std::int32_t entry, TCellCopy &copy)
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      auto const *index = static_cast<TLineIndex const *>(FLineIndices.GetObjectById(line));
      if(index == nullptr)
         return false;
      // A cell needs no stamp: its text is copied only for the line's head.
      if(entry < 0)
         copy_head(*index, copy);
      else
      {
         copy.LineStart = index->FLineStart;
         copy.DateStampString.clear();
         copy.DateStamp = 0;
      }
      // With three offsets held, entry 2 gives the third, while entries 3 and -1 give HasOffset
      // false and Offset 0. The call returns true all the same, because the line itself is held.
      copy.HasOffset = entry >= 0 && entry < index->Count();
      copy.Offset = copy.HasOffset ? index->List()[entry] : 0;
      return true;
   }

   bool TIndexInfo::HasLine(std::int32_t line)
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      // The answer holds only while the lock does; another thread may store or forget the line
      // right after.
      return FLineIndices.GetObjectById(line) != nullptr;
   }

   void TIndexInfo::StoreDateStamp(std::int32_t line, TDateTime stamp)
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      // A line forgotten since its stamp was computed is passed over, and the stamp is dropped.
      if(auto *index = static_cast<TLineIndex *>(FLineIndices.GetObjectById(line)))
         index->FDateStamp = stamp;
   }

   void TIndexInfo::StoreDateStamp(std::int32_t line, TDateTime stamp, std::string const &text)
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      if(auto *index = static_cast<TLineIndex *>(FLineIndices.GetObjectById(line)))
      {
         index->FDateStamp = stamp;
         index->FDateStampString = text;
      }
   }

   void TIndexInfo::ForgetDateStamps()
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      for(std::int32_t i = 0; i < FLineIndices.Count(); ++i)
      {
         auto *index = static_cast<TLineIndex *>(FLineIndices.GetObject(i));
         // 0 marks a stamp as not parsed yet; the line and its offsets stay valid.
         index->FDateStamp = 0;
         index->FDateStampString.clear();
      }
   }

   void TIndexInfo::StoreLine(std::unique_ptr<TLineIndex> line)
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      // Read before release(), because the order in which a call's arguments are evaluated is not
      // fixed and the pointer could already be null.
      std::int32_t const number = line->FLineNo;
      // ForgetLine takes the same lock again, which works only because the mutex is recursive.
      if(FLineIndices.GetObjectById(number) != nullptr)
         ForgetLine(number);
      FLineIndices.AddObject(number, line.release());
   }

   void TIndexInfo::ForgetLine(std::int32_t line)
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      if(FLineIndices.GetObjectById(line) == nullptr)
         return;
      // Rare (a line read again after the file grew): a scan from the back,
      // where the newest lines stand.
      for(std::int32_t i = FLineIndices.Count() - 1; i >= 0; --i)
         if(FLineIndices.Get(i) == line)
         {
            delete FLineIndices.GetObject(i);
            FLineIndices.Delete(i);
            break;
         }
   }

   std::size_t TIndexInfo::RunBytes()
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FRLEListAccess);
      return FRLEList.MemoryBytes();
   }

   std::size_t TIndexInfo::LineIndexBytes()
   {
      platform::LockGuard<platform::RecursiveMutex> guard(FLineIndicesAccess);
      std::size_t bytes = 0;
      for(std::int32_t i = 0; i < FLineIndices.Count(); ++i)
      {
         // Capacity is counted, as reserved offsets take memory too: room for 10 offsets and 20
         // characters adds 40 + 20 + 16 + 48 = 124 bytes to the object's own size.
         auto const *line = static_cast<TLineIndex const *>(FLineIndices.GetObject(i));
         // The object, its offsets, its time-stamp text, the list entry and the tree node.
         bytes += sizeof(TLineIndex) + static_cast<std::size_t>(line->Capacity()) * sizeof(std::uint32_t)
            + line->FDateStampString.capacity() + 16 + 48;
      }
      return bytes;
   }
}
