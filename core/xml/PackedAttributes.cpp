#include "core/xml/PackedAttributes.h"

#include "core/xml/PackedText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Qel
{
   namespace Xml
   {
      namespace
      {
         std::size_t padded(std::size_t bytes)
         { return (bytes + 3) / 4 * 4; }

         // The entry at p, which moves on to the next.
         PackedAttributes::Entry read_entry(unsigned char const *&p)
         {
            PackedAttributes::Entry entry;
            std::memcpy(&entry.name_length, p, 4);
            std::memcpy(&entry.value_length, p + 4, 4);
            entry.name = reinterpret_cast<char const *>(p + 8);
            entry.value = entry.name + entry.name_length;
            p += padded(8 + std::size_t(entry.name_length) + entry.value_length);
            return entry;
         }
      }

      void PackedAttributes::Builder::grow(std::uint64_t size)
      {
         if(size > UINT32_MAX)
            throw std::bad_alloc();
         bytes.resize(std::max<std::size_t>(size, 2 * bytes.size()));
      }

      void PackedAttributes::Builder::set_name(StrUni const &name)
      {
         char *const first = room(used, 3 * std::uint64_t(name.length()));
         name_length = static_cast<std::uint32_t>(
            PackedText::append_units(first, first, name.contents(), name.length()) - first);
      }

      void PackedAttributes::Builder::clear()
      {
         entries.clear();
         used = 0;
         name_length = 0;
      }

      StrUni PackedAttributes::Builder::name_at(std::uint32_t i) const
      {
         StrUni rtn;
         assign(rtn, bytes.data() + entries[i].name_at, entries[i].name_length);
         return rtn;
      }

      StrUni PackedAttributes::Builder::value_at(std::uint32_t i) const
      {
         StrUni rtn;
         assign(rtn, bytes.data() + entries[i].value_at, entries[i].value_length);
         return rtn;
      }

      PackedAttributes *PackedAttributes::Builder::pack(NodePool::Arena &arena)
      {
         std::size_t size = sizeof(PackedAttributes);
         for(Pending const &entry : entries)
            size += padded(8 + std::size_t(entry.name_length) + entry.value_length);
         if(size > UINT32_MAX)
            return nullptr;
         auto *const block = static_cast<unsigned char *>(arena.allocate(size, alignof(PackedAttributes)));
         PackedAttributes *const rtn = new(block) PackedAttributes;
         rtn->count = static_cast<std::uint32_t>(entries.size());
         unsigned char *p = block + sizeof(PackedAttributes);
         for(Pending const &entry : entries)
         {
            // a name and its value lie one after the other in bytes
            std::size_t const length = std::size_t(entry.name_length) + entry.value_length;
            std::memcpy(p, &entry.name_length, 4);
            std::memcpy(p + 4, &entry.value_length, 4);
            std::memcpy(p + 8, bytes.data() + entry.name_at, length);
            std::size_t const step = padded(8 + length);
            std::memset(p + 8 + length, 0, step - 8 - length);
            p += step;
         }
         clear();
         return rtn;
      }

      std::uint32_t PackedAttributes::in_map_order(Entry *out) const
      {
         unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count; ++i)
            out[i] = read_entry(p);
         auto const before = [](Entry const &a, Entry const &b) {
            return PackedText::compare_names(a.name, a.name_length, b.name, b.name_length) < 0;
         };
         // an element has a handful: insertion keeps equal names in the order
         // read without the buffer a library sort takes; a long list (a
         // hostile one, say) gets the library's
         if(count > 16)
            std::stable_sort(out, out + count, before);
         else
         {
            for(std::uint32_t i = 1; i < count; ++i)
            {
               Entry const moving = out[i];
               std::uint32_t k = i;
               while(k > 0 && before(moving, out[k - 1]))
               {
                  out[k] = out[k - 1];
                  --k;
               }
               out[k] = moving;
            }
         }
         // each run of equal names: the first one's name, the last one's value
         std::uint32_t merged = 0;
         for(std::uint32_t i = 0; i < count;)
         {
            std::uint32_t last = i;
            while(last + 1 < count && !before(out[i], out[last + 1]))
               ++last;
            Entry &kept = out[merged++];
            kept.name = out[i].name;
            kept.name_length = out[i].name_length;
            kept.value = out[last].value;
            kept.value_length = out[last].value_length;
            i = last + 1;
         }
         return merged;
      }

      bool PackedAttributes::find(StrUni const &name, Entry &found) const
      {
         bool rtn = false;
         std::uint32_t const length = name.length();
         wchar_t const *const wanted = name.contents();
         unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count; ++i)
         {
            Entry const entry = read_entry(p);
            // a form is never shorter than its units; names mostly differ at
            // once, and match exactly when they match
            if(entry.name_length < length || (length > 0 && entry.name_length > 0 &&
                  static_cast<unsigned char>(entry.name[0]) < 0x80 &&
                  Ascii::to_upper(static_cast<std::uint32_t>(static_cast<unsigned char>(entry.name[0]))) !=
                     Ascii::to_upper(static_cast<std::uint32_t>(wanted[0]))))
               continue;
            if(PackedText::same_name(entry.name, entry.name_length, name))
            {
               found = entry;
               rtn = true;
            }
         }
         return rtn;
      }

      void PackedAttributes::assign(StrUni &out, char const *bytes, std::uint32_t length)
      {
         out.clear();
         PackedText::append_to(out, bytes, length);
      }
   }
}
