#ifndef PLOTWELL_RUNTIME_REPLACEFILE_H
#define PLOTWELL_RUNTIME_REPLACEFILE_H

#include <string>
#include <string_view>

namespace Plotwell
{
   // Replaces the file with the bytes through a temporary file beside it
   // (mode 0600, synced to disk) and a rename, so a crash or a full disk
   // leaves either the old file whole or the new one. False with the
   // reason in error when anything fails; the old file is then untouched
   // and no temporary file is left behind. The temporaries that killed
   // saves left beside it (of this and of earlier versions) go first.
   bool ReplaceFileContents(std::string const &path, std::string_view bytes, std::string &error);

   // The same for a file the user chose to write (an export): a new file
   // gets the mode the umask gives, an existing one keeps its own.
   bool ReplaceExportedFile(std::string const &path, std::string_view bytes, std::string &error);

   // The whole file; false with the reason when it cannot be read or holds
   // more than limit bytes (then nothing beyond the limit is read).
   // A missing file sets missing and gives false.
   bool ReadWholeFile(std::string const &path, std::string &bytes, bool &missing, std::string &error,
      std::size_t limit = std::string::npos);
}

#endif
