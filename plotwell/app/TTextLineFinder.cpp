/*
 * Finds line ends in a file of fixed size, with one block in view at a time. Load fetches a block
 * from the source and sets data, origin and length; ByteAt and LongEnd call it when the byte they
 * need is not held. A reader or a stream is wrapped in a copying source, while a source passed in
 * is used directly. Stops and failed reads leave Load as exceptions.
 */
#include "plotwell/app/TTextLineFinder.h"

#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/runtime/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace Plotwell
{
   namespace
   {
      // Each block read into one buffer of its own.
      class TCopySource: public TTextLineFinder::TSource
      {
      public:
         explicit TCopySource(TTextLineFinder::TReader reader_): reader(std::move(reader_)) {}

         std::size_t Fetch(std::uint64_t offset, std::size_t count, std::uint8_t const *&data, int &error) override
         {
            // A small file gets a small buffer, not a cleared block.
            if(capacity < count)
            {
               // The old bytes are not carried over, since the read that follows fills the buffer
               // anew. A pointer from an earlier Fetch ends here.
               buffer.reset(new std::uint8_t[count]);
               capacity = count;
            }
            data = buffer.get();
            return reader(offset, buffer.get(), count, error);
         }

      private:
         TTextLineFinder::TReader const reader;
         std::unique_ptr<std::uint8_t[]> buffer;
         std::size_t capacity = 0;
      };
   }

   std::unique_ptr<TTextLineFinder::TSource> TTextLineFinder::CopySource(TReader reader)
   {
      return std::make_unique<TCopySource>(std::move(reader));
   }

   TTextLineFinder::TTextLineFinder(TReader reader, std::uint64_t size_, std::size_t block_size_):
      TTextLineFinder(CopySource(std::move(reader)), size_, block_size_)
   {
   }

   // The stream is captured by reference, so it must outlive the finder.
   TTextLineFinder::TTextLineFinder(TFileStream const &stream, std::uint64_t size_, std::size_t block_size_):
      TTextLineFinder(
         [&stream](std::uint64_t offset, void *out, std::size_t count, int &error) {
            return stream.ReadAt(offset, out, count, error);
         },
         size_, block_size_)
   {
   }

   // A block size below 16, zero included, is raised to 16. The source must deliver a whole block
   // in one Fetch, because Load treats fewer bytes as a failure.
   TTextLineFinder::TTextLineFinder(std::unique_ptr<TSource> source_, std::uint64_t size_, std::size_t block_size_):
      source(std::move(source_)), size(size_), block_size(std::max<std::size_t>(block_size_, 16))
   {
   }

   TTextLineFinder::~TTextLineFinder() = default;

   void TTextLineFinder::Load(std::uint64_t at)
   {
      // Asked before anything changes, so a stop leaves the current block in view.
      if(stop_check && stop_check())
         throw TStopped();
      // Needs at < size; beyond it the unsigned difference would wrap.
      auto const want = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, size - at));
      // The source may reuse the old block's memory during Fetch, so the block is given up first.
      // If the read fails, length stays 0.
      length = 0;
      mask_chunk = SIZE_MAX;
      int error = 0;
      std::uint8_t const *fetched = nullptr;
      std::size_t const got = source->Fetch(at, want, fetched, error);
      if(got < want)
      {
         if(error != 0)
            throw EInOutError(std::strerror(error), error);
         throw EInOutError("the file became shorter while it was read", 0);
      }
      data = fetched;
      origin = at;
      length = got;
      ++loads;
   }

   std::uint8_t TTextLineFinder::ByteAt(std::uint64_t at)
   {
      if(!Held(at))
         Load(at);
      // A block loaded here starts at the byte asked for, not at a multiple of block_size, so the
      // index is then 0.
      return data[at - origin];
   }

   TLineSample TTextLineFinder::Sample(std::uint32_t count)
   {
      TLineSample sample;
      std::uint64_t bytes = 0;
      for(std::uint64_t at = 0; sample.Lines < count && at < size; ++sample.Lines)
      {
         std::uint64_t const found = FindEnd(at);
         std::uint64_t const end = EndAt(found);
         // The last line may have no end.
         if(found < size)
            ++(end - found == 2 ? sample.CrLfEnds : sample.OtherEnds);
         bytes += end - at;
         at = end;
      }
      // An empty file or a count of 0 has no average to divide for. Line ends are included and the
      // result rounds down: lines of 4 and 3 bytes average 3.
      if(sample.Lines > 0)
         sample.Average = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes / sample.Lines, UINT32_MAX));
      return sample;
   }

   std::uint64_t TTextLineFinder::LongEnd(std::uint64_t start)
   {
      for(std::uint64_t from = start; from < size;)
      {
         if(!Held(from))
            Load(from);
         auto const offset = static_cast<std::size_t>(from - origin);
         // Searches only the held bytes from offset on. The pointer found becomes a file position
         // again through origin, and EndAt moves it past the line end.
         if(void const *cr = std::memchr(data + offset, CR, length - offset))
            return EndAt(origin + static_cast<std::size_t>(static_cast<std::uint8_t const *>(cr) - data));
         // Goes on at the first byte after the block: origin 4096 with length 4096 continues at
         // 8192, which the next round loads.
         from = origin + length;
      }
      return size;
   }
}
