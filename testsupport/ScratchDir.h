/*
 * Ties a directory on disk to the life of one object: the constructor makes it, the accessors
 * build paths below it and the destructor deletes the tree.
 */
#ifndef TESTSUPPORT_SCRATCHDIR_H
#define TESTSUPPORT_SCRATCHDIR_H

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace testsupport
{
   // A fresh directory of the test's own under $TMPDIR (else /tmp), removed
   // with everything in it when the object goes.
   class ScratchDir
   {
   public:
      ScratchDir()
      {
         char const *tmp = std::getenv("TMPDIR");
         std::string pattern = (tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp")) + "/qeltest-XXXXXX";
         // mkdtemp writes the chosen name over the X's in pattern itself, so root may be taken
         // from pattern only after this call.
         if(::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch directory: " + pattern);
         root = pattern;
      }
      ~ScratchDir()
      {
         // With an error code remove_all reports a failure instead of throwing, and an exception
         // leaving a destructor would end the test program.
         std::error_code ignored;
         std::filesystem::remove_all(root, ignored);
      }
      ScratchDir(ScratchDir const &) = delete;
      ScratchDir &operator=(ScratchDir const &) = delete;

      std::filesystem::path const &path() const { return root; }
      std::filesystem::path operator/(std::filesystem::path const &name) const { return root / name; }
      std::string str() const { return root.string(); }

   private:
      std::filesystem::path root;
   };
}

#endif
