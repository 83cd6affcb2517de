/*
 * Keeps objects under integer keys in a red-black tree, so lookup, insertion and removal take
 * logarithmic time. One sentinel node, FLeaf, stands for each absent child and for the root's
 * parent, and the fixups rely on its being black. Add and Remove change the links first and then
 * call their fixup, which restores the colour rules through Rotate. Next, HasNext, Current and
 * CurrentId share one cursor, null when unset and FLeaf when outside the keys, so only one walk
 * can run at a time.
 */
#include "plotwell/runtime/TRBTree.h"

#include <type_traits>

namespace Plotwell
{
   template <class Key>
   TRBTreeOf<Key>::TRBTreeOf(): FLeaf(new TRBNode)
   {
      FLeaf->FLeft = FLeaf->FRight = FLeaf->FParent = FLeaf;
      FRoot = FLeaf;
   }

   template <class Key>
   TRBTreeOf<Key>::~TRBTreeOf()
   {
      Clear();
      delete FLeaf;
   }

   template <class Key>
   int TRBTreeOf<Key>::Compare(Key a, Key b) noexcept
   {
      using Unsigned = std::make_unsigned_t<Key>;
      // The subtraction is unsigned because signed overflow is undefined. The test below 0 needs
      // Key to be a signed type.
      Key const difference = static_cast<Key>(static_cast<Unsigned>(a) - static_cast<Unsigned>(b));
      return difference < 0 ? -1 : difference > 0 ? 1 : 0;
   }

   template <class Key>
   typename TRBTreeOf<Key>::TRBNode *TRBTreeOf<Key>::Lookup(Key key) const noexcept
   {
      TRBNode *node = FRoot;
      while(node != FLeaf)
      {
         int const order = Compare(key, node->Value);
         if(order == 0)
            return node;
         node = order < 0 ? node->FLeft : node->FRight;
      }
      return nullptr;
   }

   template <class Key>
   typename TRBTreeOf<Key>::TRBNode *TRBTreeOf<Key>::Minimum(TRBNode *node) const noexcept
   {
      while(node->FLeft != FLeaf)
         node = node->FLeft;
      return node;
   }

   template <class Key>
   typename TRBTreeOf<Key>::TRBNode *TRBTreeOf<Key>::Successor(TRBNode *node) const noexcept
   {
      if(node->FRight != FLeaf)
         return Minimum(node->FRight);
      TRBNode *parent = node->FParent;
      while(parent != FLeaf && node == parent->FRight)
      {
         node = parent;
         parent = parent->FParent;
      }
      return parent;
   }

   template <class Key>
   void TRBTreeOf<Key>::Rotate(TRBNode *x, Side left, Side right) noexcept
   {
      // x goes down on the left side, its right child takes its place.
      TRBNode *const y = x->*right;
      x->*right = y->*left;
      // The sentinel's parent must stay untouched: during a removal it can hold the place from
      // which DeleteFixup climbs.
      if(y->*left != FLeaf)
         (y->*left)->FParent = x;
      y->FParent = x->FParent;
      if(x->FParent == FLeaf)
         FRoot = y;
      else if(x == x->FParent->*left)
         x->FParent->*left = y;
      else
         x->FParent->*right = y;
      y->*left = x;
      x->FParent = y;
   }

   template <class Key>
   void TRBTreeOf<Key>::Add(Key val, TObject *AnObject)
   {
      TRBNode *parent = FLeaf;
      TRBNode *node = FRoot;
      int order = 0;
      while(node != FLeaf)
      {
         order = Compare(val, node->Value);
         // A key already present keeps its first object; the new one is neither stored nor
         // deleted.
         if(order == 0)
            return;
         parent = node;
         node = order < 0 ? node->FLeft : node->FRight;
      }
      // Allocated before any link changes, so a failed new leaves the tree as it was. A red node
      // keeps the black count of every path equal, which leaves only a red parent or a red root to
      // repair.
      TRBNode *const z = new TRBNode{AnObject, val, FLeaf, FLeaf, parent, rbRed};
      if(parent == FLeaf)
         FRoot = z;
      else if(order < 0)
         parent->FLeft = z;
      else
         parent->FRight = z;
      InsertFixup(z);
      ++FCount;
   }

