#ifndef CORE_LOGICALDRIVE_H
#define CORE_LOGICALDRIVE_H

#include "core/StrAsc.h"

#include <cstdint>
#include <list>

namespace Qel::Win32
{
   // A mounted file system, known by its mount point ("/", "/home/"), and
   // its kind as the mount table gives it.
   class LogicalDrive
   {
   public:
      enum drive_type: std::uint32_t
      {
         type_unknown = 0,
         type_fixed = 1,
         type_removable = 2,
         type_remote = 3,
         type_cdrom = 4,
         type_ramdisk = 5,
         type_no_root = 6
      };

      // The type of the file system holding the root; type_no_root when
      // the root does not exist.
      explicit LogicalDrive(StrAsc const &root);
      virtual ~LogicalDrive();

      StrAsc const &get_root() const { return root; }
      std::uint32_t get_type() const { return type; }

      // "unknown", "fixed", "removable", "remote", "cdrom", "ramdisk" or
      // "no root"; any other value gives "unknown".
      static char const *type_name(std::uint32_t type);
      char const *type_name() const { return type_name(type); }

      // Both 0 for a drive of unknown type or when the system cannot say.
      void get_space(std::uint64_t &total, std::uint64_t &free) const;

   private:
      StrAsc root;
      std::uint32_t type;
   };

   // The mounted disk, network and optical file systems, in mount order;
   // kernel and memory file systems are left out.
   void list_logical_drives(std::list<LogicalDrive> &drives);
}

#endif
