#include "core/xml/PackedAttributes.h"

#include "core/NodePool.h"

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

         // StrUni holds no unit above 0xFFFF
         void narrow(std::uint16_t *out, wchar_t const *units, std::uint32_t count)
         {
            for(std::uint32_t k = 0; k < count; ++k)
               out[k] = static_cast<std::uint16_t>(units[k]);
         }

         // The entry at p, which moves on to the next.
         PackedAttributes::Entry read_entry(unsigned char const *&p)
         {
            PackedAttributes::Entry entry;
            std::memcpy(&entry.name_length, p, 4);
            std::memcpy(&entry.value_length, p + 4, 4);
            entry.name = reinterpret_cast<std::uint16_t const *>(p + 8);
            entry.value = entry.name + entry.name_length;
            p += padded(8 + 2 * (std::size_t(entry.name_length) + entry.value_length));
            return entry;
         }
      }

      void PackedAttributes::Builder::grow(std::uint64_t size)
      {
         if(size > UINT32_MAX)
            throw std::bad_alloc();
         units.resize(std::max<std::size_t>(size, 2 * units.size()));
      }

      void PackedAttributes::Builder::set_name(StrUni const &name)
      {
         narrow(room(used, name.length()), name.contents(), name.length());
         name_length = name.length();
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
         assign(rtn, units.data() + entries[i].name_at, entries[i].name_length);
         return rtn;
      }

      StrUni PackedAttributes::Builder::value_at(std::uint32_t i) const
      {
         StrUni rtn;
         assign(rtn, units.data() + entries[i].value_at, entries[i].value_length);
         return rtn;
      }

      PackedAttributes *PackedAttributes::Builder::pack()
      {
         std::size_t bytes = sizeof(PackedAttributes);
         for(Pending const &entry : entries)
            bytes += padded(8 + 2 * (std::size_t(entry.name_length) + entry.value_length));
         if(bytes > UINT32_MAX)
            return nullptr;
         unsigned char *const block = static_cast<unsigned char *>(NodePool::allocate_any(bytes));
         PackedAttributes *const rtn = new(block) PackedAttributes;
         rtn->count = static_cast<std::uint32_t>(entries.size());
         rtn->bytes = static_cast<std::uint32_t>(bytes);
         unsigned char *p = block + sizeof(PackedAttributes);
         for(Pending const &entry : entries)
         {
            // a name and its value lie one after the other in units
            std::uint32_t const length = entry.name_length + entry.value_length;
            std::memcpy(p, &entry.name_length, 4);
            std::memcpy(p + 4, &entry.value_length, 4);
            std::memcpy(p + 8, units.data() + entry.name_at, 2 * std::size_t(length));
            if(length % 2 != 0)
               std::memset(p + 8 + 2 * std::size_t(length), 0, 2);
            p += padded(8 + 2 * std::size_t(length));
         }
         clear();
         return rtn;
      }

      std::uint32_t PackedAttributes::in_map_order(Entry *out) const
      {
         unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count; ++i)
            out[i] = read_entry(p);
         // a to z fold, units compared as unsigned values, as StrUni's < does
         auto const before = [](Entry const &a, Entry const &b) {
            return BuffHelpers::compare_runs(a.name, a.name_length, b.name, b.name_length, false) < 0;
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

      void PackedAttributes::for_each_read(void (*visit)(void *, Entry const &), void *context) const
      {
         unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count; ++i)
            visit(context, read_entry(p));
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
            if(entry.name_length != length)
               continue;
            // names mostly differ at once, and match exactly when they match
            std::uint32_t k = 0;
            while(k < length &&
               (static_cast<std::uint32_t>(entry.name[k]) == static_cast<std::uint32_t>(wanted[k]) ||
                  BuffHelpers::compare_elements(static_cast<wchar_t>(entry.name[k]), wanted[k], false) == 0))
               ++k;
            if(k == length)
            {
               found = entry;
               rtn = true;
            }
         }
         return rtn;
      }

      void PackedAttributes::release(PackedAttributes *packed, std::uint32_t bytes) noexcept
      {
         if(packed != nullptr)
            NodePool::release_any(packed, bytes);
      }

      void PackedAttributes::assign(StrUni &out, std::uint16_t const *units, std::uint32_t length)
      {
         out.clear();
         out.reserve(length);
         // widened a piece at a time, each piece appended at once
         wchar_t piece[64];
         for(std::uint32_t i = 0; i < length; i += 64)
         {
            std::uint32_t const n = std::min<std::uint32_t>(64, length - i);
            for(std::uint32_t k = 0; k < n; ++k)
               piece[k] = static_cast<wchar_t>(units[i + k]);
            out.append(piece, n);
         }
      }
   }
}
