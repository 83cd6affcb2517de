#ifndef PLOTWELL_DATAFILES_TFILESTREAM_H
#define PLOTWELL_DATAFILES_TFILESTREAM_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plotwell
{
   // A data file opened for reading only, never created, shared with
   // whoever writes it meanwhile (a logger may go on appending). Reads are
   // positioned (pread), so one stream may serve readers at any offsets.
   // Only regular files open: a pipe or a device would block or never end.
   class TFileStream
   {
   public:
      // Raises EFOpenError "Cannot open file "<name>". <reason>".
      explicit TFileStream(std::string const &name);
      ~TFileStream();
      TFileStream(TFileStream const &) = delete;
      TFileStream &operator=(TFileStream const &) = delete;

      std::string const &FileName() const noexcept { return name; }

      // The size now (the file may grow or shrink while open); 0 when it cannot be told.
      std::uint64_t Size() const noexcept;

      // Up to count bytes from the offset; fewer at the end of the file (or
      // on a read error, which is taken for the end). Returns how many.
      std::size_t ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const noexcept;
      // The same, with the system's code of a failed read in error (0 when
      // none failed: fewer bytes then mean the end of the file).
      std::size_t ReadAt(std::uint64_t offset, void *buffer, std::size_t count, int &error) const noexcept;

      // The bytes read so far, for the tests of bounded reads.
      std::uint64_t BytesRead() const noexcept { return bytes_read.load(std::memory_order_relaxed); }

   private:
      std::string name;
      int fd = -1;
      mutable std::atomic<std::uint64_t> bytes_read{0};
   };

   // Up to most bytes from the offset into the block, which grows no further
   // than the file holds from there: a small file gets a small block, not a
   // cleared MiB. Returns how many were read.
   std::size_t ReadBlock(TFileStream const &stream, std::uint64_t offset, std::vector<std::uint8_t> &block,
      std::size_t most);

   // Whether something of that name exists (a name that cannot be looked
   // at counts as existing, so that opening it reports why).
   bool FileExists(std::string const &name) noexcept;
}

#endif
