#ifndef CORE_XML_PACKEDATTRIBUTES_H
#define CORE_XML_PACKEDATTRIBUTES_H

#include "core/StrUni.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Qel
{
   namespace Xml
   {
      // The attributes of an element as read, until someone asks for them by
      // reference: names and values as 16-bit units in one block, in the
      // order and with the one-name-one-attribute rule of the element's map.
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

         // Gathers attributes in the order they are read.
         class Builder
         {
         public:
            // Where the next attribute's name and value go; add() keeps them.
            StrUni &next_name();
            StrUni &next_value();
            void add()
            { ++count; }
            bool empty() const
            { return count == 0; }
            void clear()
            { count = 0; }

            // Sorts, merges names that compare equal (the first spelling,
            // the last value, as assignments to the map leave them) and packs
            // the result; null, leaving the builder as it was, when a unit
            // does not fit in 16 bits.
            PackedAttributes *pack();

            // What the map gets, in the order read, when pack() gives null.
            std::uint32_t size() const
            { return count; }
            StrUni const &name_at(std::uint32_t i) const
            { return pending[i].name; }
            StrUni const &value_at(std::uint32_t i) const
            { return pending[i].value; }

         private:
            struct Pending
            {
               StrUni name;
               StrUni value;
            };
            std::vector<Pending> pending;
            std::vector<std::uint32_t> order;
            std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
            std::uint32_t count = 0;
         };

         static void release(PackedAttributes *packed) noexcept;

         std::uint32_t size() const
         { return count; }

         // Calls visit(Entry const &) for each attribute in map order.
         template <class Visit>
         void for_each(Visit &&visit) const
         {
            unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
            for(std::uint32_t i = 0; i < count; ++i)
            {
               Entry entry;
               std::memcpy(&entry.name_length, p, 4);
               std::memcpy(&entry.value_length, p + 4, 4);
               entry.name = reinterpret_cast<std::uint16_t const *>(p + 8);
               entry.value = entry.name + entry.name_length;
               visit(static_cast<Entry const &>(entry));
               p += (8 + 2 * (std::size_t(entry.name_length) + entry.value_length) + 3) / 4 * 4;
            }
         }

         static void assign(StrUni &out, std::uint16_t const *units, std::uint32_t length);

      private:
         PackedAttributes() = default;

         std::uint32_t count = 0;
         std::uint32_t bytes = 0;
      };
   }
}

#endif
