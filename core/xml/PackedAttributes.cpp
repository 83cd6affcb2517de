#include "core/xml/PackedAttributes.h"

#include "core/NodePool.h"

#include <algorithm>
#include <new>

namespace Qel
{
   namespace Xml
   {
      namespace
      {
         std::size_t padded(std::size_t bytes)
         { return (bytes + 3) / 4 * 4; }

         // The units as 16 bits each; every unit is or-ed into seen.
         std::uint16_t *narrow(std::uint16_t *out, wchar_t const *units, std::uint32_t count, std::uint32_t &seen)
         {
            std::uint32_t all = 0;
            for(std::uint32_t k = 0; k < count; ++k)
            {
               std::uint32_t const unit = static_cast<std::uint32_t>(units[k]);
               all |= unit;
               out[k] = static_cast<std::uint16_t>(unit);
            }
            seen |= all;
            return out + count;
         }

         void *allocate_block(std::size_t bytes)
         {
            if(NodePool::pooled(bytes, alignof(std::uint32_t)))
               return NodePool::allocate(bytes);
            return ::operator new(bytes);
         }

         void release_block(void *block, std::size_t bytes) noexcept
         {
            if(NodePool::pooled(bytes, alignof(std::uint32_t)))
               NodePool::deallocate(block, bytes);
            else
               ::operator delete(block);
         }
      }

      StrUni &PackedAttributes::Builder::next_name()
      {
         if(count == pending.size())
            pending.emplace_back();
         return pending[count].name;
      }

      StrUni &PackedAttributes::Builder::next_value()
      {
         if(count == pending.size())
            pending.emplace_back();
         return pending[count].value;
      }

      PackedAttributes *PackedAttributes::Builder::pack()
      {
         order.resize(count);
         for(std::uint32_t i = 0; i < count; ++i)
            order[i] = i;
         // an element has a handful: insertion keeps equal names in the order
         // read without the buffer a library sort takes; a long list (a
         // hostile one, say) gets the library's
         auto const before = [this](std::uint32_t a, std::uint32_t b) {
            StrUni const &x = pending[a].name;
            StrUni const &y = pending[b].name;
            return BuffHelpers::compare_runs(x.contents(), x.length(), y.contents(), y.length(), false) < 0;
         };
         if(count > 16)
            std::stable_sort(order.begin(), order.end(), before);
         else
         {
            for(std::uint32_t i = 1; i < count; ++i)
            {
               std::uint32_t const moving = order[i];
               std::uint32_t k = i;
               while(k > 0 && before(moving, order[k - 1]))
               {
                  order[k] = order[k - 1];
                  --k;
               }
               order[k] = moving;
            }
         }
         // each run of equal names: the first one's name, the last one's value
         runs.resize(count);
         std::uint32_t run_count = 0;
         std::size_t bytes = sizeof(PackedAttributes);
         for(std::uint32_t i = 0; i < count;)
         {
            std::uint32_t last = i;
            while(last + 1 < count && !before(order[i], order[last + 1]))
               ++last;
            std::size_t const units = std::size_t(pending[order[i]].name.length()) + pending[order[last]].value.length();
            bytes += padded(8 + 2 * units);
            runs[run_count++] = { order[i], order[last] };
            i = last + 1;
         }
         if(bytes > UINT32_MAX)
            return nullptr;
         unsigned char *const block = static_cast<unsigned char *>(allocate_block(bytes));
         PackedAttributes *const rtn = new(block) PackedAttributes;
         rtn->count = run_count;
         rtn->bytes = static_cast<std::uint32_t>(bytes);
         unsigned char *p = block + sizeof(PackedAttributes);
         std::uint32_t all_units = 0;
         for(std::uint32_t r = 0; r < run_count; ++r)
         {
            StrUni const &name = pending[runs[r].first].name;
            StrUni const &value = pending[runs[r].second].value;
            std::uint32_t const name_length = name.length();
            std::uint32_t const value_length = value.length();
            std::memcpy(p, &name_length, 4);
            std::memcpy(p + 4, &value_length, 4);
            std::uint16_t *units = reinterpret_cast<std::uint16_t *>(p + 8);
            units = narrow(units, name.contents(), name_length, all_units);
            units = narrow(units, value.contents(), value_length, all_units);
            std::size_t const used = padded(8 + 2 * (std::size_t(name_length) + value_length));
            if((name_length + value_length) % 2 != 0)
               *units = 0;
            p += used;
         }
         if(all_units > 0xFFFF)
         {
            release_block(block, bytes);
            return nullptr;
         }
         count = 0;
         return rtn;
      }

      void PackedAttributes::release(PackedAttributes *packed) noexcept
      {
         if(packed != nullptr)
            release_block(packed, packed->bytes);
      }

      void PackedAttributes::assign(StrUni &out, std::uint16_t const *units, std::uint32_t length)
      {
         out.clear();
         out.reserve(length);
         for(std::uint32_t i = 0; i < length; ++i)
            out.append_char(static_cast<wchar_t>(units[i]));
      }
   }
}
