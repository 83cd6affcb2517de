#ifndef TESTSUPPORT_SAVEFAULTS_H
#define TESTSUPPORT_SAVEFAULTS_H

// The faults a save must survive, made in the calls of the one replace
// routine (platform::replace_file): a full disk at the first byte and after
// 100 bytes, an I/O error at the sync, the close and the rename. For tests
// that link platform.
#include "platform/ReplaceFile.h"

#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport
{
   struct SaveFault
   {
      char const *name;
      // ENOSPC once this many bytes are written; -1 for none.
      long write_limit;
      bool fail_fsync;
      bool fail_close;
      bool fail_rename;
   };

   inline std::vector<SaveFault> const &save_faults()
   {
      static std::vector<SaveFault> const faults = {
         {"ENOSPC at the first byte", 0, false, false, false},
         {"ENOSPC after 100 bytes", 100, false, false, false},
         {"EIO on fsync", -1, true, false, false},
         {"EIO on close", -1, false, true, false},
         {"EIO on rename", -1, false, false, true},
      };
      return faults;
   }

   // While it lives, the replace routine's calls fail as the fault says.
   class SaveFaultScope
   {
   public:
      explicit SaveFaultScope(SaveFault const &fault_)
      {
         fault = fault_;
         written = 0;
         previous = platform::set_replace_calls(&faulty);
      }
      ~SaveFaultScope() { platform::set_replace_calls(previous); }
      SaveFaultScope(SaveFaultScope const &) = delete;
      SaveFaultScope &operator=(SaveFaultScope const &) = delete;

   private:
      static inline SaveFault fault{};
      static inline long written = 0;
      static inline platform::ReplaceCalls const faulty = {
         [](int fd, void const *data, std::size_t length) -> ssize_t {
            if(fault.write_limit >= 0)
            {
               long const room = fault.write_limit - written;
               if(room <= 0)
               {
                  errno = ENOSPC;
                  return -1;
               }
               if(static_cast<long>(length) > room)
                  length = static_cast<std::size_t>(room);
            }
            ssize_t const done = ::write(fd, data, length);
            if(done > 0)
               written += done;
            return done;
         },
         [](int fd) {
            if(fault.fail_fsync)
            {
               errno = EIO;
               return -1;
            }
            return ::fsync(fd);
         },
         [](int fd) {
            // the descriptor goes either way, as the system's close does
            int const done = ::close(fd);
            if(fault.fail_close)
            {
               errno = EIO;
               return -1;
            }
            return done;
         },
         [](char const *from, char const *to) {
            if(fault.fail_rename)
            {
               errno = EIO;
               return -1;
            }
            return ::rename(from, to);
         },
      };
      platform::ReplaceCalls const *previous = nullptr;
   };

   // The names in the folder, sorted.
   inline std::vector<std::string> names_in(std::filesystem::path const &folder)
   {
      std::vector<std::string> rtn;
      for(auto const &entry: std::filesystem::directory_iterator(folder))
         rtn.push_back(entry.path().filename().string());
      std::sort(rtn.begin(), rtn.end());
      return rtn;
   }

   // For each fault: the save (which gives the failure it reported, empty
   // for none) of a file that holds earlier bytes leaves them as they were
   // and its folder as it was, and reports the system's reason. The file
   // must hold its earlier version when this is called, and the save must
   // write more than 100 bytes.
   inline void expect_save_survives_faults(
      std::filesystem::path const &file, std::function<std::string()> const &save, char const *what)
   {
      std::string const earlier = read_file(file);
      std::vector<std::string> const names = names_in(file.parent_path());
      for(SaveFault const &fault: save_faults())
      {
         SCOPED_TRACE(std::string(what) + ", " + fault.name);
         std::string reported;
         {
            SaveFaultScope const faults(fault);
            reported = save();
         }
         EXPECT_EQ(read_file(file), earlier) << "the earlier file changed";
         EXPECT_EQ(names_in(file.parent_path()), names) << "a temporary was left";
         std::string const reason = fault.write_limit >= 0 ? "No space left on device" : "Input/output error";
         EXPECT_NE(reported.find(reason), std::string::npos) << "reported: " << reported;
      }
   }
}

#endif
