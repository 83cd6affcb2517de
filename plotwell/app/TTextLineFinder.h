#ifndef PLOTWELL_APP_TTEXTLINEFINDER_H
#define PLOTWELL_APP_TTEXTLINEFINDER_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Plotwell
{
   class TFileStream;

   // Where the text view's lines end. A line ends after its first CR or LF,
   // and an LF right after that CR belongs to it; a line longer than the
   // long limit is measured again and ends after its first CR instead (lone
   // LF bytes are then part of it), again with an LF right after it. The
   // last line ends at the size, taken once at creation.
   //
   // Reads go through one block, searched with memchr, each block for each
   // of CR and LF once. A failed or short read raises EInOutError with the
   // reason. Before each block it asks the stop check, if one is set; true
   // raises TStopped. One finder per thread.
   class TTextLineFinder
   {
   public:
      static constexpr std::size_t DefaultBlock = 1 << 20;

      // Reads up to count bytes at the offset, as TFileStream::ReadAt with
      // its error code does.
      using TReader = std::function<std::size_t(std::uint64_t offset, void *buffer, std::size_t count, int &error)>;

      struct TStopped: std::exception
      {
         char const *what() const noexcept override { return "stopped"; }
      };

      TTextLineFinder(TFileStream const &stream, std::uint64_t size, std::size_t block_size = DefaultBlock);
      TTextLineFinder(TReader reader, std::uint64_t size, std::size_t block_size = DefaultBlock);
      ~TTextLineFinder();
      TTextLineFinder(TTextLineFinder const &) = delete;
      TTextLineFinder &operator=(TTextLineFinder const &) = delete;

      std::uint64_t Size() const noexcept { return size; }

      // The end of the line that starts at start (before the size) by its
      // first CR or LF alone.
      std::uint64_t ShortEnd(std::uint64_t start);
      // The end by the whole rule: a line longer than long_limit bytes
      // (compared as a real number) ends at its CR.
      std::uint64_t LineEnd(std::uint64_t start, double long_limit);

      void SetStopCheck(std::function<bool()> check) { stop_check = std::move(check); }

      // The line length above which a line is measured again: 1.75 times
      // the sampled average.
      static double LongLimit(std::uint32_t average) noexcept { return 1.75 * average; }

      // A byte found in the block: where, and from where it was looked for.
      struct TNext
      {
         std::size_t at = SIZE_MAX;   // not searched
         std::size_t from = 0;
      };

   private:
      // The first CR (with cr_only) or CR or LF at or after from; the size when none.
      std::uint64_t Find(std::uint64_t from, bool cr_only);
      // After the CR or LF at at: the line's end, an LF after a CR included.
      std::uint64_t EndAfter(std::uint64_t at);
      std::uint8_t ByteAt(std::uint64_t at);
      void Load(std::uint64_t at);
      bool Held(std::uint64_t at) const noexcept { return at >= origin && at < origin + length; }

      TReader reader;
      std::uint64_t const size;
      std::size_t const block_size;
      std::unique_ptr<std::uint8_t[]> buffer;
      std::size_t capacity = 0;
      std::uint64_t origin = 0;   // file position of buffer[0]
      std::size_t length = 0;     // bytes held
      TNext next_cr;   // the next CR and LF in the block
      TNext next_lf;
      std::function<bool()> stop_check;
   };
}

#endif
