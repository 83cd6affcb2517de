#ifndef CORE_DATAFILEHEADER_H
#define CORE_DATAFILEHEADER_H

#include "core/StrAsc.h"

#include <cstdint>
#include <cstdio>

namespace Qel
{
   // Codes of the data-file types that detect_data_file_type() recognises.
   enum data_file_type_code
   {
      data_file_type_unknown = 0,
      data_file_type_toaci1 = 1,
      data_file_type_toa5 = 2,
      data_file_type_tob1 = 3,
      data_file_type_tob2 = 4,
      data_file_type_tob3 = 5,
      data_file_type_xml = 6,
      data_file_type_csv = 7,
      data_file_type_printable = 8,
      data_file_type_binary = 9
   };

   // Results of check_data_file_header().
   enum data_file_check_result
   {
      check_headers_agree = 1,
      check_properties_differ = 2,
      check_serious_differ = 3,
      check_no_type = 0,
      check_cannot_open = -1,
      check_wrong_type = -2,
      check_failed = -3,
      check_no_comparison = -4,
      check_too_large = -5
   };

   // Detects the type of an open binary file from its first 1024 bytes. The
   // file position is moved. When end_pos is given it receives the file's
   // length, or for an XML data file the offset of the closing data tag when
   // that tag lies within the last 1024 bytes.
   int detect_data_file_type(FILE *in, std::int64_t *end_pos = nullptr);

   // As above for a file named by UTF-8 text; -1 when it cannot be opened.
   int detect_data_file_type(char const *file_name, std::int64_t *end_pos = nullptr);

   // The name of a type code ("unknown" for any code not known).
   char const *data_file_type_name(int type);

   // Tells whether an existing file's header agrees with the expected header
   // text, returning one of data_file_check_result. Differences and failures
   // are described in message when it is given. A max_size above 0 refuses
   // files at least that large.
   int check_data_file_header(
      char const *file_name,
      int expected_type,
      void const *expected_header,
      std::uint32_t expected_header_len,
      std::int64_t *end_pos = nullptr,
      StrAsc *message = nullptr,
      std::int64_t max_size = 0);

   // Copies (or moves) a file to file_name + "." + extension. With
   // find_free_name, a number is put before the extension until the name is
   // free. True on success.
   bool make_backup_file(
      char const *file_name,
      char const *extension,
      bool find_free_name,
      bool move);

   // True when the text starts like a date followed by a blank or "T" and,
   // optionally, a time of day.
   bool looks_like_timestamp(char const *text);
}

#endif
