/*
 * Finds the product, version and language of a string file by plain text search. It cuts the first
 * "<stringfile" tag out of the bytes, takes the three values from it and fills the header only
 * when all three are there, so a failed scan leaves it empty with language 0.
 */
#include "core/StringFileHeader.h"

#include <string_view>

namespace Qel
{
   bool read_string_file_header(StringFileHeader &header, void const *bytes, std::size_t count)
   {
      header.product.clear();
      header.version.clear();
      header.language_id = 0;
      if(bytes == nullptr)
         return false;

      std::string_view const text(static_cast<char const *>(bytes), count);
      std::size_t const tag_start = text.find("<stringfile");
      if(tag_start == std::string_view::npos)
         return false;
      std::size_t const tag_end = text.find('>', tag_start);
      if(tag_end == std::string_view::npos)
         return false;
      std::string_view const tag = text.substr(tag_start, tag_end - tag_start);

      // Each value starts one byte past its "=" (the opening quote) and runs
      // to the next quote of either kind or to the end of the tag.
      auto value_of = [&tag](std::string_view key, std::string_view &value) {
         std::size_t const pos = tag.find(key);
         if(pos == std::string_view::npos)
            return false;
         // In product="abc" the key takes 8 bytes, so the value starts 9 past pos, behind the
         // quote.
         std::size_t const start = pos + key.size() + 1;
         // A key that ends the tag puts start past the end, where substr would throw; the
         // attribute then counts as found, with an empty value.
         if(start >= tag.size())
            value = std::string_view();
         else
         {
            value = tag.substr(start);
            value = value.substr(0, value.find_first_of("'\""));
         }
         return true;
      };
      std::string_view product, version, language;
      if(!value_of("product=", product) || !value_of("version=", version) || !value_of("languageid=", language))
         return false;

      header.product.append(product.data(), static_cast<std::uint32_t>(product.size()));
      header.version.append(version.data(), static_cast<std::uint32_t>(version.size()));
      std::uint32_t id = 0;
      for(char c: language)
      {
         // The number ends at the first byte that is no digit: "1033" gives 1033, an empty value
         // 0.
         if(c < '0' || c > '9')
            break;
         id = id * 10u + static_cast<std::uint32_t>(c - '0');
      }
      header.language_id = id;
      return true;
   }
}
