#ifndef CORE_STRINGFILEHEADER_H
#define CORE_STRINGFILEHEADER_H

#include "core/StrAsc.h"

#include <cstddef>
#include <cstdint>

namespace Qel
{
   // What the quick scan of a string file's root tag gives.
   struct StringFileHeader
   {
      StrAsc product;
      StrAsc version;
      std::uint32_t language_id = 0;
   };

   // Scans raw bytes, without parsing XML, for the product, version and
   // languageid attributes of the "<stringfile" tag. The header is emptied
   // first; true when all three were found.
   bool read_string_file_header(StringFileHeader &header, void const *bytes, std::size_t count);
}

#endif
