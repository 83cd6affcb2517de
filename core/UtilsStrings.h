/*
 * Names the library's messages by number and fetches them. A caller passes an id to get, which
 * asks the loader returned by section() for the text of that number and passes the reference on.
 */
#ifndef CORE_UTILSSTRINGS_H
#define CORE_UTILSSTRINGS_H

#include "core/LocalStringLoader.h"

namespace Qel
{
   // The base library's own texts, section "Qel::UtilsStrings" of the product
   // "ivratools". Placeholders such as %1% are filled by the caller.
   namespace UtilsStrings
   {
      // The values are written out because the numbers are the lookup keys and have gaps: 3, 7 and
      // 8 are not used. Renumbering an id would change which text it asks for.
      enum strings_id_type
      {
         strid_file_read_error = 1,
         strid_file_write_error = 2,
         strid_cant_create_dir = 4,
         strid_not_a_dir = 5,
         strid_temp_file_failed = 6,
         strid_bad_xml_header = 9,
         strid_bad_environment_fields = 10,
         strid_bad_file_type = 11,
         strid_station_names_differ = 12,
         strid_table_names_differ = 13,
         strid_columns_count_differs = 14,
         strid_column_names_differ = 15,
         strid_model_numbers_differ = 16,
         strid_serial_numbers_differ = 17,
         strid_os_versions_differ = 18,
         strid_program_names_differ = 19,
         strid_program_sigs_differ = 20,
         // Compares with the columns count, while strid_units_count_differs is about two sets of
         // units strings.
         strid_units_count_vs_columns = 21,
         strid_units_differ = 22,
         strid_process_count_differs = 23,
         strid_process_count_vs_columns = 24,
         strid_units_count_differs = 25,
         strid_process_differs = 26,
         strid_data_types_count_differs = 27,
         strid_data_types_differ = 28,
         strid_bad_target_header = 29,
         strid_formats_differ = 30,
         strid_file_too_large = 31
      };

      LocalStringLoader &section();

      // The text comes back with its placeholders still in it.
      inline StrAsc const &get(strings_id_type id)
      { return section().get_string(id); }
   }
}

#endif
