#ifndef PLOTWELL_RUNTIME_TTRANSSTRING_H
#define PLOTWELL_RUNTIME_TTRANSSTRING_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Plotwell
{
   // One entry of a language file.
   struct TTransString
   {
      std::string ID;
      std::string EngText;
      std::string TransText;
      std::string Context;   // the translator's note
      std::string Group;
      std::string Product;
      std::string displayContext;
      bool conflict = false;
      bool verified = false;

      friend bool operator==(TTransString const &, TTransString const &) = default;
   };

   // Hashing and equality of keys that ignore the case of ASCII letters
   // only, whatever the locale; lookups by string_view allocate nothing.
   struct TCaseBlindHash
   {
      using is_transparent = void;
      std::size_t operator()(std::string_view key) const noexcept;
   };
   struct TCaseBlindEqual
   {
      using is_transparent = void;
      bool operator()(std::string_view a, std::string_view b) const noexcept;
   };

   template <class T>
   using TCaseBlindMap = std::unordered_map<std::string, T, TCaseBlindHash, TCaseBlindEqual>;

   // A group's entries in file order. An id may occur more than once; the
   // first entry of an id is the one lookups find.
   class TTransGroup
   {
   public:
      explicit TTransGroup(std::string name_): name(std::move(name_)) {}

      std::string const &Name() const noexcept { return name; }
      TTransString &Add(TTransString entry);
      TTransString const *Find(std::string_view id) const;
      std::size_t Count() const noexcept { return entries.size(); }
      TTransString const &operator[](std::size_t i) const { return *entries[i]; }
      TTransString &operator[](std::size_t i) { return *entries[i]; }
      void Clear() noexcept;

   private:
      std::string name;
      // Held by pointer: the index by English text refers to entries and
      // must not see them move when the group grows.
      std::vector<std::unique_ptr<TTransString>> entries;
      TCaseBlindMap<std::size_t> first;
   };

   // Groups in the order they first appeared, keyed by name.
   class TTransGroups
   {
   public:
      TTransGroup &FindOrAdd(std::string_view name);
      TTransGroup const *Find(std::string_view name) const;
      std::size_t Count() const noexcept { return groups.size(); }
      TTransGroup const &operator[](std::size_t i) const { return *groups[i]; }
      TTransGroup &operator[](std::size_t i) { return *groups[i]; }
      std::size_t EntryCount() const noexcept;
      void Clear() noexcept;
      // Moves the other's entries behind those of groups of the same name,
      // new groups at the end; the other is left empty.
      void Absorb(TTransGroups &&other);

   private:
      std::vector<std::unique_ptr<TTransGroup>> groups;
      TCaseBlindMap<std::size_t> index;
   };
}

#endif
