// String files (*.str) from outside: the header scan on the raw bytes, then
// the bytes as the one file of a product directory, loaded for the file's
// own language and listed. Nothing throws; looked-up texts stay sound.
#include "core/LocalStringLoader.h"
#include "core/StringFileHeader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{
   Qel::LocalStringLoader::default_type const main_rows[] = {
      {1, "Edit Settings", "menu", 0}, {2, "Open", nullptr, 1}, {12, "Close", nullptr, 0}, {0, nullptr, nullptr, 0}};
   Qel::LocalStringLoader::default_type const other_rows[] = {{1, "Ping", nullptr, 0}, {0, nullptr, nullptr, 0}};
   Qel::LocalStringLoader main_section("FuzzProduct", "2.06", "Main", main_rows);
   Qel::LocalStringLoader other_section("FuzzProduct", "2.06", "Other", other_rows);

   // The directory the product's directory lies in, made once.
   std::string const &root()
   {
      static std::string const *rtn = [] {
         char pattern[] = "/tmp/fuzz-strings-XXXXXX";
         if(::mkdtemp(pattern) == nullptr)
            std::abort();
         std::filesystem::create_directories(std::string(pattern) + "/FuzzProduct/2.06");
         return new std::string(pattern);
      }();
      return *rtn;
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 1 << 20)
      return 0;
   Qel::StringFileHeader header;
   bool const found = Qel::read_string_file_header(header, data, size);
   if(header.product.length() > size || header.version.length() > size)
      std::abort();

   {
      std::ofstream out(root() + "/FuzzProduct/2.06/input.str", std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<char const *>(data), static_cast<std::streamsize>(size));
   }
   Qel::LocalStringLoader::load_strings(root().c_str(), found ? header.language_id : 1033);
   for(std::uint32_t id: {1u, 2u, 12u})
      (void)main_section.get_string(id).length();
   (void)other_section.get_string(1).length();

   std::vector<std::uint32_t> languages;
   Qel::LocalStringLoader::list_languages(languages, "FuzzProduct", "2.06", root().c_str());
   if(languages.empty() || languages.front() != 1033 || languages.size() > 2)
      std::abort();
   return 0;
}
