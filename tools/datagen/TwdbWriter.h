#ifndef TOOLS_DATAGEN_TWDBWRITER_H
#define TOOLS_DATAGEN_TWDBWRITER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Datagen
{
   // How a generated table's time stamps run.
   enum class TwdbShape
   {
      regular,            // one stamp every interval
      interval_change,    // the rows after row change_at follow at second_interval
      event_driven,       // the gaps run 1, 2, … 7 intervals and again, never twice alike
      duplicate_stamps    // row duplicate_at repeats the stamp of the row before it
   };

   // One data table of a TWDB schema: TmStamp DATETIME(6), RecNum INT
   // UNSIGNED, then Temp DOUBLE (Null in every row whose number mod 7 is
   // 3), Flag BIT(1) (odd rows), Total BIGINT (2^40 + row) and Label
   // VARCHAR(16) ("r" and the record number). Rows count from 0; row r has
   // record first_record + r.
   struct TwdbTable
   {
      std::string name = "Table1";
      TwdbShape shape = TwdbShape::regular;
      std::uint64_t rows = 100;
      std::uint32_t interval_seconds = 1;
      std::uint64_t change_at = 0;
      std::uint32_t second_interval_seconds = 60;
      std::uint64_t duplicate_at = 1;
      std::uint32_t first_record = 1;
      bool registered = true;   // listed in TWDBTableMeta
      bool odd_stamps = false;  // rows 1, 2 and 3 stamped NULL, in the year 1000 and in 9999
   };

   // A schema: the metadata tables (TWDBStationMeta, TWDBTableMeta,
   // TWDBColumnMeta) and the data tables, in the MySQL dialect.
   struct TwdbOptions
   {
      std::vector<TwdbTable> tables;
      std::string station = "Station";
      std::uint32_t rows_per_insert = 1000;
   };

   // Seconds after 2024-01-01 00:00:00 of the row's stamp.
   std::uint64_t twdb_seconds(TwdbTable const &table, std::uint64_t row);
   // "2024-01-01 00:00:00" plus the row's seconds.
   std::string twdb_time_stamp(TwdbTable const &table, std::uint64_t row);

   // Each statement in order, without a terminator.
   void twdb_statements(TwdbOptions const &options, std::function<void(std::string const &)> const &each);
   std::vector<std::string> twdb_statements(TwdbOptions const &options);

   // Writes the statements, each ended by ";" and a line end; returns the data rows.
   std::uint64_t write_twdb(std::string const &path, TwdbOptions const &options);

   bool twdb_shape_from_name(std::string const &name, TwdbShape &shape);
}

#endif
