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

         bool fits_16_bits(StrUni const &text)
         {
            for(wchar_t const unit : text)
            {
               if(static_cast<std::uint32_t>(unit) > 0xFFFF)
                  return false;
            }
            return true;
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
         order.clear();
         for(std::uint32_t i = 0; i < count; ++i)
         {
            if(!fits_16_bits(pending[i].name) || !fits_16_bits(pending[i].value))
               return nullptr;
            order.push_back(i);
         }
         // an element has a handful: insertion keeps equal names in the order
         // read without the buffer a library sort takes; a long list (a
         // hostile one, say) gets the library's
         auto const before = [this](std::uint32_t a, std::uint32_t b) { return pending[a].name < pending[b].name; };
         if(order.size() > 16)
            std::stable_sort(order.begin(), order.end(), before);
         else
         {
            for(std::size_t i = 1; i < order.size(); ++i)
            {
               std::uint32_t const moving = order[i];
               std::size_t k = i;
               while(k > 0 && before(moving, order[k - 1]))
               {
                  order[k] = order[k - 1];
                  --k;
               }
               order[k] = moving;
            }
         }
         // each run of equal names: the first one's name, the last one's value
         runs.clear();
         std::size_t bytes = sizeof(PackedAttributes);
         for(std::size_t i = 0; i < order.size();)
         {
            std::size_t last = i;
            while(last + 1 < order.size() && pending[order[last + 1]].name == pending[order[i]].name)
               ++last;
            StrUni const &name = pending[order[i]].name;
            StrUni const &value = pending[order[last]].value;
            bytes += padded(8 + 2 * (std::size_t(name.length()) + value.length()));
            runs.emplace_back(order[i], order[last]);
            i = last + 1;
         }
         if(bytes > UINT32_MAX)
            return nullptr;
         unsigned char *const block = static_cast<unsigned char *>(allocate_block(bytes));
         PackedAttributes *const rtn = new(block) PackedAttributes;
         rtn->count = static_cast<std::uint32_t>(runs.size());
         rtn->bytes = static_cast<std::uint32_t>(bytes);
         unsigned char *p = block + sizeof(PackedAttributes);
         for(auto const &[name_index, value_index] : runs)
         {
            StrUni const &name = pending[name_index].name;
            StrUni const &value = pending[value_index].value;
            std::uint32_t const name_length = name.length();
            std::uint32_t const value_length = value.length();
            std::memcpy(p, &name_length, 4);
            std::memcpy(p + 4, &value_length, 4);
            std::uint16_t *units = reinterpret_cast<std::uint16_t *>(p + 8);
            for(wchar_t const unit : name)
               *units++ = static_cast<std::uint16_t>(unit);
            for(wchar_t const unit : value)
               *units++ = static_cast<std::uint16_t>(unit);
            std::size_t const used = padded(8 + 2 * (std::size_t(name_length) + value_length));
            std::memset(reinterpret_cast<unsigned char *>(units), 0, static_cast<std::size_t>(p + used - reinterpret_cast<unsigned char *>(units)));
            p += used;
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
