#ifndef TESTSUPPORT_PLOTWELL_FIELDSHAPEFILES_H
#define TESTSUPPORT_PLOTWELL_FIELDSHAPEFILES_H

#include "plotwell/runtime/TDateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace testsupport::plotwell
{
   // The texts of data files in the shapes users have (FIELD-SHAPES.md),
   // small enough to write in a test: TOA5 tables at any interval down to
   // 10 Hz, and a comma array file of one array id with its year, day of
   // year and hhmm fields and the label file that names them.

   // The value a shape file holds in its first value column at a row (from
   // 1): a slow wave that no two neighbouring rows share.
   inline double ShapeValue(std::uint32_t row)
   {
      return 10 + 3 * std::sin(row / 10.0) + row * 1e-4;
   }

   // A TOA5 table "Tower" of records rows from 2024-06-01 12:00:00, step_ms
   // apart, CR LF ends: TIMESTAMP, RECORD (from 9500000, a logger long in
   // the field), Temp (ShapeValue) and RH. Fractions of a second are
   // written as the logger does, without ".0" on whole seconds. With
   // cut_last the last record ends after its Temp, with no line end.
   inline std::string Toa5ShapeText(std::uint32_t records, std::int64_t step_ms, bool cut_last = false)
   {
      std::string text = "\"TOA5\",\"Tower 3\",\"CR3000\",\"E11654\",\"CR3000.Std.32\",\"CPU:tower.CR3\",\"5142\",\"Tower\"\r\n"
                         "\"TIMESTAMP\",\"RECORD\",\"Temp\",\"RH\"\r\n"
                         "\"TS\",\"RN\",\"Deg C\",\"%\"\r\n"
                         "\"\",\"\",\"Avg\",\"Smp\"\r\n";
      std::int64_t const first_day = Plotwell::CivilToJulianDay(2024, 6, 1);
      for(std::uint32_t row = 1; row <= records; ++row)
      {
         std::int64_t const ms = 12 * 3600000LL + (row - 1) * step_ms;
         std::int64_t year = 0, month = 0, day = 0;
         Plotwell::JulianDayToCivil(first_day + ms / 86400000, year, month, day);
         std::int64_t const in_day = ms % 86400000;
         char stamp[64];
         std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(year),
            static_cast<int>(month), static_cast<int>(day),
            static_cast<int>(in_day / 3600000), static_cast<int>(in_day / 60000 % 60), static_cast<int>(in_day / 1000 % 60));
         std::string line = std::string("\"") + stamp;
         if(std::int64_t const fraction = in_day % 1000; fraction != 0)
         {
            char digits[8];
            std::snprintf(digits, sizeof digits, ".%03d", static_cast<int>(fraction));
            std::string part = digits;
            while(part.back() == '0')
               part.pop_back();
            line += part;
         }
         char values[96];
         std::snprintf(values, sizeof values, "\",%u,%.4f", 9500000u + row - 1, ShapeValue(row));
         line += values;
         bool const cut = cut_last && row == records;
         if(!cut)
         {
            std::snprintf(values, sizeof values, ",%.1f\r\n", 60 + static_cast<double>(row % 40));
            line += values;
         }
         text += line;
      }
      return text;
   }

   // A comma array file of array id 101 alone: records rows, hourly from
   // 2024-12-10 00:00 (day 345), each "101,year,day,hhmm,AirT,RH,Batt"
   // with AirT = ShapeValue, LF ends. With cut_last the last record ends
   // after its AirT, with no line end.
   inline std::string RealTimeArrayText(std::uint32_t records, bool cut_last = false)
   {
      std::string text;
      for(std::uint32_t row = 1; row <= records; ++row)
      {
         std::uint32_t const hour = row - 1;
         char line[128];
         std::snprintf(line, sizeof line, "101,2024,%u,%u,%.3f", 345 + hour / 24, hour % 24 * 100, ShapeValue(row));
         text += line;
         if(cut_last && row == records)
            break;
         std::snprintf(line, sizeof line, ",%.2f,%.1f\n", 80 + static_cast<double>(row % 9), 12.5 - row % 5 * 0.1);
         text += line;
      }
      return text;
   }

   // The label file of RealTimeArrayText: its real-time fields named as a
   // logger's program editor names them.
   inline std::string RealTimeArrayLabels()
   {
      return "Final Storage Label File for: TOWER.CSI\n"
             "Date of Creation: 12/10/2024 08:00:00\n"
             "\n"
             "101 Output_Table 60 Min\n"
             " 1 101_ID 1\n"
             " 2 Year_RTM FP2\n"
             " 3 Day_RTM FP2\n"
             " 4 Hour_Minute_RTM FP2\n"
             " 5 AirT_Avg FP2\n"
             " 6 RH FP2\n"
             " 7 Batt_V FP2\n"
             "\n";
   }
}

#endif
