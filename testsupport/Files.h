#ifndef TESTSUPPORT_FILES_H
#define TESTSUPPORT_FILES_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testsupport
{
   // The whole file as bytes; throws when it cannot be opened.
   inline std::string read_file(std::filesystem::path const &path)
   {
      std::ifstream in(path, std::ios::binary);
      if(!in)
         throw std::runtime_error("cannot open " + path.string());
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }

   // Replaces the file with the given bytes, making its directory if needed.
   inline void write_file(std::filesystem::path const &path, std::string const &bytes)
   {
      if(path.has_parent_path())
         std::filesystem::create_directories(path.parent_path());
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if(!out)
         throw std::runtime_error("cannot write " + path.string());
   }
}

#endif
