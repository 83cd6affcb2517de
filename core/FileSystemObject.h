#ifndef CORE_FILESYSTEMOBJECT_H
#define CORE_FILESYSTEMOBJECT_H

#include "core/LgrDate.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <list>

namespace Qel::Win32
{
   // One file-system entry: a file, a directory or the root "/".
   class FileSystemObject
   {
   public:
      enum flag_type: std::uint32_t
      {
         flag_drive_root = 0x001,
         flag_directory = 0x002,
         flag_read_only = 0x004,      // no write permission bit set
         flag_hidden = 0x008,         // the name starts with "."
         flag_system = 0x010,
         flag_temporary = 0x020,
         flag_compressed = 0x040,
         flag_encrypted = 0x080,
         flag_offline = 0x100,
         flag_symbolic_link = 0x400   // the directory flag tells what it points to
      };

      FileSystemObject();
      FileSystemObject(FileSystemObject const &other) = default;
      explicit FileSystemObject(char const *path);
      virtual ~FileSystemObject();
      FileSystemObject &operator=(FileSystemObject const &other) = default;

      // Fills the entry from the file system. The path is made absolute
      // ("." and ".." resolved as text, links not followed).
      void set_path(char const *path);

      // The path, a "/" when it lacks one, then the name; the root alone.
      StrAsc get_complete_name() const;

      // The entries of this directory whose names match the pattern ("*"
      // and "*.*" match every name), "." and ".." included, sorted by name.
      void get_children(std::list<FileSystemObject> &children, char const *pattern) const;

      // "/" for any entry that has a path; empty for an empty entry.
      StrAsc get_drive_root() const;

      // Total and free bytes of the file system holding the entry; 0 when
      // it cannot be asked.
      void get_disk_space(std::uint64_t &total, std::uint64_t &free) const;

      bool get_valid() const { return valid; }
      StrAsc const &get_name() const { return name; }
      StrAsc const &get_path() const { return path; }
      std::uint32_t get_flags() const { return flags; }
      bool is_directory() const { return (flags & flag_directory) != 0; }
      bool is_drive_root() const { return (flags & flag_drive_root) != 0; }
      bool is_symbolic_link() const { return (flags & flag_symbolic_link) != 0; }
      LgrDate const &get_created() const { return created; }
      LgrDate const &get_last_accessed() const { return last_accessed; }
      LgrDate const &get_last_written() const { return last_written; }
      std::uint64_t get_size() const { return size; }

   private:
      void fill(char const *complete_name);

      bool valid;
      StrAsc name;
      StrAsc path;
      std::uint32_t flags;
      LgrDate created;
      LgrDate last_accessed;
      LgrDate last_written;
      std::uint64_t size;
   };
}

#endif
