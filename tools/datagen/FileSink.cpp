/*
 * Collects appended bytes in memory and hands them to stdio in pieces of 1 MiB or more, so that
 * many small appends cost few writes; flush hands over what is left, and a failed write surfaces
 * there or in append as an exception.
 */
#include "tools/datagen/FileSink.h"

#include "platform/Trace.h"

#include <exception>
#include <stdexcept>
#include <string>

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
      catch(std::exception const &e)
      {
         // a destructor cannot throw; the writers flush before they return, so
         // this is reached only while their own failure unwinds
         platform::trace_line(std::string("datagen: ") + e.what());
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
      // Both change after a complete write alone, so size() is the same before and after a flush:
      // 10 written and 5 pending become 15 and 0.
      written += pending.size();
      pending.clear();
   }
}
