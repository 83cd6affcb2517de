#ifndef PLOTWELL_DATAFILES_ARRAYIDS_H
#define PLOTWELL_DATAFILES_ARRAYIDS_H

#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/runtime/TQelIntList.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Plotwell
{
   // The array ids of the three array formats, each once, in the order they
   // first appear; the caller owns the list. Detection and these scans run
   // on the caller's thread.

   // Told the bytes read and the file's size after each MiB; false stops the scan.
   using TScanProgress = std::function<bool(std::uint64_t read, std::uint64_t size)>;

   // Of a comma-delimited array file: the leading number of each of its
   // first 1001 lines. Raises EInOutError (EFOpenError) when the file
   // cannot be opened.
   std::unique_ptr<TQelIntList> GetArrayIds(std::string const &FileName, TScanProgress const &progress = {});

   // Of a final-storage file: the second byte of every word whose first is
   // 0xFC, the whole file through. Empty for a missing file.
   std::unique_ptr<TQelIntList> GetFSFArrayIds(std::string const &FileName, TScanProgress const &progress = {});

   // Of a printable-ASCII array file: element 1 of each of its first 101
   // lines, the first line skipped, and one more byte after each line end
   // (so with bare LF ends each line loses its first character). Empty for
   // a missing file.
   std::unique_ptr<TQelIntList> GetPRAArrayIds(std::string const &FileName, TScanProgress const &progress = {});

   // The value of element n (1 to 9) of a printable-ASCII line: the next
   // token from the reader's position on whose first two characters are "0"
   // and the digit n, read from its sign on; 1000 when none comes within
   // 2000 bytes or before the end of the file, or it is no number.
   double GetPRAValue(TFileParser &reader, int n);

   // The id a comma-delimited line begins with: its first 8 bytes up to and
   // without a comma, read as an integer; false when they are none.
   bool LineArrayId(std::string_view line, std::int32_t &id) noexcept;

   // Calls on_id for the id of each line of the stream (CR, LF or CR LF
   // ends), at most max_lines of them, until stop is set. Only a line's
   // first bytes are kept, so any line length costs no memory.
   void ScanLineIds(TFileStream const &stream, std::uint64_t max_lines, std::atomic<bool> const *stop,
      std::function<void(std::int32_t)> const &on_id, TScanProgress const &progress = {});
}

#endif
