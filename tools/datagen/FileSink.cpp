#include "tools/datagen/FileSink.h"

#include <stdexcept>

namespace Datagen
{
   namespace
   {
      constexpr std::size_t buffer_size = 1 << 20;
   }

   FileSink::FileSink(std::string const &path_): path(path_), file(std::fopen(path_.c_str(), "wb"))
   {
      if(file == nullptr)
         throw std::runtime_error("cannot write " + path);
      pending.reserve(buffer_size);
   }

   FileSink::~FileSink()
   {
      try
      {
         flush();
      }
      catch(...)
      {
      }
      std::fclose(file);
   }

   void FileSink::append(std::string_view bytes)
   {
      pending.append(bytes);
      if(pending.size() >= buffer_size)
         flush();
   }

   void FileSink::flush()
   {
      if(pending.empty())
         return;
      if(std::fwrite(pending.data(), 1, pending.size(), file) != pending.size())
         throw std::runtime_error("cannot write " + path);
      written += pending.size();
      pending.clear();
   }
}
