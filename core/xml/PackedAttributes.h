#ifndef CORE_XML_PACKEDATTRIBUTES_H
#define CORE_XML_PACKEDATTRIBUTES_H

#include "core/NodePool.h"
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

         // Gathers attributes in the order they are read, in one buffer
         // reused from tag to tag.
         class Builder
         {
         public:
            // The name of the attribute being read (units of 16 bits at
            // most); replaces a name whose value never came.
            void set_name(StrUni const &name);
            // A name of ASCII bytes, its own form.
            void set_name_ascii(char const *bytes, std::uint32_t length)
            {
               std::memcpy(room(used, length), bytes, length);
               name_length = length;
            }

            // The value is written in place: room for at most `most` bytes
            // after the name, filled by the caller, then add_written() with
            // the bytes written, and the attribute goes in.
            char *value_room(std::uint64_t most)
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

            // The attributes in one block of the arena, in the order read;
            // null, leaving the builder as it was, when it would pass 4 GB.
            PackedAttributes *pack(NodePool::Arena &arena);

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
            // Room for count bytes from at on.
            char *room(std::uint32_t at, std::uint64_t count)
            {
               if(at + count > bytes.size())
                  grow(at + count);
               return bytes.data() + at;
            }
            void grow(std::uint64_t size);

            std::vector<char> bytes;
            std::vector<Pending> entries;
            // the name being read lies after the bytes of the added ones
            std::uint32_t used = 0;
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

         // The attribute whose name compares equal to name, with the value
         // the map would hold (the last read); false when there is none.
         bool find(StrUni const &name, Entry &found) const;

         // The units of a name or value, in place of what out held.
         static void assign(StrUni &out, char const *bytes, std::uint32_t length);

      private:
         PackedAttributes() = default;

         // The entries in map order into out (room for count); how many.
         std::uint32_t in_map_order(Entry *out) const;

         std::uint32_t count = 0;
      };
   }
}

#endif