   template <class Key>
   void TRBTreeOf<Key>::InsertFixup(TRBNode *z) noexcept
   {
      // One text for both mirror cases: "left" is the parent's side.
      while(z != FRoot && z->FParent->FColor == rbRed)
      {
         TRBNode *const grandparent = z->FParent->FParent;
         bool const parent_left = z->FParent == grandparent->FLeft;
         Side const left = parent_left ? &TRBNode::FLeft : &TRBNode::FRight;
         Side const right = parent_left ? &TRBNode::FRight : &TRBNode::FLeft;
         TRBNode *const uncle = grandparent->*right;
         if(uncle->FColor == rbRed)
         {
            // With a red uncle, recolouring is enough here, but the now red grandparent may clash
            // with its own parent, so the loop goes on from there.
            z->FParent->FColor = rbBlack;
            uncle->FColor = rbBlack;
            grandparent->FColor = rbRed;
            z = grandparent;
         }
         else
         {
            // An inner child is first turned into an outer one, since the rotation below would
            // otherwise leave two reds adjacent. Adding 1, 3, 2 comes through here and ends with 2
            // above 1 and 3.
            if(z == z->FParent->*right)
            {
               z = z->FParent;
               Rotate(z, left, right);
            }
            z->FParent->FColor = rbBlack;
            z->FParent->FParent->FColor = rbRed;
            Rotate(z->FParent->FParent, right, left);
         }
      }
      FRoot->FColor = rbBlack;
   }

   template <class Key>
   bool TRBTreeOf<Key>::Find(Key key, TObject *&AnObject) const
   {
      TRBNode const *const node = Lookup(key);
      AnObject = node != nullptr ? node->Item : nullptr;
      return node != nullptr;
   }

   template <class Key>
   TObject *TRBTreeOf<Key>::Remove(Key val)
   {
      TRBNode *const z = Lookup(val);
      if(z == nullptr)
         return nullptr;
      // The object goes back to the caller undeleted, whatever FOwnsObjects says.
      TObject *const item = z->Item;
      // y is the node unlinked, with at most one real child. For a key with two children that is
      // its successor, whose content then moves into z: removing 5 above 3 and 8 frees the node
      // that held 8.
      TRBNode *const y = z->FLeft == FLeaf || z->FRight == FLeaf ? z : Successor(z);
      TRBNode *const x = y->FLeft != FLeaf ? y->FLeft : y->FRight;
      x->FParent = y->FParent;
      if(y->FParent == FLeaf)
         FRoot = x;
      else if(y == y->FParent->FLeft)
         y->FParent->FLeft = x;
      else
         y->FParent->FRight = x;
      // A cursor on the removed key is unset; one on the key that moves follows it.
      if(FCurrentNode == z)
         FCurrentNode = nullptr;
      if(y != z)
      {
         z->Value = y->Value;
         z->Item = y->Item;
         if(FCurrentNode == y)
            FCurrentNode = z;
      }
      // Removing a red node changes no black count; removing a black one leaves x's side one
      // short.
      if(y->FColor == rbBlack)
         DeleteFixup(x);
      FLeaf->FParent = FLeaf;
      delete y;
      --FCount;
      return item;
   }

