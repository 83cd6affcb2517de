#include "core/xml/PackedAttributes.h"

#include "core/xml/PackedText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Qel
{
   namespace Xml
   {
      void PackedAttributes::Builder::grow(std::uint64_t size)
      {
         if(size > UINT32_MAX)
            throw std::bad_alloc();
         std::uint64_t const wanted = std::max<std::uint64_t>({ size, 2 * capacity, 256 });
         // the entries and the name read so far come along
         std::uint64_t const kept = block == nullptr ? 0 : std::min<std::uint64_t>(capacity, head + used + 8 + name_length);
         block = arena.room_for_run(block, kept, wanted, alignof(PackedAttributes));
         capacity = wanted;
      }

      void PackedAttributes::Builder::set_name(StrUni const &name)
      {
         char *const first = room(used + 8, 3 * std::uint64_t(name.length()));
         name_length = static_cast<std::uint32_t>(
            PackedText::append_units(first, first, name.contents(), name.length()) - first);
      }

      PackedAttributes *PackedAttributes::Builder::pack()
      {
         static_assert(sizeof(PackedAttributes) == head);
         PackedAttributes *const rtn = new(block) PackedAttributes;
         rtn->count = count;
         arena.commit_run(block, head + used);
         clear();
         return rtn;
      }

      std::uint32_t PackedAttributes::in_map_order(Entry *out) const
      {
         unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count; ++i)
            out[i] = next_entry(p);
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

      void PackedAttributes::for_each_read(void (*visit)(void *, Entry const &), void *context) const
      {
         unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count; ++i)
            visit(context, next_entry(p));
      }

      bool PackedAttributes::find(StrUni const &name, Entry &found) const
      {
         bool rtn = false;
         std::uint32_t const length = name.length();
         wchar_t const *const wanted = name.contents();
         // whether the name is ASCII, found out only if it matters
         int ascii = -1;
         unsigned char const *p = reinterpret_cast<unsigned char const *>(this) + sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count; ++i)
         {
            Entry const entry = next_entry(p);
            // a form is never shorter than its units
            if(entry.name_length < length)
               continue;
            bool same;
            if(entry.name_length == length)
            {
               // ASCII bytes are their units: names mostly differ at once,
               // and match exactly when they match
               std::uint32_t k = 0;
               std::uint32_t byte = 0;
               while(k < length)
               {
                  byte = static_cast<unsigned char>(entry.name[k]);
                  auto const unit = static_cast<std::uint32_t>(wanted[k]);
                  if(byte >= 0x80 || (byte != unit && Ascii::to_upper(byte) != Ascii::to_upper(unit)))
                     break;
                  ++k;
               }
               same = k == length || (byte >= 0x80 && PackedText::same_name(entry.name, entry.name_length, name));
            }
            else
            {
               // more bytes than units: the name holds more than ASCII
               if(ascii < 0)
               {
                  ascii = 1;
                  for(std::uint32_t k = 0; k < length && ascii == 1; ++k)
                     ascii = static_cast<std::uint32_t>(wanted[k]) < 0x80;
               }
               same = ascii == 0 && PackedText::same_name(entry.name, entry.name_length, name);
            }
            if(same)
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
