#ifndef CORE_XML_PACKEDATTRIBUTES_H
#define CORE_XML_PACKEDATTRIBUTES_H

#include "core/StrUni.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Qel
{
   namespace Xml
   {
      // The attributes of an element as read, until someone asks for them by
      // reference: names and values as 16-bit units (StrUni's never pass
      // 0xFFFF) in one block, in the order and with the one-name-one-attribute
      // rule of the element's map.
      // A map node of two strings costs some 200 bytes; an attribute here
      // costs its units and eight bytes.
      class PackedAttributes
      {
      public:
         struct Entry
         {
            std::uint16_t const *name;
            std::uint32_t name_length;
            std::uint16_t const *value;
            std::uint32_t value_length;
         };

         // Gathers attributes in the order they are read, as 16-bit units
         // in one buffer reused from tag to tag.
         class Builder
         {
         public:
            // The name of the attribute being read; replaces a name whose
            // value never came.
            void set_name(StrUni const &name);
            // A name of ASCII bytes, each its own unit.
            void set_name_ascii(char const *bytes, std::uint32_t length)
            {
               std::uint16_t *const out = room(used, length);
               for(std::uint32_t i = 0; i < length; ++i)
                  out[i] = static_cast<unsigned char>(bytes[i]);
               name_length = length;
            }

            // The value is written in place: room for at most `most` units
            // after the name, filled by the caller, then add_written() with
            // the units written, and the attribute goes in.
            std::uint16_t *value_room(std::uint32_t most)
            { return room(used + name_length, most); }
            void add_written(std::uint32_t length)
            {
               entries.push_back({ used, name_length, used + name_length, length });
               used += name_length + length;
               name_length = 0;
            }

            bool empty() const
            { return entries.empty(); }
            void clear();

            // The attributes in one block, in the order read; null,
            // leaving the builder as it was, when it would pass 4 GB.
            PackedAttributes *pack();

            // What the map gets, in the order read, when pack() gives null.
            std::uint32_t size() const
            { return static_cast<std::uint32_t>(entries.size()); }
            StrUni name_at(std::uint32_t i) const;
            StrUni value_at(std::uint32_t i) const;

         private:
            struct Pending
            {
               std::uint32_t name_at;
               std::uint32_t name_length;
               std::uint32_t value_at;
               std::uint32_t value_length;
            };
            // Room for count units from at on.
            std::uint16_t *room(std::uint32_t at, std::uint64_t count)
            {
               if(at + count > units.size())
                  grow(at + count);
               return units.data() + at;
            }
            void grow(std::uint64_t size);

            std::vector<std::uint16_t> units;
            std::vector<Pending> entries;
            // the name being read lies after the units of the added ones
            std::uint32_t used = 0;
            std::uint32_t name_length = 0;
         };

         // packed with the block_bytes() it had; null does nothing.
         static void release(PackedAttributes *packed, std::uint32_t bytes) noexcept;
         std::uint32_t block_bytes() const
         { return bytes; }

         // Calls visit(Entry const &) for each attribute in map order: sorted
         // by name, and of names that compare equal the first spelling with
         // the last value, as assignments to the map leave them. Sorting
         // here rather than when reading keeps the work off documents whose
         // attributes nobody writes.
         template <class Visit>
         void for_each(Visit &&visit) const
         {
            Entry few[16];
            std::unique_ptr<Entry[]> many;
            Entry *entries = few;
            if(count > 16)
            {
               many.reset(new Entry[count]);
               entries = many.get();
            }
            std::uint32_t const merged = in_map_order(entries);
            for(std::uint32_t i = 0; i < merged; ++i)
               visit(static_cast<Entry const &>(entries[i]));
         }

         // Calls visit(context, entry) for each attribute as read, in
         // document order, a repeated name each time: for a reader that
         // takes the last value itself and needs no order, without the sort.
         void for_each_read(void (*visit)(void *, Entry const &), void *context) const;

         // The attribute whose name compares equal to name, with the value
         // the map would hold (the last read); false when there is none.
         bool find(StrUni const &name, Entry &found) const;

         static void assign(StrUni &out, std::uint16_t const *units, std::uint32_t length);

      private:
         PackedAttributes() = default;

         // The entries in map order into out (room for count); how many.
         std::uint32_t in_map_order(Entry *out) const;

         std::uint32_t count = 0;
         std::uint32_t bytes = 0;
      };
   }
}

#endif
