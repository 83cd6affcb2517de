#ifndef PLOTWELL_RUNTIME_TQELLONGWORDLIST_H
#define PLOTWELL_RUNTIME_TQELLONGWORDLIST_H

#include "plotwell/runtime/TObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Plotwell
{
   enum TListAssignOp
   {
      laCopy = 0,
      laAnd = 1,
      laOr = 2,
      laXor = 3,
      laSrcUnique = 4,
      laDestUnique = 5
   };

   enum TListNotification
   {
      lnAdded = 0,
      lnExtracted = 1,
      lnDeleted = 2
   };

   // A growable array of unsigned 32-bit values: the field offsets of a
   // parsed text line. When full, the capacity grows by a quarter above 64,
   // by 16 above 8, by 4 below. Locks nothing; a position outside the list
   // raises EListError.
   class TQelLongWordList: public TObject
   {
   public:
      TQelLongWordList() = default;
      ~TQelLongWordList() override = default;
      TQelLongWordList(TQelLongWordList const &) = delete;
      TQelLongWordList &operator=(TQelLongWordList const &) = delete;

      std::int32_t Add(std::uint32_t Item);
      // As Count Adds of the items, the capacity growing to where theirs
      // would, in one step.
      void AddAll(std::uint32_t const *Items, std::size_t Count);
      void Insert(std::int32_t Index, std::uint32_t Item);
      std::uint32_t Get(std::int32_t Index) const;
      void Put(std::int32_t Index, std::uint32_t Item);
      std::uint32_t First() const { return Get(0); }
      std::uint32_t Last() const { return Get(FCount - 1); }
      std::int32_t IndexOf(std::uint32_t Item) const noexcept;
      // The first occurrence; its former position, or -1.
      std::int32_t Remove(std::uint32_t Item);
      void Delete(std::int32_t Index);
      void Move(std::int32_t CurIndex, std::int32_t NewIndex);

      // Growing fills with zeros; shrinking deletes from the end.
      void SetCount(std::int32_t NewCount);
      // Below the count raises EListError.
      void SetCapacity(std::int32_t NewCapacity);
      // Removes every 0, keeping the order of the others and the capacity.
      void Pack();
      // Count and capacity to 0.
      virtual void Clear();

      // Source is ListA, or ListB after the list became a copy of ListA:
      // laCopy takes the source (and its capacity); laAnd keeps what is in
      // it; laOr appends what it has and the list lacks; laXor keeps the
      // values on one side only (the list's first); laSrcUnique drops what
      // it has; laDestUnique becomes its values the list lacks, in reverse.
      void Assign(TQelLongWordList const &ListA, TListAssignOp AOperator = laCopy,
         TQelLongWordList const *ListB = nullptr);

      std::int32_t Count() const noexcept { return FCount; }
      std::int32_t Capacity() const noexcept { return FCapacity; }
      std::uint32_t const *List() const noexcept { return FList.get(); }

   protected:
      virtual void Grow();
      // What Grow adds to a capacity.
      static std::int32_t GrowthOf(std::int32_t capacity) noexcept
      { return capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4; }
      // After a value other than 0 is added (lnAdded) or deleted or
      // overwritten (lnDeleted); does nothing here.
      virtual void Notify(std::uint32_t Item, TListNotification Action);

   private:
      std::unique_ptr<std::uint32_t[]> FList;
      std::int32_t FCount = 0;
      std::int32_t FCapacity = 0;
   };
}

#endif
