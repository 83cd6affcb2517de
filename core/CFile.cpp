/*
 * Opens C files by the library's names and moves whole blocks, turning a short transfer or a null
 * stream into a thrown error.
 */
#include "core/CFile.h"

#include "core/OsException.h"
#include "core/SystemName.h"
#include "core/UtilsStrings.h"

namespace Qel
{
   FILE *open_file(StrUni const &name, StrUni const &mode)
   { return std::fopen(system_name(name).c_str(), system_name(mode).c_str()); }

   void read_block(void *buffer, std::size_t element_size, std::size_t count, FILE *file)
   {
      // fread returns 0 for a zero size, so with a count of 5 the comparison below would see 0 !=
      // 5 and throw.
      if(element_size == 0 || count == 0)
         return;
      if(!file || std::fread(buffer, element_size, count, file) != count)
         throw Win32::OsException(UtilsStrings::get(UtilsStrings::strid_file_read_error).c_str());
   }

   void write_block(void const *buffer, std::size_t element_size, std::size_t count, FILE *file)
   {
      if(element_size == 0 || count == 0)
         return;
      if(!file || std::fwrite(buffer, element_size, count, file) != count)
         throw Win32::OsException(UtilsStrings::get(UtilsStrings::strid_file_write_error).c_str());
   }
}
