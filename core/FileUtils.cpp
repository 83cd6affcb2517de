/*
 * Copies, moves, measures, searches and deletes files, splits path texts and builds or clears
 * directory trees. split_path is the base of the path helpers: create_directory_path asks it for
 * parent after parent, and the temporary file functions rely on that to make their directory.
 * delete_directory walks the tree through FileSystemObject and leaves single entries to
 * remove_file. Where errno goes into an exception, it is saved before any other call can change
 * it. Returned char pointers point into the caller's out string, or into a static one for
 * get_command_line.
 */
#include "core/FileUtils.h"

#include "core/FileSystemObject.h"
#include "core/MsgExcept.h"
#include "core/OsException.h"
#include "core/UtilsStrings.h"
#include "platform/Mutex.h"
#include "platform/ReplaceFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Qel
{
   namespace
   {
      StrAsc with_name(UtilsStrings::strings_id_type id, StrAsc const &name)
      {
         StrAsc rtn(UtilsStrings::get(id));
         rtn.replace("%1%", name.c_str(), 0, StrAsc::npos, true);
         return rtn;
      }

      // The last index at or before limit holding c; npos when none.
      std::size_t last_at_most(std::string const &text, char c, std::ptrdiff_t limit)
      {
         // Short texts give a negative limit, which as a size_t would become huge and search the
         // whole text.
         if(limit < 0)
            return std::string::npos;
         return text.rfind(c, std::size_t(limit));
      }

      bool copy_contents(char const *from, char const *to)
      {
         std::error_code error;
         // The overload with an error code reports a failed copy through it instead of throwing
         // filesystem_error.
         std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
         return !error;
      }
   }

   bool duplicate_file(char const *new_name, char const *existing_name)
   {
      if(new_name == nullptr || existing_name == nullptr)
         return false;
      return copy_contents(existing_name, new_name);
   }

   bool relocate_file(char const *existing_name, char const *new_name)
   {
      if(existing_name == nullptr || new_name == nullptr)
         return false;
      if(::rename(existing_name, new_name) == 0)
         return true;
      // EXDEV means the names lie on different file systems, the one case that copying can solve;
      // other failures are final.
      if(errno != EXDEV)
         return false;
      struct stat info{};
      // copy_file follows links, so without this test a moved link would turn into a copy of its
      // target.
      if(::lstat(existing_name, &info) != 0 || !S_ISREG(info.st_mode))
         return false;
      if(!copy_contents(existing_name, new_name))
         return false;
      // The original goes only after a complete copy. If it cannot be removed, both files remain
      // and the result is false.
      return ::unlink(existing_name) == 0;
   }

   int remove_file(char const *name)
   {
      // unlink, not remove: a directory is never removed here, as on the
      // system this library was first written for.
      return name == nullptr ? -1 : ::unlink(name);
   }

   bool delete_file(char const *name)
   {
      return remove_file(name) == 0;
   }

   bool file_exists(char const *name)
   {
      if(name == nullptr || name[0] == 0)
         return false;
      // The entry is valid once lstat succeeds, so a dangling symbolic link counts as existing.
      return Win32::FileSystemObject(name).get_valid();
   }

   FILE *open_file(char const *name, char const *mode)
   {
      if(name == nullptr || mode == nullptr)
         return nullptr;
      return std::fopen(name, mode);
   }

   std::int64_t file_length64(FILE *file)
   {
      if(file == nullptr)
         return -1;
      // The position is remembered and put back after the jump to the end, so a caller can measure
      // in the middle of reading. A stream that cannot seek gives -1.
      off_t const here = ::ftello(file);
      if(here < 0 || ::fseeko(file, 0, SEEK_END) != 0)
         return -1;
      off_t const end = ::ftello(file);
      ::fseeko(file, here, SEEK_SET);
      return end;
   }

   std::int32_t file_length(FILE *file)
   {
      std::int64_t const length = file_length64(file);
      // A length of 3000000000 does not fit and gives -1; the -1 of a failed file_length64 passes
      // through the cast unchanged.
      return length > INT32_MAX ? -1 : std::int32_t(length);
   }

   int file_seek64(FILE *file, std::int64_t offset, int origin)
   {
      return file == nullptr ? -1 : ::fseeko(file, off_t(offset), origin);
   }

   std::int64_t file_tell64(FILE *file)
   {
      return file == nullptr ? -1 : ::ftello(file);
   }

   std::int64_t find_backwards_in_file(FILE *file, void const *pattern, std::uint32_t pattern_length)
   {
      if(pattern_length == 0)
         return 0;
      auto const *wanted = static_cast<unsigned char const *>(pattern);
      std::int64_t const start = file_tell64(file);
      constexpr std::int64_t block_size = 1024;
      // Each window is a block followed by the first pattern_length - 1
      // bytes of the block after it, so matches across blocks are found.
      std::vector<unsigned char> window;
      std::vector<unsigned char> carry;
      std::int64_t block_end = start;
      while(start >= 0 && block_end > 0)
      {
         // From position 2500 the blocks read are 1476 to 2499, 452 to 1475 and 0 to 451; the last
         // one is just shorter.
         std::int64_t const block_start = block_end > block_size ? block_end - block_size : 0;
         std::size_t const count = std::size_t(block_end - block_start);
         window.resize(count);
         if(file_seek64(file, block_start, SEEK_SET) != 0 || std::fread(window.data(), 1, count, file) != count)
            break;
         window.insert(window.end(), carry.begin(), carry.end());
         if(window.size() >= pattern_length)
         {
            // Start positions are tried from the highest down, so the first hit is the last
            // occurrence. Testing before the decrement lets pos reach 0 without wrapping: a window
            // of 1027 bytes and a pattern of 4 give 1023 down to 0.
            for(std::size_t pos = window.size() - pattern_length + 1; pos-- > 0;)
            {
               if(std::memcmp(window.data() + pos, wanted, pattern_length) == 0)
               {
                  std::int64_t const found = block_start + std::int64_t(pos);
                  file_seek64(file, found, SEEK_SET);
                  return found;
               }
            }
         }
         // One byte less than the pattern is kept, so the carry alone can never hold a match that
         // was already ruled out. With a pattern longer than a block the carry grows from round to
         // round until the window is long enough.
         std::size_t const keep = std::min<std::size_t>(pattern_length - 1, window.size());
         carry.assign(window.begin(), window.begin() + std::ptrdiff_t(keep));
         block_end = block_start;
      }
      // A failed seek or read also ends here and looks to the caller like a search without a
      // match.
      file_seek64(file, 0, SEEK_END);
      return file_tell64(file);
   }

   bool set_file_time(char const *name, LgrDate const &stamp)
   {
      if(name == nullptr)
         return false;
      struct timespec times[2];
      times[0].tv_sec = time_t(stamp.to_time_t());
      times[0].tv_nsec = 0;
      times[1] = times[0];
      // Without flags utimensat follows a symbolic link, so the target's times are set, not the
      // link's.
      return ::utimensat(AT_FDCWD, name, times, 0) == 0;
   }

   char const *get_program_file_name(StrAsc &out)
   {
      out.clear();
      std::error_code error;
      // The link /proc/self/exe leads to the running program; if it cannot be read, out stays
      // empty.
      std::filesystem::path const exe = std::filesystem::read_symlink("/proc/self/exe", error);
      if(!error)
         out = exe.string().c_str();
      return out.c_str();
   }

   char const *get_program_path(StrAsc &out)
   {
      StrAsc program;
      get_program_file_name(program);
      return get_path_from_file_name(out, program.c_str());
   }

   char const *get_command_line()
   {
      static platform::Mutex lock;
      static StrAsc command_line;
      platform::LockGuard guard(lock);
      // The text is built under the lock and not touched again once it is non-empty, so the
      // returned pointer stays good after the lock is released. If nothing could be read, the next
      // call tries again.
      if(command_line.length() == 0)
      {
         std::ifstream in("/proc/self/cmdline", std::ios::binary);
         std::string arg;
         bool first = true;
         while(std::getline(in, arg, '\0'))
         {
            if(!first)
               command_line += ' ';
            first = false;
            // The arguments are separated by zero bytes in the file. An argument say "x" is
            // written as "say \"x\"", and an empty one as "" so that it does not vanish.
            bool const quote = arg.empty() || arg.find_first_of(" \t\"") != std::string::npos;
            if(!quote)
            {
               command_line += arg.c_str();
               continue;
            }
            command_line += '"';
            for(char c: arg)
            {
               if(c == '"')
                  command_line += '\\';
               command_line += c;
            }
            command_line += '"';
         }
      }
      return command_line.c_str();
   }

   void split_path(StrAsc *directory, StrAsc *name, char const *path_)
   {
      std::string const text(path_ ? path_ : "");
      std::ptrdiff_t const length = std::ptrdiff_t(text.size());
      std::size_t const npos = std::string::npos;

      // root_end is the index of the root's last character: 2 for "C:\", 0 for "/", 1 for "~/",
      // and for "\\server\share" the "\" after the server name. It stays npos for a relative text.
      std::size_t root_end = npos;
      if(length >= 3 && text[1] == ':' && text[2] == '\\')
         root_end = 2;
      else if(length > 3 && text[0] == '\\' && text[1] == '\\')
         root_end = text.find('\\', 2);
      else if(length >= 1 && text[0] == '/')
         root_end = 0;
      else if(length >= 2 && text[0] == '~' && text[1] == '/')
         root_end = 1;
      bool const has_root = root_end != npos;

      // A "\" anywhere takes precedence over "/": "a/b\c" splits into "a/b\" and "c".
      std::size_t sep = text.rfind('\\');
      if(sep == npos)
         sep = text.rfind('/');
      if(sep != npos && std::ptrdiff_t(sep) == length - 1)
      {
         // A trailing separator belongs to the name.
         sep = last_at_most(text, '\\', length - 3);
         if(sep == npos)
            sep = last_at_most(text, '/', length - 2);
      }

      std::string dir_part, name_part;
      // Below a root the separator is dropped: "/usr/bin" gives "/usr" and "bin". When only the
      // root comes before the name, it is kept whole, so "/usr" gives "/" and "usr". A relative
      // "a/b" keeps its separator and gives "a/" and "b", while a bare "/" is all name.
      if(has_root && sep != npos && sep > root_end)
      {
         dir_part = text.substr(0, sep);
         name_part = text.substr(sep + 1);
      }
      else if(has_root && std::ptrdiff_t(root_end) < length - 1)
      {
         dir_part = text.substr(0, root_end + 1);
         name_part = text.substr(root_end + 1);
      }
      else if(sep == npos || has_root)
         name_part = text;
      else
      {
         dir_part = text.substr(0, sep + 1);
         name_part = text.substr(sep + 1);
      }
      // For a non-empty text the directory is therefore always shorter than the text, which lets
      // callers climb from parent to parent and come to an end.
      if(StrAsc(dir_part.c_str()) == StrAsc(text.c_str()))
         dir_part.clear();
      if(directory)
         *directory = dir_part.c_str();
      if(name)
         *name = name_part.c_str();
   }

   char const *get_path_from_file_name(StrAsc &out, char const *path)
   {
      split_path(&out, nullptr, path);
      return out.c_str();
   }

   char const *get_name_from_file_name(StrAsc &out, char const *path)
   {
      split_path(nullptr, &out, path);
      return out.c_str();
   }

   bool is_reserved_device_name(char const *path)
   {
      static char const *const reserved[] = {
         "CON", "PRN", "AUX", "NUL",
         "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
         "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
      StrAsc name;
      get_name_from_file_name(name, path);
      // Only the last extension is cut: "NUL.txt" is compared as "NUL", but "NUL.tar.gz" as
      // "NUL.tar", which is not in the list.
      std::uint32_t const dot = name.rfind(".");
      if(dot < name.length())
         name.cut(dot);
      for(char const *device: reserved)
      {
         if(name == device)
            return true;
      }
      return false;
   }

   char const *make_short_name(StrAsc &out, char const *name_)
   {
      std::string const name(name_ ? name_ : "");
      std::size_t const dot = name.rfind('.');
      std::string rtn;
      if(dot == std::string::npos)
         rtn = name.substr(0, 8);
      else
      {
         // The base is cut before its dots are replaced: "my.long.name.html" has the base
         // "my.long.name", cut to "my.long." and turned into "my_long_", so the result is
         // "my_long_.htm".
         std::string base = name.substr(0, dot).substr(0, 8);
         for(char &c: base)
         {
            if(c == '.')
               c = '_';
         }
         rtn = base + "." + name.substr(dot + 1, 3);
      }
      out = rtn.c_str();
      return out.c_str();
   }

   std::uint64_t get_disk_free_space(char const *path)
   {
      // A path that does not exist yet is asked about through the nearest
      // parent that does, as a drive letter would have been.
      std::filesystem::path probe(path && path[0] ? path : ".");
      struct statvfs info{};
      // "/data/new/x" is tried as "/data/new", then "/data", then "/". A relative "new/x" has no
      // parent after "new", so "." is tried last. When "/" or "." fails too, the result is 0.
      while(::statvfs(probe.c_str(), &info) != 0)
      {
         std::filesystem::path const parent = probe.parent_path();
         if(parent.empty() || parent == probe)
         {
            if(probe.is_relative() && probe != ".")
            {
               probe = ".";
               continue;
            }
            return 0;
         }
         probe = parent;
      }
      return std::uint64_t(info.f_bavail) * info.f_frsize;
   }

   void create_directory_path(char const *path)
   {
      if(path == nullptr || path[0] == 0)
         return;
      // The chain runs from the deepest directory upwards, for "/a/b" as "/a/b", "/a", "/", and is
      // then walked in reverse, because mkdir needs the parent to exist.
      std::vector<StrAsc> chain;
      StrAsc current(path);
      while(current.length() > 0)
      {
         chain.push_back(current);
         StrAsc parent;
         get_path_from_file_name(parent, current.c_str());
         if(parent == current)
            break;
         current = parent;
      }
      for(auto it = chain.rbegin(); it != chain.rend(); ++it)
      {
         struct stat info{};
         // stat follows links, so a link to a directory is accepted as part of the path.
         if(::stat(it->c_str(), &info) == 0)
         {
            if(!S_ISDIR(info.st_mode))
               throw MsgExcept(with_name(UtilsStrings::strid_not_a_dir, *it));
            continue;
         }
         // Another process may create the directory between the stat and the mkdir, so EEXIST is
         // no failure. The mode 0777 is narrowed by the process's umask.
         if(::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
         {
            int const code = errno;
            throw Win32::OsException(std::uint32_t(code), with_name(UtilsStrings::strid_cant_create_dir, *it).c_str());
         }
      }
   }

   void create_file_directory(char const *file_name)
   {
      StrAsc directory;
      // A plain file name has an empty directory part, for which create_directory_path returns at
      // once.
      get_path_from_file_name(directory, file_name);
      create_directory_path(directory.c_str());
   }

   bool delete_directory(char const *path, bool remove_self)
   {
      if(path == nullptr || path[0] == 0)
         return false;
      Win32::FileSystemObject const top(path);
      // A link to a directory is not entered: with remove_self the link itself is removed, without
      // it nothing happens and the result is false.
      if(top.is_symbolic_link())
         return remove_self && remove_file(top.get_complete_name().c_str()) == 0;
      std::list<Win32::FileSystemObject> children;
      top.get_children(children, "*.*");
      bool failed = false;
      for(auto const &child: children)
      {
         StrAsc const complete = child.get_complete_name();
         // A link to a directory carries the directory flag as well, so the second test is what
         // sends it to remove_file.
         if(child.is_directory() && !child.is_symbolic_link())
         {
            // get_children lists these two as well. Entering them would recurse into the same
            // directory without end, or delete what lies beside it in the parent.
            if(child.get_name() == "." || child.get_name() == "..")
               continue;
            if(!delete_directory(complete.c_str(), true))
               failed = true;
         }
         else if(remove_file(complete.c_str()) != 0)
            failed = true;
      }
      if(failed)
         return false;
      if(!remove_self)
         return true;
      // rmdir takes only an empty directory, so it has to come after the walk.
      return ::rmdir(path) == 0;
   }

   char const *make_temp_file_name(char const *directory, StrAsc &out)
   {
      StrAsc dir(directory);
      if(dir.length() == 0)
      {
         // An empty directory text means the one named by TMPDIR, or "/tmp" when that is unset or
         // empty.
         char const *tmp = std::getenv("TMPDIR");
         dir = tmp && tmp[0] ? tmp : "/tmp";
      }
      create_directory_path(dir.c_str());
      std::string name(dir.c_str());
      if(name.back() != '/')
         name += '/';
      name += "QELXXXXXX";
      // mkstemp overwrites the six X in the string's own buffer and creates the file in the same
      // step, so no other process can take the name in between. The descriptor is closed but the
      // file stays and holds the name.
      int const fd = ::mkstemp(name.data());
      if(fd < 0)
      {
         int const code = errno;
         throw Win32::OsException(std::uint32_t(code), UtilsStrings::get(UtilsStrings::strid_temp_file_failed).c_str());
      }
      ::close(fd);
      out = name.c_str();
      return out.c_str();
   }

   FILE *open_temp_file(char const *directory, StrAsc &name, char const *mode)
   {
      make_temp_file_name(directory, name);
      FILE *rtn = open_file(name.c_str(), mode);
      if(rtn == nullptr)
      {
         // The unlink may change errno, so the code is taken first. Without the unlink the empty
         // file would be left behind.
         int const code = errno;
         ::unlink(name.c_str());
         throw Win32::OsException(std::uint32_t(code), UtilsStrings::get(UtilsStrings::strid_temp_file_failed).c_str());
      }
      return rtn;
   }

   void replace_file_contents(
      char const *file_name, std::string temp_pattern, char const *bytes, std::size_t length, char const *failure)
   {
      std::string reason;
      int code = 0;
      platform::ReplaceOptions options;
      options.temp_pattern = std::move(temp_pattern);
      // The exception carries the system's code with the caller's failure text; the reason text is
      // not passed on.
      if(!platform::replace_file(file_name, std::string_view(bytes, length), reason, &code, options))
         throw Win32::OsException(std::uint32_t(code), failure);
   }
}
