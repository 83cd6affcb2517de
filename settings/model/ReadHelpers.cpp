/*
 * Reads attributes, digits, paths and files for the library's loaders. The text and number readers
 * hand over to SettingComp, while read_flag and read_boolean differ in how they treat odd text:
 * the first gives false, the second leaves it to the element. The functions keep no state between
 * calls.
 */
#include "settings/model/ReadHelpers.h"

#include "core/xml/Element.h"
#include "settings/components/settingcomp/DescBase.h"

#include <cerrno>
#include <limits>

#include <sys/stat.h>

namespace Qel::Prydon::ModelHelpers
{
   StrAsc attr_text(Xml::Element &elem, StrUni const &name)
   {
      return SettingComp::attr_text(elem, name);
   }

   std::uint16_t read_uint2(Xml::Element &elem, StrUni const &name)
   {
      return SettingComp::attr_number<std::uint16_t>(elem, name);
   }

   std::uint32_t read_uint4(Xml::Element &elem, StrUni const &name)
   {
      return SettingComp::attr_number<std::uint32_t>(elem, name);
   }

   bool read_flag(Xml::Element &elem, StrUni const &name)
   {
      StrUni value;
      if(!elem.get_attr_value(name, value))
         return false;
      return value == L"1" || value == L"true";
   }

   bool read_boolean(Xml::Element &elem, StrUni const &name, bool default_value)
   {
      if(!elem.has_attribute(name))
         return default_value;
      return elem.get_attr_bool(name);
   }

   std::uint32_t leading_uint4(StrAsc const &text)
   {
      // The sum is held at the limit after each digit, so the next step of times ten plus a digit
      // cannot overflow 64 bits. "12ab" gives 12 and "4294967296" gives 4294967295.
      std::uint64_t rtn = 0;
      std::uint64_t const limit = std::numeric_limits<std::uint32_t>::max();
      for(std::uint32_t i = 0; i < text.length(); ++i)
      {
         char const c = text[i];
         if(c < '0' || c > '9')
            break;
         rtn = rtn * 10 + std::uint64_t(c - '0');
         if(rtn > limit)
            rtn = limit;
      }
      return std::uint32_t(rtn);
   }

   StrAsc join_path(StrAsc const &folder, StrAsc const &name)
   {
      StrAsc rtn(folder);
      if(rtn.length() == 0 || rtn.last() != '/')
         rtn += '/';
      // Only the name's part is searched for backslashes; the folder stays as given. "lib" and
      // "a\b" give "lib/a/b".
      std::uint32_t const start = rtn.length();
      rtn += name;
      for(std::uint32_t i = start; i < rtn.length(); ++i)
         if(rtn[i] == '\\')
            rtn[i] = '/';
      return rtn;
   }

   void open_library_file(Qel::ifstream &in, StrAsc const &file_name)
   {
      struct stat info;
      if(::stat(file_name.c_str(), &info) != 0)
      {
         in.setstate(std::ios::failbit);
         return;
      }
      if(!S_ISREG(info.st_mode))
      {
         // stat has succeeded here and set no error, so errno is given one to tell the caller why.
         errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
         in.setstate(std::ios::failbit);
         return;
      }
      // the UTF-8 name goes to the system as it is
      in.std::ifstream::open(file_name.c_str(), std::ios::in | std::ios::binary);
   }
}
