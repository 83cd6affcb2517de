#ifndef SETTINGS_MODEL_LIBRARYMANAGER_H
#define SETTINGS_MODEL_LIBRARYMANAGER_H

#include "core/StrAsc.h"

#include <stdexcept>

namespace Qel::Prydon
{
   // The device-description library of one folder. This version reads no
   // description file yet: a folder without "*.dd" files is the empty
   // library, and one that holds any fails as a whole, as a file it cannot
   // read would. GUI thread only; immutable once built.
   class LibraryManager
   {
   public:
      // Thrown while the description files cannot be read here.
      class files_not_read: public std::runtime_error
      {
      public:
         files_not_read():
            std::runtime_error("device-description files are not read by this version")
         { }
      };

      // The folder of the library: the machine-wide "PrydonLib" value (a
      // language folder) followed by "v2", else the program's folder
      // followed by library/en/v2; a sibling folder in the user's language
      // replaces "en" when it serves the user better.
      static StrAsc default_library_path();

      // A folder that does not exist, or is no folder, gives the empty
      // library.
      explicit LibraryManager(StrAsc const &library_path);
      LibraryManager(LibraryManager const &) = delete;
      LibraryManager &operator=(LibraryManager const &) = delete;

      StrAsc const &get_library_path() const
      { return library_path; }
      std::size_t size() const
      { return 0; }

      // The three models no library built from a folder holds, compared
      // without regard to case.
      static bool is_excluded_model(StrAsc const &model_no);

   private:
      StrAsc const library_path;
   };
}

#endif
