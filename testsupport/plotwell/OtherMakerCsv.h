#ifndef TESTSUPPORT_PLOTWELL_OTHERMAKERCSV_H
#define TESTSUPPORT_PLOTWELL_OTHERMAKERCSV_H

// A delimited file as another maker's logger writes it: a UTF-8 byte-order
// mark, a title line of one field, quoted names that hold commas and
// degree signs, day/month/year time stamps, empty fields at the ends of
// lines, the first half of the data lines ending in LF, the rest in CR LF.

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport::plotwell
{
   struct OtherMakerCsv
   {
      static constexpr char const *title = "Plot Title: Station 7";
      // As the names line has them, without their quotes.
      static std::vector<std::string> names()
      {
         return {"Date Time, dd/mm/yy", "Temp, \u00B0C (probe 1)", "RH, %", "Dew Point, \u00B0C", "Event"};
      }

      // Data line i (from 0): ten minutes apart from 01/03/24 00:00:00.
      static std::string stamp(int i)
      {
         int const minutes = i * 10;
         int const day = 1 + minutes / (24 * 60), hour = minutes / 60 % 24, minute = minutes % 60;
         char text[32];
         std::snprintf(text, sizeof text, "%02d/03/24 %02d:%02d:00", day, hour, minute);
         return text;
      }
      static std::string temperature(int i) { return number(120 + i % 50); }
      static std::string humidity(int i) { return number(600 + i % 30 * 10); }
      static std::string dew_point(int i) { return number(50 + i % 20); }
      // Every hundredth line notes its event; the others leave the field empty.
      static std::string event(int i) { return i % 100 == 0 ? "Logged" : ""; }

      static std::string text(int data_lines)
      {
         std::string out = "\xEF\xBB\xBF" + std::string(title) + "\r\n";
         std::string names_line;
         for(std::string const &name: names())
            names_line += (names_line.empty() ? "\"" : ",\"") + name + "\"";
         out += names_line + "\n";
         for(int i = 0; i < data_lines; ++i)
         {
            out += stamp(i) + "," + temperature(i) + "," + humidity(i) + "," + dew_point(i) + "," + event(i);
            // Every seventh line ends in an empty field more.
            if(i % 7 == 0)
               out += ",";
            out += i < data_lines / 2 ? "\n" : "\r\n";
         }
         return out;
      }

   private:
      // Tenths with one decimal.
      static std::string number(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }
   };
}

#endif