   template <class Key>
   void TRBTreeOf<Key>::DeleteFixup(TRBNode *x) noexcept
   {
      // One text for both mirror cases: "left" is x's side.
      while(x != FRoot && x->FColor == rbBlack)
      {
         bool const x_left = x == x->FParent->FLeft;
         Side const left = x_left ? &TRBNode::FLeft : &TRBNode::FRight;
         Side const right = x_left ? &TRBNode::FRight : &TRBNode::FLeft;
         TRBNode *w = x->FParent->*right;
         // A red sibling is rotated above the parent so that x gets a black sibling, which the
         // cases below need.
         if(w->FColor == rbRed)
         {
            w->FColor = rbBlack;
            x->FParent->FColor = rbRed;
            Rotate(x->FParent, left, right);
            w = x->FParent->*right;
         }
         if((w->*left)->FColor == rbBlack && (w->*right)->FColor == rbBlack)
         {
            // Both sides are now equally short, so the shortage moves up to the parent; if that is
            // red, the loop ends and the last line blackens it.
            w->FColor = rbRed;
            x = x->FParent;
         }
         else
         {
            if((w->*right)->FColor == rbBlack)
            {
               (w->*left)->FColor = rbBlack;
               // Brings the red child to the far side, where the final rotation needs it.
               w->FColor = rbRed;
               Rotate(w, right, left);
               w = x->FParent->*right;
            }
            w->FColor = x->FParent->FColor;
            x->FParent->FColor = rbBlack;
            (w->*right)->FColor = rbBlack;
            Rotate(x->FParent, left, right);
            x = FRoot;
         }
      }
      x->FColor = rbBlack;
   }

   template <class Key>
   void TRBTreeOf<Key>::FreeSubtree(TRBNode *node) noexcept
   {
      // Depth is at most twice log2 of the count, so recursion stays shallow.
      if(node == FLeaf)
         return;
      FreeSubtree(node->FLeft);
      FreeSubtree(node->FRight);
      if(FOwnsObjects)
         delete node->Item;
      delete node;
      --FCount;
   }

   template <class Key>
   void TRBTreeOf<Key>::Clear()
   {
      FreeSubtree(FRoot);
      FRoot = FLeaf;
      FLeaf->FParent = FLeaf;
      // A cursor that was set now rests on the sentinel, so HasNext turns true once a key is
      // added; with an unset cursor it stays false until Next is called.
      if(FCurrentNode != nullptr)
         FCurrentNode = FLeaf;
   }

   template <class Key>
   TObject *TRBTreeOf<Key>::Next() noexcept
   {
      if(FCurrentNode == nullptr || FCurrentNode == FLeaf)
         FCurrentNode = FRoot == FLeaf ? FLeaf : Minimum(FRoot);
      else
         FCurrentNode = Successor(FCurrentNode);
      return FCurrentNode == FLeaf ? nullptr : FCurrentNode->Item;
   }

   template <class Key>
   bool TRBTreeOf<Key>::HasNext() const noexcept
   {
      if(FCurrentNode == nullptr)
         return false;
      if(FCurrentNode == FLeaf)
         return FRoot != FLeaf;
      return Successor(FCurrentNode) != FLeaf;
   }

   template <class Key>
   TObject *TRBTreeOf<Key>::Current() const noexcept
   {
      return FCurrentNode == nullptr || FCurrentNode == FLeaf ? nullptr : FCurrentNode->Item;
   }

   template <class Key>
   Key TRBTreeOf<Key>::CurrentId() const noexcept
   {
      return FCurrentNode == nullptr ? 0 : FCurrentNode->Value;
   }

   template <class Key>
   TObject *TRBTreeOf<Key>::Last() const noexcept
   {
      if(FRoot == FLeaf)
         return nullptr;
      TRBNode *node = FRoot;
      while(node->FRight != FLeaf)
         node = node->FRight;
      return node->Item;
   }

   template <class Key>
   Key TRBTreeOf<Key>::LastValue() const noexcept
   {
      TRBNode *node = FRoot;
      // On an empty tree the loop stops at once and the sentinel's Value is returned.
      while(node != FLeaf && node->FRight != FLeaf)
         node = node->FRight;
      return node->Value;
   }

   // The member bodies are only in this file, so each key type in use needs its line here to link.
   template class TRBTreeOf<std::int32_t>;
   template class TRBTreeOf<std::int64_t>;
}
