#ifndef TESTSUPPORT_PLOTWELL_WINDFILE_H
#define TESTSUPPORT_PLOTWELL_WINDFILE_H

#include "plotwell/datafiles/TWindVectorInfo.h"
#include "plotwell/runtime/AsciiText.h"

#include "testsupport/plotwell/MemoryViewFile.h"

#include <string>

namespace testsupport::plotwell
{
   // A file of two wind-vector outputs: speed in column 2 (row mod 12, in
   // the given units) with its direction in column 4 (row times 30 degrees),
   // and speed 3 in column 5 with direction 100 in column 7. Lines rows,
   // time stamps a minute apart, records from 0.
   inline void MakeWindFile(MemoryViewFile &file, std::string const &units = "m/s", std::uint32_t lines = 50)
   {
      file.SetFields({"TIMESTAMP", "RECORD", "WS_ms_S_WVT", "WS_ms_U_WVT", "WindDir_D1_WVT", "Gust_S_WVT", "Gust_U_WVT",
                        "GustDir_D1_WVT"},
         {"TS", "RN", units, units, "Deg", "mph", "mph", "Deg"});
      for(std::uint32_t start: {2u, 5u})
      {
         auto *info = new Plotwell::TWindVectorInfo;
         info->SetStartColumn(start);
         info->SetStopColumn(start + 2);
         file.GetProcessFieldList().Add(info);
      }
      file.SetLines(lines);
      file.time_step = 1.0 / 1440;
      file.first_time = 10000;
      file.cell = [](std::uint32_t row, std::int32_t column) -> std::string {
         switch(column)
         {
         case 2:
            return Plotwell::IntToStr(static_cast<std::int32_t>(row % 12));
         case 4:
            return Plotwell::IntToStr(static_cast<std::int32_t>(row * 30 % 360));
         case 5:
            return "3";
         case 7:
            return "100";
         default:
            return Plotwell::IntToStr(static_cast<std::int32_t>(row));
         }
      };
   }
}

#endif
