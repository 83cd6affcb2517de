/*
 * Describes one file-system entry from its path text and from what lstat, stat and statx report.
 * set_path makes the path absolute, splits it into directory and name and hands the full text to
 * fill, which sets flags, times and size. get_children builds its entries without set_path but
 * runs the same fill on them. Flags, times and size are a snapshot of that moment, while
 * get_children and get_disk_space ask the system anew on each call.
 */
#include "core/FileSystemObject.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Qel::Win32
{
   namespace
   {
      LgrDate local_stamp(struct timespec const &when)
      {
         std::time_t const seconds = when.tv_sec;
         std::tm parts{};
         LgrDate rtn;
         if(localtime_r(&seconds, &parts) == nullptr)
            return rtn;
         // The tm structure counts years from 1900 and months from 0, so March 2024 arrives as 124
         // and 2.
         rtn.set_date(parts.tm_year + 1900, std::uint32_t(parts.tm_mon + 1), std::uint32_t(parts.tm_mday));
         // Millisecond resolution, as the entry's times have always had.
         rtn.set_time(
            std::uint32_t(parts.tm_hour), std::uint32_t(parts.tm_min), std::uint32_t(parts.tm_sec),
            std::uint32_t(when.tv_nsec / 1000000) * 1000000u);
         return rtn;
      }

      bool is_dot_name(StrAsc const &name)
      {
         return name == "." || name == "..";
      }

      std::string absolute_text(std::string const &path)
      {
         std::filesystem::path full(path);
         if(full.is_relative())
         {
            std::error_code error;
            std::filesystem::path const here = std::filesystem::current_path(error);
            if(!error)
               full = here / full;
         }
         // Only the text is normalised: "/a/x/../b" becomes "/a/b" even when x is a link to
         // somewhere else.
         std::string rtn = full.lexically_normal().string();
         // Normalising leaves a "/" at the end of texts such as "/a/b/..", which would make the
         // name part empty in set_path.
         while(rtn.size() > 1 && rtn.back() == '/')
            rtn.pop_back();
         return rtn;
      }
   }

   FileSystemObject::FileSystemObject():
      valid(false),
      flags(0),
      size(0)
   { }

   FileSystemObject::FileSystemObject(char const *path_):
      FileSystemObject()
   {
      set_path(path_);
   }

   FileSystemObject::~FileSystemObject()
   { }

   void FileSystemObject::set_path(char const *path_)
   {
      std::string text(path_ ? path_ : "");
      flags = 0;
      valid = false;
      size = 0;
      created = last_accessed = last_written = LgrDate();
      while(text.size() > 1 && text.back() == '/')
         text.pop_back();
      if(text.empty())
      {
         name.clear();
         path.clear();
         return;
      }
      std::string const full = absolute_text(text);
      // The root has no name to split off and does not go through fill, so its times stay default
      // and its size 0.
      if(full == "/")
      {
         name = "/";
         path = "/";
         flags = flag_drive_root | flag_directory;
         valid = true;
         return;
      }
      // "/a/b" splits into "/a/" and "b". If the current directory could not be read, the text may
      // hold no "/" at all; npos + 1 then wraps to 0 and the whole text becomes the name.
      std::size_t const sep = full.rfind('/');
      name = full.substr(sep + 1).c_str();
      path = full.substr(0, sep + 1).c_str();
      fill(full.c_str());
   }

   void FileSystemObject::fill(char const *complete_name)
   {
      struct stat link_info{};
      if(::lstat(complete_name, &link_info) != 0)
      {
         valid = false;
         return;
      }
      struct stat info = link_info;
      // The tests below only set bits, so old ones are cleared first, all but the root flag.
      flags &= flag_drive_root;
      if(S_ISLNK(link_info.st_mode))
      {
         flags |= flag_symbolic_link;
         // From here on info describes the target, so the directory and read-only flags, the times
         // and the size of a link are those of what it points to.
         if(::stat(complete_name, &info) != 0)
            info = link_info;   // a dangling link describes itself
      }
      valid = true;
      if(S_ISDIR(info.st_mode))
         flags |= flag_directory;
      if((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
         flags |= flag_read_only;
      if(name.length() > 0 && name.first() == '.' && !is_dot_name(name))
         flags |= flag_hidden;

      // The status change time stands in when no birth time is available. statx without flags
      // follows links as stat does, so it fails for a dangling link and the link's own change time
      // is kept.
      struct timespec birth = info.st_ctim;
      struct statx extended{};
      if(::statx(AT_FDCWD, complete_name, 0, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME) != 0)
      {
         birth.tv_sec = extended.stx_btime.tv_sec;
         birth.tv_nsec = extended.stx_btime.tv_nsec;
      }
      created = local_stamp(birth);
      last_accessed = local_stamp(info.st_atim);
      last_written = local_stamp(info.st_mtim);
      size = std::uint64_t(info.st_size);
   }

   StrAsc FileSystemObject::get_complete_name() const
   {
      if(is_drive_root())
         return path;
      StrAsc rtn(path);
      // set_path leaves a "/" at the end of the path and get_children does not, so "/a/" and "/a"
      // must both give "/a/b" for the name "b".
      if(rtn.last() != '/')
         rtn += '/';
      rtn += name;
      return rtn;
   }

   void FileSystemObject::get_children(std::list<FileSystemObject> &children, char const *pattern) const
   {
      children.clear();
      if(!valid || !(is_directory() || is_drive_root()))
         return;
      StrAsc directory(path);
      if(!is_drive_root())
      {
         if(directory.last() != '/')
            directory += '/';
         directory += name;
      }
      StrAsc const wanted(pattern ? pattern : "*");
      bool const everything = wanted == "*" || wanted == "*.*";
      DIR *dir = ::opendir(directory.c_str());
      if(dir == nullptr)
         return;
      std::vector<std::string> names;
      while(dirent const *entry = ::readdir(dir))
      {
         if(everything || matches_wildcard(StrAsc(entry->d_name), wanted))
            names.emplace_back(entry->d_name);
      }
      ::closedir(dir);
      std::sort(names.begin(), names.end());
      StrAsc prefix(directory);
      if(prefix.last() != '/')
         prefix += '/';
      for(auto const &found: names)
      {
         FileSystemObject child;
         // set_path would resolve "." and ".." into other entries, so the parts are set directly.
         // The name must be there before fill, whose hidden test reads it.
         child.path = directory;
         child.name = found.c_str();
         child.fill((prefix + child.name).c_str());
         if(!child.valid)
            continue;   // removed while we listed it
         children.push_back(child);
      }
   }

   StrAsc FileSystemObject::get_drive_root() const
   {
      // Paths are made absolute by set_path, so every entry lies under the
      // one root; drive letters and server shares do not occur.
      return StrAsc(path.length() > 0 && path.first() == '/' ? "/" : "");
   }

   void FileSystemObject::get_disk_space(std::uint64_t &total, std::uint64_t &free) const
   {
      total = 0;
      free = 0;
      struct statvfs info{};
      if(!valid || ::statvfs(get_complete_name().c_str(), &info) != 0)
         return;
      // Both counts are in units of f_frsize: 1000 blocks of 4096 make 4096000 bytes. f_bavail
      // leaves out blocks reserved for privileged users.
      total = std::uint64_t(info.f_blocks) * info.f_frsize;
      free = std::uint64_t(info.f_bavail) * info.f_frsize;
   }
}
