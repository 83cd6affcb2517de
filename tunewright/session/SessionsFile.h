#ifndef TUNEWRIGHT_SESSION_SESSIONSFILE_H
#define TUNEWRIGHT_SESSION_SESSIONSFILE_H

#include "core/StrAsc.h"

#include <iosfwd>
#include <vector>

namespace Tunewright
{
   // The file through which later starts hand their sessions to the running
   // instance: one command line a line. Writers append and the reader takes
   // the whole file away under a lock file beside it ("NAME.lock"), so that
   // no line written meanwhile is lost: it goes into a new file for the next
   // reading.
   class SessionsFile
   {
   public:
      // Longer lines are dropped when read: no command line is that long.
      static constexpr std::size_t max_line = 16 * 1024;

      explicit SessionsFile(Qel::StrAsc const &path_);

      // Appends the line (which ends in a line feed), creating the file
      // (0600) when absent; std::runtime_error when it cannot. A last line
      // left without its line feed (its writer was killed) is dropped first.
      void append(Qel::StrAsc const &line) const;

      // The lines written so far, carriage returns dropped, blank ones,
      // over-long ones and a last one without its line feed left out; the
      // file is gone afterwards. An absent file gives no lines.
      std::vector<Qel::StrAsc> take_lines() const;

      // The reading of take_lines, from a stream.
      static std::vector<Qel::StrAsc> split_lines(std::istream &in);

      Qel::StrAsc const &get_path() const noexcept
      { return path; }

   private:
      Qel::StrAsc path;
   };
}

#endif
