// How fast a large TOA5 file opens and is located, against the goals:
// rows 1-100 readable within 50 ms of the start of type detection; the
// count settled (220) at no less than 0.8 x the speed of `wc -l` on the
// same warm file; run list, jobs and parsed lines within 0.1 % of it.
//
//   bench_toa5_index [--file PATH] [--size BYTES] [--dir DIR]
//
// Without --file it makes (once) a file of each shape in DIR (default
// $TMPDIR or /tmp): values of one width with LF line ends, of varying
// width with CR LF.
#include "bench/FileBench.h"
#include "bench/OneCpu.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/runtime/TObserver.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
   void measure(std::string const &path)
   {
      filebench::warm(path);
      std::uint64_t const size = std::filesystem::file_size(path);
      filebench::IndexRun run;
      unsigned long long lines = 0;
      double const wc = filebench::index_turn_about(path, 2, [] { return new Plotwell::TTOA5File; }, run, lines);
      std::printf("%s: %.0f MB, type %d, %llu lines by wc -l, %u rows (%zu bytes in rows 1-100)\n", path.c_str(),
         static_cast<double>(size) / 1e6, run.type, lines, run.rows, run.cells);
      filebench::print_index_goals(run.first_rows, run.located, wc, run.runs, run.jobs, run.parsed, size);
   }
}

int main(int argc, char **argv)
{
   // ours against wc -l: both on one processor
   std::printf("bench_toa5_index: %s\n", bench::stay_on_one_cpu().c_str());
   return filebench::run(argc, argv, "bench_toa5_index", [](filebench::Arguments const &args) {
      if(!args.file.empty())
         measure(args.file);
      else
         for(bool varying: {false, true})
            measure(filebench::toa5_shape_file(args.dir, varying, args.size));
   });
}
