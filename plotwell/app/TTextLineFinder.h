#ifndef PLOTWELL_APP_TTEXTLINEFINDER_H
#define PLOTWELL_APP_TTEXTLINEFINDER_H

#include "plotwell/app/LineEndMask.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Plotwell
{
   class TFileStream;

   // What the first lines of a file say of all of them: their average
   // length, line ends included, and how they end.
   struct TLineSample
   {
      std::uint32_t Lines = 0;
      std::uint32_t Average = 0;
      std::uint32_t CrLfEnds = 0;    // lines that end in CR LF
      std::uint32_t OtherEnds = 0;   // in LF or CR alone

      // Most of the sampled lines end in CR LF: a lone LF may then be a
      // byte of a line (text in a value), not its end.
      bool CrLf() const noexcept { return CrLfEnds > OtherEnds; }
      // The length above which a line is measured again, to its CR: more
      // than 1.75 times the average, as whole bytes, where the lines end in
      // CR LF; where they end in LF or CR alone, none is (every LF ends a
      // line, however long the line).
      std::uint64_t LongLimit() const noexcept
      {
         return CrLf() ? static_cast<std::uint64_t>(1.75 * Average) : NoLongLines;
      }
      static constexpr std::uint64_t NoLongLines = UINT64_MAX;

      friend bool operator==(TLineSample const &, TLineSample const &) = default;
   };

   // Where the text view's lines end. A line ends after its first CR or LF,
   // and an LF right after that CR belongs to it; a line longer than the
   // long limit (TLineSample::LongLimit) is measured again and ends after
   // its first CR instead (lone LF bytes are then part of it), again with
   // an LF right after it. The last line ends at the size, taken once at
   // creation.
   //
   // Reads go through one block at a time from a source. A failed or short
   // read raises EInOutError with the reason. Before each block it asks the
   // stop check, if one is set; true raises TStopped. One finder per thread.
   class TTextLineFinder
   {
   public:
      static constexpr std::size_t DefaultBlock = 1 << 20;

      // Reads up to count bytes at the offset, as TFileStream::ReadAt with
      // its error code does.
      using TReader = std::function<std::size_t(std::uint64_t offset, void *buffer, std::size_t count, int &error)>;

      // Hands out the file's bytes a block at a time: count bytes at the
      // offset (fewer at the end or on an error, with error set), held at
      // data until the next call.
      class TSource
      {
      public:
         virtual ~TSource() = default;
         virtual std::size_t Fetch(std::uint64_t offset, std::size_t count, std::uint8_t const *&data, int &error) = 0;
      };

      struct TStopped: std::exception
      {
         char const *what() const noexcept override { return "stopped"; }
      };

      // Each block read with the reader into one buffer.
      static std::unique_ptr<TSource> CopySource(TReader reader);

      // Blocks read with the reader into a buffer of the finder's own.
      TTextLineFinder(TReader reader, std::uint64_t size, std::size_t block_size = DefaultBlock);
      TTextLineFinder(TFileStream const &stream, std::uint64_t size, std::size_t block_size = DefaultBlock);
      TTextLineFinder(std::unique_ptr<TSource> source, std::uint64_t size, std::size_t block_size = DefaultBlock);
      ~TTextLineFinder();
      TTextLineFinder(TTextLineFinder const &) = delete;
      TTextLineFinder &operator=(TTextLineFinder const &) = delete;

      std::uint64_t Size() const noexcept { return size; }

      // Up to count lines from the start of the file, each to its first CR
      // or LF (with an LF after a CR).
      TLineSample Sample(std::uint32_t count);

      // The end of the line that starts at start (before the size) by its
      // first CR or LF alone.
      std::uint64_t ShortEnd(std::uint64_t start) { return EndAt(FindEnd(start)); }
      // The end by the whole rule: a line longer than long_limit bytes ends at its CR.
      std::uint64_t LineEnd(std::uint64_t start, std::uint64_t long_limit)
      {
         std::uint64_t const end = ShortEnd(start);
         return end - start > long_limit ? LongEnd(start) : end;
      }
      // Calls on_line(start, end) for each line from start on, by the whole
      // rule, until it returns false or the lines reach the size. The same
      // ends as LineEnd, found a mask of 64 bytes at a time: the walk of a
      // file of millions of short lines.
      template <class OnLine>
      void Walk(std::uint64_t start, std::uint64_t long_limit, OnLine &&on_line)
      {
         if(HaveAvx2())
            WalkAvx2(start, long_limit, on_line);
         else
            WalkWith<TLineEndMasks>(start, long_limit, on_line);
      }

      void SetStopCheck(std::function<bool()> check) { stop_check = std::move(check); }

   private:
      static constexpr std::uint8_t CR = 13, LF = 10;

      template <class Masks, class OnLine>
      void WalkWith(std::uint64_t start, std::uint64_t long_limit, OnLine &on_line);
      // The walk compiled for AVX2, all of it: its masks are inlined only there.
      template <class OnLine>
      __attribute__((target("avx2"), flatten)) void WalkAvx2(std::uint64_t start, std::uint64_t long_limit,
         OnLine &on_line)
      {
         WalkWith<TLineEndMasksAvx2>(start, long_limit, on_line);
      }

      // The first CR or LF at or after from; the size when none.
      std::uint64_t FindEnd(std::uint64_t from)
      {
         for(;;)
         {
            if(!Held(from))
            {
               if(from >= size)
                  return size;
               Load(from);
            }
            auto const offset = static_cast<std::size_t>(from - origin);
            std::size_t chunk = offset & ~std::size_t(63);
            if(chunk != mask_chunk)
               TakeMask(chunk);
            std::uint64_t bits = mask & (~std::uint64_t(0) << (offset - chunk));
            while(bits == 0)
            {
               chunk += 64;
               if(chunk >= length)
                  break;
               TakeMask(chunk);
               bits = mask;
            }
            if(bits != 0)
               return origin + chunk + static_cast<std::size_t>(__builtin_ctzll(bits));
            from = origin + length;
         }
      }
      // After the CR or LF at at: the line's end, an LF after a CR included.
      std::uint64_t EndAt(std::uint64_t at)
      {
         if(at >= size)
            return size;
         std::uint64_t end = at + 1;
         if(end < size && data[at - origin] == CR && (Held(end) ? data[end - origin] : ByteAt(end)) == LF)
            ++end;
         return end;
      }
      void TakeMask(std::size_t chunk) noexcept
      {
         mask_chunk = chunk;
         mask = LineEndMask(data + chunk, length - chunk);
      }
      // A long line's end: after its first CR, with an LF after it.
      std::uint64_t LongEnd(std::uint64_t start);
      std::uint8_t ByteAt(std::uint64_t at);
      void Load(std::uint64_t at);
      bool Held(std::uint64_t at) const noexcept { return at - origin < length; }

      std::unique_ptr<TSource> source;
      std::uint64_t const size;
      std::size_t const block_size;
      std::uint8_t const *data = nullptr;
      std::uint64_t origin = 0;   // file position of data[0]
      std::size_t length = 0;     // bytes held
      std::size_t mask_chunk = SIZE_MAX;   // offset of the 64 bytes mask is of
      std::uint64_t mask = 0;
      std::uint64_t loads = 0;
      std::function<bool()> stop_check;
   };

   template <class Masks, class OnLine>
   void TTextLineFinder::WalkWith(std::uint64_t start, std::uint64_t long_limit, OnLine &on_line)
   {
      std::uint64_t at = start;     // the line's start
      std::uint64_t scan = start;   // where its end is looked for
      while(at < size)
      {
         if(!Held(scan))
         {
            if(scan >= size)
            {
               on_line(at, size);
               return;
            }
            Load(scan);
         }
         std::uint8_t const *const bytes = data;
         std::uint64_t const base = origin;
         std::size_t const held = length;
         std::uint64_t const block = loads;
         auto offset = static_cast<std::size_t>(scan - base);
         std::size_t chunk = offset & ~std::size_t(63);
         std::uint64_t bits = Masks::Of(bytes + chunk, held - chunk) & (~std::uint64_t(0) << (offset - chunk));
         for(;;)
         {
            if(bits == 0)
            {
               chunk += 64;
               if(chunk >= held)
               {
                  scan = base + held;
                  break;
               }
               bits = Masks::Of(bytes + chunk, held - chunk);
               continue;
            }
            std::size_t const pos = chunk + static_cast<std::size_t>(__builtin_ctzll(bits));
            std::uint64_t end = base + pos + 1;
            if(bytes[pos] == CR && end < size && (pos + 1 < held ? bytes[pos + 1] : ByteAt(end)) == LF)
               ++end;
            if(end - at > long_limit)
               end = LongEnd(at);
            if(!on_line(at, end))
               return;
            at = scan = end;
            // A byte after the block or a long line loaded another one.
            if(loads != block)
               break;
            offset = static_cast<std::size_t>(end - base);
            if(offset >= held)
               break;
            if(offset >= chunk + 64)
            {
               chunk = offset & ~std::size_t(63);
               bits = Masks::Of(bytes + chunk, held - chunk);
            }
            bits &= ~std::uint64_t(0) << (offset - chunk);
         }
      }
   }
}

#endif
