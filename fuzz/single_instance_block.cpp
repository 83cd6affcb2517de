// Reads arbitrary bytes as the single-instance forwarding block (any of the
// user's processes may write it): collection and forwarding stay inside the
// block, collection empties what it read, and what comes out is UTF-8.
#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Plotwell;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::vector<unsigned char> const input(data, data + std::min(size, ForwardBlockSize));
   std::vector<unsigned char> bytes(ForwardBlockSize, 0);
   std::copy(input.begin(), input.end(), bytes.begin());

   TForwardBlock block(bytes.data());
   std::int32_t const used = block.UsedEntries();
   if(used < 0 || used > ForwardEntryLimit)
      std::abort();
   std::vector<unsigned char> const before = bytes;
   auto const list = block.TakeAll();
   if(list.size() > static_cast<std::size_t>(used) || block.EntryCount() != 0)
      std::abort();
   for(auto const &item: list)
   {
      std::size_t replaced = 0;
      if(ValidUtf8(item.Text, replaced) != item.Text || replaced != 0 || item.Text.size() > 3 * ForwardTextLimit)
         std::abort();
   }
   std::size_t const taken_end = 12 + ForwardEntrySize * static_cast<std::size_t>(used);
   for(std::size_t i = 12; i < taken_end; ++i)
      if(bytes[i] != 0)
         std::abort();
   if(std::memcmp(bytes.data(), before.data(), 8) != 0
      || std::memcmp(bytes.data() + taken_end, before.data() + taken_end, ForwardBlockSize - taken_end) != 0)
      std::abort();

   // a forward onto the same block writes one entry or nothing
   bytes = before;
   std::string const text(reinterpret_cast<char const *>(data), std::min<std::size_t>(size, 300));
   bool const added = block.Add(text, 7);
   if(added != (used < ForwardEntryLimit && text.size() <= ForwardTextLimit))
      std::abort();
   std::size_t const entry = 12 + ForwardEntrySize * static_cast<std::size_t>(used);
   for(std::size_t i = 12; i < ForwardBlockSize; ++i)
      if((!added || i < entry || i >= entry + ForwardEntrySize) && bytes[i] != before[i])
         std::abort();
   if(added && (block.EntryCount() != used + 1 || bytes[entry + 4 + ForwardTextLimit] != 0))
      std::abort();
   return 0;
}
