#ifndef LAUNCHERSIM_RECORD_H
#define LAUNCHERSIM_RECORD_H

#include "tools/tdwlsim/Wire.h"

#include <cstdint>
#include <string>

namespace launchersim
{
   // What the launcher publishes for the programs it starts.
   struct RecordContents
   {
      std::string working_directory;
      std::string host;
      std::uint32_t server_port = 0;
      std::uint32_t launcher_port = 0;
      std::string application_directory;
      std::string owner = "launchersim";
      bool active = true;
      std::uint32_t mode = 1;
   };

   // The launcher's record in shared memory, where the programs look for
   // it: the file "Tidewell_3.2" of the user's runtime folder, 0600. The
   // record is 1040 bytes: texts of a length byte and at most 255 bytes at
   // 0, 256, 520 and 776; little-endian u4 numbers at 512 (server port),
   // 516 (launcher port) and 1036 (mode); the active byte at 1032.
   class Record
   {
   public:
      static constexpr std::size_t size = 1040;

      // The file; empty when the user has no runtime folder.
      static std::string path();
      static tdwlsim::Bytes layout(RecordContents const &contents);

      // Publishes (over a record left behind); throws std::system_error.
      explicit Record(RecordContents const &contents);
      // Removes the file, when it is still the one published.
      ~Record();
      Record(Record const &) = delete;
      Record &operator=(Record const &) = delete;

   private:
      std::string file;
      unsigned long long inode = 0;
   };
}

#endif
