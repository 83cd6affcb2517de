// Cell reads of one very wide row (10 million columns by default) against
// one copy of its offset list (goal: 46 cell reads take less time than one
// such copy).
//
//   bench_csv_wide_row [--size COLUMNS] [--dir DIR]
#include "bench/FileBench.h"
#include "plotwell/datafiles/TCSVFile.h"

#include "platform/MessageLoop.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

// Builds the CSV file if it is not there, loads it by pumping the message loop, then times one
// copy of row 1's offsets and 46 random reads of cells in that row. Row 1 is read once before
// either clock starts, so the cost of parsing falls on neither side.
int main(int argc, char **argv)
{
   return filebench::run(argc, argv, "bench_csv_wide_row", [](filebench::Arguments const &args) {
      using filebench::Clock;
      // A size of 2 << 30 (2147483648) stands for no size chosen and becomes 10000000; other sizes
      // are taken as the column count.
      std::uint64_t const columns = args.size == (std::uint64_t(2) << 30) ? 10000000 : args.size;
      std::string const path = filebench::made_once(
         args.dir + "/plotwell-bench-csv-wide-" + std::to_string(columns) + ".csv", [&](std::string const &part) {
            std::ofstream out(part, std::ios::binary);
            out << "T,A,B\n0";
            for(std::uint64_t column = 0; column < columns; ++column)
               out << ",1";
            out << "\n1,2,3\n2,3,4\n";
         });
      filebench::warm(path);
      auto *file = new Plotwell::TCSVFile;
      filebench::Loaded loaded;
      file->Subscribe(&loaded);
      file->IndexFile(path);
      platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(10));
      file->GetElement(1, 1);   // parsed and held

      Plotwell::TIndexInfo::TLineCopy copy;
      Clock::time_point start = Clock::now();
      bool const copied = file->IndexInfo()->CopyLine(1, copy);
      double const copy_seconds = filebench::seconds_since(start);

      std::mt19937 random(46);
      // Both ends are inclusive. Column 0 holds the "0" written ahead of the loop, so draws from 1
      // to columns land on the "1" cells.
      std::uniform_int_distribution<std::int32_t> column(1, static_cast<std::int32_t>(columns));
      // Summed and printed so that the reads have a result the compiler must keep.
      std::size_t bytes = 0;
      start = Clock::now();
      for(int read = 0; read < 46; ++read)
         bytes += file->GetElement(1, column(random)).size();
      double const reads_seconds = filebench::seconds_since(start);

      std::printf("a row of %llu columns (%s, %zu offsets)\n", static_cast<unsigned long long>(columns),
         copied ? "parsed" : "NOT parsed", copy.Offsets.size());
      std::printf("  one copy of its offsets   %10.3f ms\n", copy_seconds * 1000);
      std::printf("  46 cell reads             %10.3f ms  (%zu bytes)  (goal: less than one copy) %s\n",
         reads_seconds * 1000, bytes, reads_seconds < copy_seconds ? "met" : "NOT met");
      // The listener is a local, so it is unsubscribed before it goes out of scope.
      file->UnSubscribe(&loaded);
      file->Release();
   });
}
