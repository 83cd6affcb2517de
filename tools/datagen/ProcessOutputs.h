#ifndef TOOLS_DATAGEN_PROCESSOUTPUTS_H
#define TOOLS_DATAGEN_PROCESSOUTPUTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace Datagen
{
   // A column of a logger table that holds the outputs of the logger's own
   // processing: its name, units and the processing text the header gives.
   struct OutputColumn
   {
      std::string name, units, processing;
   };

   // The value columns of a table of ten-minute outputs, after TIMESTAMP
   // and RECORD: a wind vector (speed, mean speed, direction) from the
   // south-west, a histogram of wind speed with its peak near the mean
   // speed, a 4-D histogram of direction, a rainflow matrix of strain, the
   // spectrum of an acceleration with its peak at 12.5 Hz, and level
   // crossing counts.
   std::vector<OutputColumn> const &output_columns();

   // Where each output starts among the value columns (0-based).
   struct OutputLayout
   {
      std::size_t wind = 0, histogram = 0, histogram_4d = 0, rainflow = 0, fft = 0, level_crossing = 0, end = 0;
   };
   OutputLayout const &output_layout();

   // The value of a column (0-based among the value columns) in a record
   // (0-based); the same for any writer.
   double output_value(std::size_t column, std::uint64_t record);
   // As a text file writes it: counts whole, the rest to three decimals.
   std::string output_text(std::size_t column, std::uint64_t record);
}

#endif
