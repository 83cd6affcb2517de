#include "plotwell/app/TTextLineFinder.h"

#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/runtime/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10;

      // The first c in data[from, length), or length; kept in next with the
      // offset its search began at, and searched again only once passed
      // (or asked for from before that offset).
      std::size_t next_of(std::uint8_t const *data, std::size_t from, std::size_t length, std::uint8_t c,
         TTextLineFinder::TNext &next) noexcept
      {
         if(next.at == SIZE_MAX || next.at < from || from < next.from)
         {
            void const *found = from < length ? std::memchr(data + from, c, length - from) : nullptr;
            next.at = found != nullptr ? static_cast<std::size_t>(static_cast<std::uint8_t const *>(found) - data) : length;
            next.from = from;
         }
         return next.at;
      }
   }

   TTextLineFinder::TTextLineFinder(TFileStream const &stream, std::uint64_t size_, std::size_t block_size_):
      TTextLineFinder(
         [&stream](std::uint64_t offset, void *out, std::size_t count, int &error) {
            return stream.ReadAt(offset, out, count, error);
         },
         size_, block_size_)
   {
   }

   TTextLineFinder::TTextLineFinder(TReader reader_, std::uint64_t size_, std::size_t block_size_):
      reader(std::move(reader_)), size(size_), block_size(std::max<std::size_t>(block_size_, 16))
   {
   }

   TTextLineFinder::~TTextLineFinder() = default;

   void TTextLineFinder::Load(std::uint64_t at)
   {
      if(stop_check && stop_check())
         throw TStopped();
      std::size_t const want = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, size - at));
      // A small file gets a small buffer, not a cleared block.
      if(capacity < want)
      {
         buffer.reset(new std::uint8_t[want]);
         capacity = want;
      }
      length = 0;
      int error = 0;
      std::size_t const got = reader(at, buffer.get(), want, error);
      if(got < want)
      {
         if(error != 0)
            throw EInOutError(std::strerror(error), error);
         throw EInOutError("the file became shorter while it was read", 0);
      }
      origin = at;
      length = got;
      next_cr = TNext{};
      next_lf = TNext{};
   }

   std::uint64_t TTextLineFinder::Find(std::uint64_t from, bool cr_only)
   {
      while(from < size)
      {
         if(!Held(from))
            Load(from);
         std::uint8_t const *const data = buffer.get();
         auto const offset = static_cast<std::size_t>(from - origin);
         std::size_t end = next_of(data, offset, length, CR, next_cr);
         if(!cr_only)
            end = std::min(end, next_of(data, offset, length, LF, next_lf));
         if(end < length)
            return origin + end;
         from = origin + length;
      }
      return size;
   }

   std::uint8_t TTextLineFinder::ByteAt(std::uint64_t at)
   {
      if(!Held(at))
         Load(at);
      return buffer[static_cast<std::size_t>(at - origin)];
   }

   std::uint64_t TTextLineFinder::EndAfter(std::uint64_t at)
   {
      std::uint64_t end = at + 1;
      if(end < size && ByteAt(at) == CR && ByteAt(end) == LF)
         ++end;
      return end;
   }

   std::uint64_t TTextLineFinder::ShortEnd(std::uint64_t start)
   {
      std::uint64_t const at = Find(start, false);
      return at >= size ? size : EndAfter(at);
   }

   std::uint64_t TTextLineFinder::LineEnd(std::uint64_t start, double long_limit)
   {
      std::uint64_t const end = ShortEnd(start);
      if(static_cast<double>(end - start) <= long_limit)
         return end;
      std::uint64_t const at = Find(start, true);
      return at >= size ? size : EndAfter(at);
   }
}
