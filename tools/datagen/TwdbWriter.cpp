/*
 * Turns a TwdbOptions into a MySQL script: metadata tables and their rows first, then each data
 * table with its inserts. The callback form of twdb_statements builds the statements one at a
 * time; the vector form collects them and write_twdb sends them to a FileSink, so both give the
 * same text. A row's content follows from its number and its table's options alone, so equal
 * options yield equal scripts.
 */
#include "tools/datagen/TwdbWriter.h"

#include "tools/datagen/FileSink.h"
#include "tools/datagen/Toa5Writer.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace Datagen
{
   namespace
   {
      // Days from 1970-01-01 to 2024-01-01: 54 x 365 + 13 leap days.
      constexpr std::int64_t days_to_2024 = 19723;

      struct Column
      {
         char const *name, *type, *process, *units, *data_type;
      };
      // Drives the CREATE columns and the metadata rows, but row_values writes its literals by
      // hand in this same order. The inserts name no columns, so a change here needs the matching
      // change there.
      constexpr Column value_columns[] = {
         {"Temp", "DOUBLE", "Avg", "degC", "IEEE4"},
         {"Flag", "BIT(1)", "Smp", "", "BOOLEAN"},
         {"Total", "BIGINT", "Tot", "", "INT8"},
         {"Label", "VARCHAR(16)", "Smp", "", "ASCII"},
      };

      // Doubles backslashes as well as quotes, since a backslash starts an escape in a MySQL
      // string by default: it's becomes 'it''s'.
      std::string quoted(std::string const &text)
      {
         std::string result = "'";
         for(char c: text)
         {
            if(c == '\'' || c == '\\')
               result += c;
            result += c;
         }
         return result + "'";
      }

      // A table name as an identifier: backticks doubled inside backticks.
      std::string identifier(std::string const &name)
      {
         std::string result = "`";
         for(char c: name)
            result.append(c == '`' ? 2 : 1, c);
         return result + "`";
      }

      // The odd stamps replace those of rows 1 to 3 whatever the shape; twdb_time_stamp still
      // gives the plain ones. NULL goes out without quotes, or it would be text.
      std::string stamp_value(TwdbTable const &table, std::uint64_t row)
      {
         if(table.odd_stamps && row >= 1 && row <= 3)
            return row == 1 ? "NULL" : row == 2 ? "'1000-01-01 00:00:00'" : "'9999-12-31 23:59:59'";
         return "'" + twdb_time_stamp(table, row) + "'";
      }

      // Row 5 with first_record 1 and a one-second interval gives ('2024-01-01
      // 00:00:05',6,1.25,1,1099511627781,'r6'). Temp climbs in quarters from 0 to 249.75 and
      // starts over every 1000 rows, so two decimals hold it exactly.
      std::string row_values(TwdbTable const &table, std::uint64_t row)
      {
         std::uint64_t const record = table.first_record + row;
         std::string values = "(" + stamp_value(table, row) + "," + std::to_string(record) + ",";
         if(row % 7 == 3)
            values += "NULL";
         else
         {
            char temp[32];
            std::snprintf(temp, sizeof temp, "%.2f", static_cast<double>(row % 1000) / 4.0);
            values += temp;
         }
         values += row % 2 ? ",1," : ",0,";
         values += std::to_string((std::uint64_t(1) << 40) + row) + ",'r" + std::to_string(record) + "')";
         return values;
      }
   }

   std::uint64_t twdb_seconds(TwdbTable const &table, std::uint64_t row)
   {
      std::uint64_t const step = table.interval_seconds;
      switch(table.shape)
      {
      case TwdbShape::interval_change:
         if(row < table.change_at)
            return row * step;
         // Row change_at itself still follows at the first interval. With change_at 3 and
         // intervals of 1 and 60, rows 2, 3 and 4 fall at 2, 3 and 63 seconds.
         return table.change_at * step + (row - table.change_at) * table.second_interval_seconds;
      case TwdbShape::event_driven:
      {
         // Gaps of 1 to 7 steps in turn: 28 steps a cycle.
         std::uint64_t const rest = row % 7;
         // Whole cycles plus the sum 1 + ... + rest: rows 6, 7 and 8 fall at 21, 28 and 29 steps.
         return (row / 7 * 28 + rest * (rest + 1) / 2) * step;
      }
      case TwdbShape::duplicate_stamps:
         // Rows from duplicate_at on move back one step: with duplicate_at 1, rows 0, 1 and 2 fall
         // at 0, 0 and 1. The test row > 0 keeps row 0 from wrapping below zero when duplicate_at
         // is 0.
         return (row - (row >= table.duplicate_at && row > 0 ? 1 : 0)) * step;
      case TwdbShape::regular:
         break;
      }
      return row * step;
   }

   std::string twdb_time_stamp(TwdbTable const &table, std::uint64_t row)
   {
      std::uint64_t const seconds = twdb_seconds(table, row);
      int year = 0;
      unsigned month = 0, day = 0;
      civil_from_days(days_to_2024 + static_cast<std::int64_t>(seconds / 86400), year, month, day);
      std::uint64_t const in_day = seconds % 86400;
      char text[40];
      std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", year, month, day,
         static_cast<unsigned>(in_day / 3600), static_cast<unsigned>(in_day / 60 % 60), static_cast<unsigned>(in_day % 60));
      return text;
   }

   void twdb_statements(TwdbOptions const &options, std::function<void(std::string const &)> const &each)
   {
      each("CREATE TABLE TWDBStationMeta (stationID INT PRIMARY KEY, twStationName VARCHAR(64))");
      each("CREATE TABLE TWDBTableMeta (tableID INT PRIMARY KEY, dbTableName VARCHAR(64), "
           "TWDBStationMeta_stationID INT)");
      each("CREATE TABLE TWDBColumnMeta (TWDBTableMeta_tableID INT, dbColumnName VARCHAR(64), "
           "twColumnName VARCHAR(64), process VARCHAR(16), units VARCHAR(16), dataType VARCHAR(16), "
           "columnOrder INT, active BIT)");
      each("INSERT INTO TWDBStationMeta VALUES (1, " + quoted(options.station) + ")");
      int id = 0;
      for(TwdbTable const &table: options.tables)
      {
         // Counted before the registered test, so an unregistered table uses up an id and leaves a
         // gap in tableID. Its data table is still created below.
         ++id;
         if(!table.registered)
            continue;
         each("INSERT INTO TWDBTableMeta VALUES (" + std::to_string(id) + ", " + quoted(table.name) + ", 1)");
         std::string columns = "INSERT INTO TWDBColumnMeta VALUES ";
         int order = 0;
         for(Column const &column: value_columns)
         {
            ++order;
            columns += std::string(order > 1 ? ", " : "") + "(" + std::to_string(id) + ", '" + column.name + "', '" +
                       column.name + "', '" + column.process + "', '" + column.units + "', '" + column.data_type +
                       "', " + std::to_string(order) + ", 1)";
         }
         each(columns);
      }
      // A step of 0 would keep the row loop from ever advancing. With 2500 rows and a batch of
      // 1000 the inserts hold 1000, 1000 and 500 rows; a table of no rows gets its CREATE and no
      // insert.
      std::uint32_t const batch = options.rows_per_insert ? options.rows_per_insert : 1;
      for(TwdbTable const &table: options.tables)
      {
         std::string create = "CREATE TABLE " + identifier(table.name) + " (TmStamp DATETIME(6), RecNum INT UNSIGNED";
         for(Column const &column: value_columns)
            create += std::string(", ") + column.name + " " + column.type;
         each(create + ", INDEX (TmStamp, RecNum))");
         for(std::uint64_t first = 0; first < table.rows; first += batch)
         {
            std::string insert = "INSERT INTO " + identifier(table.name) + " VALUES ";
            std::uint64_t const end = std::min<std::uint64_t>(table.rows, first + batch);
            for(std::uint64_t row = first; row < end; ++row)
               insert += (row > first ? "," : "") + row_values(table, row);
            each(insert);
         }
      }
   }

   std::vector<std::string> twdb_statements(TwdbOptions const &options)
   {
      std::vector<std::string> statements;
      twdb_statements(options, [&](std::string const &statement) { statements.push_back(statement); });
      return statements;
   }

   std::uint64_t write_twdb(std::string const &path, TwdbOptions const &options)
   {
      FileSink sink(path);
      twdb_statements(options, [&](std::string const &statement) {
         sink.append(statement);
         sink.append(";\n");
      });
      sink.flush();
      // Summed from the options, not counted while writing; unregistered tables are included.
      std::uint64_t rows = 0;
      for(TwdbTable const &table: options.tables)
         rows += table.rows;
      return rows;
   }

   // Matches the whole name, case included; when it returns false, shape keeps its old value.
   bool twdb_shape_from_name(std::string const &name, TwdbShape &shape)
   {
      static std::pair<char const *, TwdbShape> const shapes[] = {{"regular", TwdbShape::regular},
         {"interval_change", TwdbShape::interval_change}, {"event_driven", TwdbShape::event_driven},
         {"duplicate_stamps", TwdbShape::duplicate_stamps}};
      for(auto const &[text, value]: shapes)
         if(name == text)
         {
            shape = value;
            return true;
         }
      return false;
   }
}
