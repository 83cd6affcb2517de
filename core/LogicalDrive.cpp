/*
 * Describes a directory as a drive, using the mount table of the running process. The constructor
 * finds the mount that holds the root and turns its file system name into a drive type; get_space
 * asks the system for sizes at each call. list_logical_drives goes the other way and makes a drive
 * from each suitable mount point. The table is read anew each time, so a drive keeps the type
 * found when it was made.
 */
#include "core/LogicalDrive.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace Qel::Win32
{
   namespace
   {
      struct Mount
      {
         std::string point;
         std::string fs_type;
      };

      // Mount table fields escape blanks and backslashes as octal.
      std::string unescape_mount_field(std::string const &field)
      {
         std::string rtn;
         for(std::size_t i = 0; i < field.size(); ++i)
         {
            auto const octal = [&field](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
            // A blank is written as \040, which gives 0 * 64 + 4 * 8 + 0 = 32. A backslash without
            // three octal digits after it is copied unchanged.
            if(field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3))
            {
               rtn += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
               i += 3;
            }
            else
               rtn += field[i];
         }
         return rtn;
      }

      std::vector<Mount> read_mounts()
      {
         std::vector<Mount> rtn;
         std::ifstream in("/proc/self/mounts");
         std::string line;
         while(std::getline(in, line))
         {
            std::istringstream fields(line);
            std::string source, point, fs_type;
            // The line is split at blanks first and unescaped afterwards; the other order would
            // cut a mount point containing a blank in two. If the table cannot be opened, the
            // result is empty.
            if(fields >> source >> point >> fs_type)
               rtn.push_back({unescape_mount_field(point), fs_type});
         }
         return rtn;
      }

      // Matches whole names exactly; a file system in none of the sets counts as unknown, which
      // also keeps it out of list_logical_drives.
      std::uint32_t type_of_fs(std::string const &fs_type)
      {
         static std::set<std::string> const remote = {
            "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph", "glusterfs"};
         static std::set<std::string> const optical = {"iso9660", "udf"};
         static std::set<std::string> const memory = {"tmpfs", "ramfs"};
         static std::set<std::string> const disk = {
            "ext2", "ext3", "ext4", "xfs", "btrfs", "vfat", "exfat", "ntfs", "ntfs3", "fuseblk", "f2fs",
            "zfs", "jfs", "reiserfs", "overlay", "hfsplus"};
         if(remote.count(fs_type))
            return LogicalDrive::type_remote;
         if(optical.count(fs_type))
            return LogicalDrive::type_cdrom;
         if(memory.count(fs_type))
            return LogicalDrive::type_ramdisk;
         if(disk.count(fs_type))
            return LogicalDrive::type_fixed;
         return LogicalDrive::type_unknown;
      }

      bool lies_under(std::string const &path, std::string const &point)
      {
         // "/" needs its own case: the test below expects a separator after the point, and "/home"
         // has none after its first character.
         if(point == "/")
            return true;
         // The character after the prefix must be a separator, so that "/mnt/database" does not
         // count as lying under "/mnt/data".
         return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
      }
   }

   LogicalDrive::LogicalDrive(StrAsc const &root_):
      root(root_),
      type(type_unknown)
   {
      struct stat info{};
      if(root.length() == 0 || ::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      {
         type = type_no_root;
         return;
      }
      char resolved[4096];
      // Mount points are listed by their real paths, so symbolic links in the root are resolved
      // before comparing. If that fails, the root is used as given.
      std::string path = ::realpath(root.c_str(), resolved) ? resolved : root.c_str();
      std::size_t best = 0;
      for(Mount const &mount: read_mounts())
      {
         // The longest mount point holding the root wins; a later mount on
         // the same point hides an earlier one.
         if(lies_under(path, mount.point) && mount.point.size() >= best)
         {
            best = mount.point.size();
            type = type_of_fs(mount.fs_type);
         }
      }
   }

   LogicalDrive::~LogicalDrive()
   { }

   char const *LogicalDrive::type_name(std::uint32_t type)
   {
      static char const *const names[] = {"unknown", "fixed", "removable", "remote", "cdrom", "ramdisk", "no root"};
      // names is indexed by the type constants, so its order must follow their values. A number
      // above type_no_root gives "unknown".
      return type <= type_no_root ? names[type] : names[0];
   }

   void LogicalDrive::get_space(std::uint64_t &total, std::uint64_t &free) const
   {
      total = 0;
      free = 0;
      struct statvfs info{};
      // Both sizes stay 0 when the type is unknown or the system call fails.
      if(type == type_unknown || ::statvfs(root.c_str(), &info) != 0)
         return;
      total = std::uint64_t(info.f_blocks) * info.f_frsize;
      // f_bavail counts the blocks open to ordinary users, without those reserved for root. The
      // count is widened first so that the product is computed in 64 bits.
      free = std::uint64_t(info.f_bavail) * info.f_frsize;
   }

   void list_logical_drives(std::list<LogicalDrive> &drives)
   {
      drives.clear();
      std::set<std::string> seen;
      for(Mount const &mount: read_mounts())
      {
         std::uint32_t const type = type_of_fs(mount.fs_type);
         if(type == LogicalDrive::type_unknown || type == LogicalDrive::type_ramdisk)
            continue;
         std::string root = mount.point;
         // "/mnt/usb" becomes "/mnt/usb/", while "/" stays as it is.
         if(root.back() != '/')
            root += '/';
         // Several mounts on one point give a single drive; its constructor looks the type up
         // again and takes the last of them.
         if(seen.insert(root).second)
            drives.emplace_back(StrAsc(root.c_str()));
      }
   }
}
