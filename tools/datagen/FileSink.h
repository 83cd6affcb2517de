#ifndef TOOLS_DATAGEN_FILESINK_H
#define TOOLS_DATAGEN_FILESINK_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace Datagen
{
   // A file written through a large buffer; throws std::runtime_error when
   // it cannot be made or written.
   class FileSink
   {
   public:
      explicit FileSink(std::string const &path);
      ~FileSink();
      FileSink(FileSink const &) = delete;
      FileSink &operator=(FileSink const &) = delete;

      void append(std::string_view bytes);
      std::uint64_t size() const noexcept { return written + pending.size(); }
      void flush();

   private:
      std::string path;
      std::FILE *file;
      std::string pending;
      std::uint64_t written = 0;
   };
}

#endif
