/*
 * Stores translation entries in named groups and finds them by id or group name, ignoring ASCII
 * case. Groups and entries sit in vectors that keep insertion order, and a hash map beside each
 * vector turns a key into a position in it. Nothing is removed singly, so a stored position stays
 * right until Clear empties vector and map together.
 */
#include "plotwell/runtime/TTransString.h"

#include "plotwell/runtime/AsciiText.h"

namespace Plotwell
{
   std::size_t TCaseBlindHash::operator()(std::string_view key) const noexcept
   {
      // FNV-1a over the lower-case bytes.
      std::size_t hash = 14695981039346656037ull;
      // The case folding must agree with TCaseBlindEqual: keys that compare equal have to hash
      // equal, or a lookup of "MENU" would miss "Menu".
      for(char c: key)
      {
         hash ^= static_cast<unsigned char>(AsciiLower(c));
         hash *= 1099511628211ull;
      }
      return hash;
   }

   bool TCaseBlindEqual::operator()(std::string_view a, std::string_view b) const noexcept
   {
      return SameText(a, b);
   }

   TTransString &TTransGroup::Add(TTransString entry)
   {
      entries.push_back(std::make_unique<TTransString>(std::move(entry)));
      // try_emplace leaves an existing key alone: with one id at positions 0 and 3, the map keeps
      // 0.
      first.try_emplace(entries.back()->ID, entries.size() - 1);
      return *entries.back();
   }

   TTransString const *TTransGroup::Find(std::string_view id) const
   {
      auto const found = first.find(id);
      return found != first.end() ? entries[found->second].get() : nullptr;
   }

   void TTransGroup::Clear() noexcept
   {
      entries.clear();
      first.clear();
   }

   TTransGroup &TTransGroups::FindOrAdd(std::string_view name)
   {
      if(auto const found = index.find(name); found != index.end())
         return *groups[found->second];
      groups.push_back(std::make_unique<TTransGroup>(std::string(name)));
      index.emplace(std::string(name), groups.size() - 1);
      return *groups.back();
   }

   TTransGroup const *TTransGroups::Find(std::string_view name) const
   {
      auto const found = index.find(name);
      return found != index.end() ? groups[found->second].get() : nullptr;
   }

   std::size_t TTransGroups::EntryCount() const noexcept
   {
      std::size_t count = 0;
      for(auto const &group: groups)
         count += group->Count();
      return count;
   }

   void TTransGroups::Clear() noexcept
   {
      groups.clear();
      index.clear();
   }

   void TTransGroups::Absorb(TTransGroups &&other)
   {
      for(auto &group: other.groups)
      {
         TTransGroup &into = FindOrAdd(group->Name());
         // Going through Add enters the moved ids in the target's map, where ids already present
         // win.
         for(std::size_t i = 0; i < group->Count(); ++i)
            into.Add(std::move((*group)[i]));
      }
      other.Clear();
   }
}
