#include "core/DataFileHeader.h"

#include "core/Ascii.h"
#include "core/DataFileHeaderCompare.h"
#include "core/FileUtils.h"
#include "core/PositionalFormat.h"
#include "core/UtilsStrings.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Qel
{
   namespace
   {
      std::size_t const scan_len = 1024;

      using Ascii::equal_no_case;
      using Ascii::is_digit;

      int type_from_tag(std::string_view tag)
      {
         static struct { char const *tag; int type; } const tags[] = {
            { "TOACI1", data_file_type_toaci1 },
            { "TOAQEL", data_file_type_toaci1 },
            { "TOARI1", data_file_type_toaci1 },
            { "TOA5", data_file_type_toa5 },
            { "TOB1", data_file_type_tob1 },
            { "TOB2", data_file_type_tob2 },
            { "TOB3", data_file_type_tob3 }
         };
         for(auto const &t: tags)
         {
            if(equal_no_case(tag, t.tag))
               return t.type;
         }
         if(!tag.empty() && is_digit(tag.front()))
            return data_file_type_csv;
         return data_file_type_unknown;
      }

      // Sets end_pos to the offset of the closing data tag when it lies in
      // the file's last scan_len bytes.
      void find_xml_end(FILE *in, std::int64_t file_len, std::int64_t &end_pos)
      {
         std::int64_t const start = file_len > static_cast<std::int64_t>(scan_len) ? file_len - scan_len : 0;
         if(fseeko(in, static_cast<off_t>(start), SEEK_SET) != 0)
            return;
         char tail[scan_len];
         std::size_t const count = std::fread(tail, 1, sizeof(tail), in);
         std::string_view const window(tail, count);
         std::size_t const pos = window.find("</data>");
         if(pos != std::string_view::npos)
            end_pos = start + static_cast<std::int64_t>(pos);
      }
   }

   int detect_data_file_type(FILE *in, std::int64_t *end_pos)
   {
      char buff[scan_len];
      std::rewind(in);
      std::size_t const count = std::fread(buff, 1, sizeof(buff), in);
      std::int64_t const file_len = file_length64(in);
      if(end_pos)
         *end_pos = file_len;

      std::size_t i = 0;
      while(i < count && Ascii::is_space(buff[i]))
         ++i;
      if(i >= count)
         return data_file_type_unknown;

      std::string_view const bytes(buff, count);
      char const first = buff[i];
      if(first == '"')
      {
         std::string_view const rest = bytes.substr(i + 1);
         return type_from_tag(rest.substr(0, rest.find('"')));
      }
      if(first == '<')
      {
         if(bytes.find("<qelxml") == std::string_view::npos)
            return data_file_type_unknown;
         if(end_pos)
            find_xml_end(in, file_len, *end_pos);
         return data_file_type_xml;
      }
      if(is_digit(first) || first == ',')
      {
         for(std::size_t j = i; j < count; ++j)
         {
            if(buff[j] == ' ' || buff[j] == '\t')
               return data_file_type_printable;
            if(buff[j] == ',')
               return data_file_type_csv;
         }
         return data_file_type_unknown;
      }
      return count - i >= 3 ? data_file_type_binary : data_file_type_unknown;
   }

   int detect_data_file_type(char const *file_name, std::int64_t *end_pos)
   {
      FILE *in = open_file(file_name, "rb");
      if(in == nullptr)
         return -1;
      int const rtn = detect_data_file_type(in, end_pos);
      std::fclose(in);
      return rtn;
   }

   char const *data_file_type_name(int type)
   {
      static char const *const names[] = {
         "unknown", "TOACI1", "TOA5", "TOB1", "TOB2", "TOB3", "QELXML", "CSV", "PRINTABLE", "BINARY"
      };
      if(type < 0 || type >= static_cast<int>(std::size(names)))
         return names[0];
      return names[type];
   }

   int check_data_file_header(
      char const *file_name,
      int expected_type,
      void const *expected_header,
      std::uint32_t expected_header_len,
      std::int64_t *end_pos,
      StrAsc *message,
      std::int64_t max_size)
   {
      FILE *in = open_file(file_name, "rb");
      if(in == nullptr)
         return check_cannot_open;

      int rtn = check_no_type;
      char const *header = static_cast<char const *>(expected_header);
      if(max_size > 0 && file_length64(in) >= max_size)
      {
         rtn = check_too_large;
         if(message)
            *message = format_positional(
                  UtilsStrings::get(UtilsStrings::strid_file_too_large), { std::to_string(max_size).c_str() });
      }
      else
      {
         int const type = detect_data_file_type(in, end_pos);
         if(type != expected_type)
         {
            rtn = check_wrong_type;
            if(message)
               *message = format_positional(
                     UtilsStrings::get(UtilsStrings::strid_formats_differ),
                     { data_file_type_name(type), data_file_type_name(expected_type) });
         }
         else
         {
            std::rewind(in);
            switch(type)
            {
            case data_file_type_toaci1:
               rtn = check_toaci1_header(in, header, expected_header_len, message);
               break;
            case data_file_type_toa5:
               rtn = check_toa5_header(in, header, expected_header_len, message);
               break;
            case data_file_type_tob1:
               rtn = check_tob1_header(in, header, expected_header_len, message);
               break;
            case data_file_type_xml:
               rtn = check_xml_header(in, header, expected_header_len, message);
               break;
            case data_file_type_tob2:
            case data_file_type_tob3:
               rtn = check_no_comparison;
               break;
            case data_file_type_csv:
            case data_file_type_printable:
            case data_file_type_binary:
               rtn = check_headers_agree;
               break;
            default:
               rtn = check_no_type;
               break;
            }
         }
      }
      std::fclose(in);
      return rtn;
   }

   bool make_backup_file(char const *file_name, char const *extension, bool find_free_name, bool move)
   {
      StrAsc const base(file_name);
      StrAsc backup(base);
      backup.append(".");
      backup.append(extension);
      if(find_free_name)
      {
         for(unsigned n = 1; file_exists(backup.c_str()); ++n)
         {
            backup = base;
            backup.append(".");
            backup.append(std::to_string(n).c_str());
            backup.append(".");
            backup.append(extension);
         }
      }

      if(move)
      {
         if(!find_free_name)
            remove_file(backup.c_str());
         return relocate_file(file_name, backup.c_str());
      }
      return duplicate_file(backup.c_str(), file_name);
   }

   bool looks_like_timestamp(char const *text)
   {
      enum state_type { in_year, in_month, in_day, in_hour, in_minute, in_second };
      state_type state = in_year;
      unsigned digits = 0;
      unsigned value = 0;
      for(char const *p = text; *p != 0; ++p)
      {
         char const c = *p;
         if(is_digit(c))
         {
            ++digits;
            value = value * 10 + static_cast<unsigned>(c - '0');
            if(digits > (state == in_year ? 4u : 2u))
               return false;
            continue;
         }
         bool const have = digits > 0;
         switch(state)
         {
         case in_year:
            if(c != '-')
               return false;
            state = in_month;
            break;
         case in_month:
            if(c != '-' || !have || value > 12)
               return false;
            state = in_day;
            break;
         case in_day:
            if((c != ' ' && c != 'T') || !have || value >= 32)
               return false;
            state = in_hour;
            break;
         case in_hour:
            if(c != ':' || !have || value >= 25)
               return false;
            state = in_minute;
            break;
         case in_minute:
            if(c != ':' || !have || value >= 60)
               return false;
            state = in_second;
            break;
         case in_second:
            return c == '.' && have && value < 60;
         }
         digits = 0;
         value = 0;
      }
      return state >= in_hour;
   }
}
