/*
 * Supplies the texts behind UtilsStrings::get. A constant table pairs each id of strings_id_type
 * with its English text, one loader object is built over that table, and section() hands the
 * loader out. Both the table and the loader are local to this file, so other code reaches the
 * texts through section() alone.
 */
#include "core/UtilsStrings.h"

namespace
{
   // Every id has one row here, in the order of the enum; a new id needs its row above the closing
   // one, whose id 0 belongs to no text. The third field can explain a placeholder, as for
   // strid_cant_create_dir. Placeholders are part of what callers rely on: strid_formats_differ
   // takes the existing format as %1% and the expected one as %2%, so a changed wording must keep
   // those numbers and their meaning.
   Qel::LocalStringLoader::default_type const rows[] = {
      {Qel::UtilsStrings::strid_file_read_error, "File read error", nullptr, 0},
      {Qel::UtilsStrings::strid_file_write_error, "File write error", nullptr, 0},
      {Qel::UtilsStrings::strid_cant_create_dir, "Unable to create %1% directory", "%1% is the directory path", 0},
      {Qel::UtilsStrings::strid_not_a_dir, "%1% is not a directory", nullptr, 0},
      {Qel::UtilsStrings::strid_temp_file_failed, "temporary file creation failed", nullptr, 0},
      {Qel::UtilsStrings::strid_bad_xml_header, "Unable to parse the XML header in the file", nullptr, 0},
      {Qel::UtilsStrings::strid_bad_environment_fields, "invalid number of fields in the environment line", nullptr, 0},
      {Qel::UtilsStrings::strid_bad_file_type, "invalid file type specified", nullptr, 0},
      {Qel::UtilsStrings::strid_station_names_differ, "the station names don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_table_names_differ, "the table names don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_columns_count_differs, "the number of columns doesn't match", nullptr, 0},
      {Qel::UtilsStrings::strid_column_names_differ, "some column names don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_model_numbers_differ, "the model numbers don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_serial_numbers_differ, "the serial numbers don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_os_versions_differ, "the OS versions don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_program_names_differ, "the program names don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_program_sigs_differ, "the program signatures don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_units_count_vs_columns, "the number of units strings doesn't match the columns count", nullptr, 0},
      {Qel::UtilsStrings::strid_units_differ, "the units for field %1% don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_process_count_differs, "the number of process strings doesn't match", nullptr, 0},
      {Qel::UtilsStrings::strid_process_count_vs_columns, "the number of process strings doesn't match the columns count", nullptr, 0},
      {Qel::UtilsStrings::strid_units_count_differs, "the number of units strings doesn't match", nullptr, 0},
      {Qel::UtilsStrings::strid_process_differs, "the process strings for field %1% don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_data_types_count_differs, "the number of data types doesn't match", nullptr, 0},
      {Qel::UtilsStrings::strid_data_types_differ, "one or more data types don't match", nullptr, 0},
      {Qel::UtilsStrings::strid_bad_target_header, "invalid target header", nullptr, 0},
      {Qel::UtilsStrings::strid_formats_differ, "the existing format, %1%, is not the same as the expected format, %2%", nullptr, 0},
      {Qel::UtilsStrings::strid_file_too_large, "the file is larger than %1% bytes", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   // Defined after rows, since objects of one file are initialized in the order of their
   // definitions.
   Qel::LocalStringLoader utils_strings("ivratools", "1.9", "Qel::UtilsStrings", rows);
}

namespace Qel
{
   namespace UtilsStrings
   {
      // Returns the same loader on each call, by reference, so callers share its state.
      LocalStringLoader &section()
      {
         return utils_strings;
      }
   }
}
