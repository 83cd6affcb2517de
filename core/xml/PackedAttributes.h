#ifndef CORE_XML_PACKEDATTRIBUTES_H
#define CORE_XML_PACKEDATTRIBUTES_H

#include "core/NodePool.h"
#include "core/StrUni.h"
#include "core/xml/PackedText.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Qel
{
   namespace Xml
   {
      // The attributes of an element as read, until someone asks for them by
      // reference: names and values in the packed form of PackedText.h, in
      // one block of the document's arena, in the order read and with the
      // one-name-one-attribute rule of the element's map. A map node of two
      // strings costs some 200 bytes; an attribute here costs its bytes and
      // eight more.
      class PackedAttributes
      {
      public:
         struct Entry
         {
            char const *name;
            std::uint32_t name_length;
            char const *value;
            std::uint32_t value_length;
         };

         // Gathers attributes in the order they are read, straight into the
         // arena as their block will hold them, while nothing else is taken
         // from it; pack() or clear() ends a tag's.
         class Builder
         {
         public:
            explicit Builder(NodePool::Arena &arena_):
               arena(arena_)
            { }

            // The name of the attribute being read (units of 16 bits at
            // most); replaces a name whose value never came.
            void set_name(StrUni const &name);
            // A name of ASCII bytes, its own form.
            void set_name_ascii(char const *bytes, std::uint32_t length)
            {
               PackedText::copy(name_room(length), bytes, length);
               name_length = length;
            }
            // Or the name written in place: room for at most `most` bytes,
            // then the bytes written.
            char *name_room(std::uint64_t most)
            { return room(used + 8, most); }
            void set_name_length(std::uint32_t length)
            { name_length = length; }

            // The value is written in place: room for at most `most` bytes
            // after the name, filled by the caller, then add_written() with
            // the bytes written, and the attribute goes in.
            char *value_room(std::uint64_t most)
            { return room(used + 8 + name_length, most + 3); }
            void add_written(std::uint32_t length)
            {
               char *const entry = block + head + used;
               std::memcpy(entry, &name_length, 4);
               std::memcpy(entry + 4, &length, 4);
               std::uint64_t const end = std::uint64_t(used) + 8 + name_length + length;
               std::uint64_t const step = (end + 3) / 4 * 4;
               if(head + step > UINT32_MAX)
                  throw std::bad_alloc();
               // the padding is zero, so that blocks read the same whatever
               // the bytes held before (value_room left room for it)
               std::memset(entry + 8 + name_length + length, 0, 3);
               used = static_cast<std::uint32_t>(step);
               ++count;
               name_length = 0;
            }

            bool empty() const
            { return count == 0; }
            // Leaves what was gathered untaken.
            void clear()
            {
               block = nullptr;
               capacity = 0;
               used = 0;
               count = 0;
               name_length = 0;
            }

            // The attributes in one block of the arena, in the order read.
            PackedAttributes *pack();

            // What the map gets instead of a block: visit(name, value) for
            // each attribute in the order read.
            template <class Visit>
            void each(Visit &&visit) const
            {
               auto const *p = reinterpret_cast<unsigned char const *>(block + head);
               StrUni name, value;
               for(std::uint32_t i = 0; i < count; ++i)
               {
                  Entry const entry = next_entry(p);
                  assign(name, entry.name, entry.name_length);
                  assign(value, entry.value, entry.value_length);
                  visit(name, value);
               }
            }

         private:
            static constexpr std::size_t head = sizeof(std::uint32_t);
            // Room for count bytes from at on, after the block's head.
            char *room(std::uint64_t at, std::uint64_t count_)
            {
               if(head + at + count_ > capacity)
                  grow(head + at + count_);
               return block + head + at;
            }
            void grow(std::uint64_t size);

            NodePool::Arena &arena;
            char *block = nullptr;
            std::uint64_t capacity = 0;
            // the entries added take used bytes; the name being read follows
            std::uint32_t used = 0;
            std::uint32_t count = 0;
            std::uint32_t name_length = 0;
         };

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

         // The units of a name or value, in place of what out held.
         static void assign(StrUni &out, char const *bytes, std::uint32_t length);

         // The entry at p, which moves on to the next.
         static Entry next_entry(unsigned char const *&p)
         {
            Entry entry;
            std::memcpy(&entry.name_length, p, 4);
            std::memcpy(&entry.value_length, p + 4, 4);
            entry.name = reinterpret_cast<char const *>(p + 8);
            entry.value = entry.name + entry.name_length;
            p += (8 + std::size_t(entry.name_length) + entry.value_length + 3) / 4 * 4;
            return entry;
         }

      private:
         PackedAttributes() = default;

         // The entries in map order into out (room for count); how many.
         std::uint32_t in_map_order(Entry *out) const;

         std::uint32_t count = 0;
      };
   }
}

#endif
