#ifndef PLOTWELL_RUNTIME_TRBTREE_H
#define PLOTWELL_RUNTIME_TRBTREE_H

#include "plotwell/runtime/TObject.h"

#include <cstdint>

namespace Plotwell
{
   enum TRBColor : std::uint8_t
   {
      rbBlack = 0,
      rbRed = 1
   };

   // A red-black tree from an integer key to an object. Keys order by the
   // sign of their difference in wrapping arithmetic of the key's width, so
   // it is an order among keys whose differences stay within that width.
   // A key already present keeps its first object. Objects are not owned
   // unless OwnsObjects is set; then Clear frees them. Locks nothing.
   template <class Key>
   class TRBTreeOf
   {
   public:
      struct TRBNode
      {
         TObject *Item = nullptr;
         Key Value = 0;
         TRBNode *FLeft = nullptr;
         TRBNode *FRight = nullptr;
         TRBNode *FParent = nullptr;
         TRBColor FColor = rbBlack;
      };

      TRBTreeOf();
      ~TRBTreeOf();
      TRBTreeOf(TRBTreeOf const &) = delete;
      TRBTreeOf &operator=(TRBTreeOf const &) = delete;

      void Add(Key val, TObject *AnObject);
      bool Find(Key key, TObject *&AnObject) const;
      // The removed key's object, none when the key is absent.
      TObject *Remove(Key val);
      void Clear();
      std::int32_t GetCount() const noexcept { return FCount; }

      // Iteration: Reset puts the cursor before the first node; Next moves
      // to the next key in ascending order and gives its object, none at the
      // end (the cursor is then before the first node again). HasNext is
      // false until the first Reset.
      void Reset() noexcept { FCurrentNode = FLeaf; }
      TObject *Next() noexcept;
      bool HasNext() const noexcept;
      TObject *Current() const noexcept;
      Key CurrentId() const noexcept;

      // The largest key's object and key; none and 0 on an empty tree.
      TObject *Last() const noexcept;
      Key LastValue() const noexcept;

      bool OwnsObjects() const noexcept { return FOwnsObjects; }
      void SetOwnsObjects(bool owns) noexcept { FOwnsObjects = owns; }

   private:
      static int Compare(Key a, Key b) noexcept;
      TRBNode *Lookup(Key key) const noexcept;
      TRBNode *Minimum(TRBNode *node) const noexcept;
      TRBNode *Successor(TRBNode *node) const noexcept;
      using Side = TRBNode *TRBNode::*;
      void Rotate(TRBNode *x, Side left, Side right) noexcept;
      void InsertFixup(TRBNode *z) noexcept;
      void DeleteFixup(TRBNode *x) noexcept;
      void FreeSubtree(TRBNode *node) noexcept;

      TRBNode *FLeaf;
      TRBNode *FRoot;
      std::int32_t FCount = 0;
      TRBNode *FCurrentNode = nullptr;   // unset until the first Reset
      bool FOwnsObjects = false;
   };

   extern template class TRBTreeOf<std::int32_t>;
   extern template class TRBTreeOf<std::int64_t>;

   using TRBTree = TRBTreeOf<std::int32_t>;
   using TRBTree64 = TRBTreeOf<std::int64_t>;
}

#endif
