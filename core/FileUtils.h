#ifndef CORE_FILEUTILS_H
#define CORE_FILEUTILS_H

#include "core/LgrDate.h"
#include "core/RegistryManager.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Qel
{
   // File names are UTF-8 and reach the system as they are. These functions
   // report failure by their result and throw nothing, except where said.

   // Copies existing_name to new_name (note the order), replacing new_name.
   bool duplicate_file(char const *new_name, char const *existing_name);

   // Moves existing_name to new_name, replacing new_name; across file
   // systems the file is copied and the original removed.
   bool relocate_file(char const *existing_name, char const *new_name);

   // Removes a file or a symbolic link (never a directory); 0 on success.
   int remove_file(char const *name);
   bool delete_file(char const *name);

   // False for an empty name; true for an existing file or directory.
   bool file_exists(char const *name);

   // An fopen of the name with an fopen mode; null on failure.
   FILE *open_file(char const *name, char const *mode);

   // -1 on failure; file_length also when the length does not fit 32 bits.
   std::int32_t file_length(FILE *file);
   std::int64_t file_length64(FILE *file);
   int file_seek64(FILE *file, std::int64_t offset, int origin);
   std::int64_t file_tell64(FILE *file);

   // Searches backwards from the file's position for the last occurrence
   // of the pattern that ends at or before it; leaves the file at the
   // match and returns its offset. Without a match the file is left at its
   // end and the result is its length. An empty pattern returns 0.
   std::int64_t find_backwards_in_file(FILE *file, void const *pattern, std::uint32_t pattern_length);

   // Sets access and modification time, the stamp read as local time.
   bool set_file_time(char const *name, LgrDate const &stamp);

   // The running program's path, and its directory without a trailing "/".
   char const *get_program_file_name(StrAsc &out);
   char const *get_program_path(StrAsc &out);

   // The process's arguments as one text, each argument holding white space
   // or quotes (or empty) put in double quotes. Read once and kept.
   char const *get_command_line();

   // Splits a path text into directory and name (either may be null). Both
   // "\" and "/" separate, and drive letters and "\\server\share" roots are
   // recognised, so Windows texts split as they do there.
   void split_path(StrAsc *directory, StrAsc *name, char const *path);
   char const *get_path_from_file_name(StrAsc &out, char const *path);
   char const *get_name_from_file_name(StrAsc &out, char const *path);

   // True when the name part without its last extension is one of CON,
   // PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 (any letter case).
   bool is_reserved_device_name(char const *path);

   // An 8.3-style name: base cut to 8, extension to 3, dots in the base "_".
   char const *make_short_name(StrAsc &out, char const *name);

   // Bytes free to the caller on the file system holding the path (or its
   // nearest existing parent); 0 on failure.
   std::uint64_t get_disk_free_space(char const *path);

   // Creates every missing directory of the path from the top down. Throws
   // Win32::OsException "Unable to create %1% directory" or MsgExcept "%1%
   // is not a directory" with %1% the directory at fault.
   void create_directory_path(char const *path);
   void create_file_directory(char const *file_name);

   // Deletes everything below the directory, and the directory itself when
   // remove_self is set. Symbolic links are removed, never followed. An
   // entry that cannot be removed makes the result false and keeps the
   // directory; the walk still removes what it can.
   bool delete_directory(char const *path, bool remove_self);

   // Creates a new, empty file whose name starts with "QEL" in the directory
   // (made first if missing) and gives its name. Throws Win32::OsException
   // "temporary file creation failed".
   char const *make_temp_file_name(char const *directory, StrAsc &out);

   // Opens the file make_temp_file_name creates, with the given mode.
   FILE *open_temp_file(char const *directory, StrAsc &name, char const *mode);

   // Writes the bytes to a new file made from temp_pattern (a path ending in
   // "XXXXXX", beside file_name; readable by its owner only), syncs it and
   // renames it over file_name, so that a failure never leaves a truncated
   // file: the new file is removed, the old one stays as it was, and
   // Win32::OsException with the failure text is thrown.
   void replace_file_contents(
      char const *file_name, std::string temp_pattern, char const *bytes, std::size_t length, char const *failure);
}

#endif
