#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <unistd.h>

namespace testsupport
{
   // The build names the programs and folders a test uses relative to the
   // test program's own folder, never by absolute path: a clone elsewhere then
   // compiles the same text and finds it in the compiler cache.
   inline std::string beside_test_program(std::string_view relative)
   {
      char buffer[PATH_MAX];
      ssize_t const length = readlink("/proc/self/exe", buffer, sizeof buffer);
      std::string folder;
      if(length > 0 && static_cast<size_t>(length) < sizeof buffer)
      {
         folder.assign(buffer, static_cast<size_t>(length));
         folder.erase(folder.find_last_of('/') + 1);
      }
      return folder.append(relative);
   }
}
