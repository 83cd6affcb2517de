// How fast a large file opens in the text view and is indexed, against the
// goals: the first 100 lines readable within 50 ms of the start of the open;
// the index finished at no less than 0.8 x the speed of `wc -l` on the same
// warm file.
//
//   bench_text_view_index [--file PATH] [--size BYTES] [--dir DIR]
//
// Without --file it makes (once) a TOA5 file of each shape in DIR (default
// $TMPDIR or /tmp), the same as bench_toa5_index's, of --size bytes
// (default 2 GiB; less for a quick run): lines of one width with LF line
// ends, of varying width with CR LF.
#include "bench/FileBench.h"
#include "bench/OneCpu.h"
#include "plotwell/app/TTextViewModel.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
   void measure(std::string const &path)
   {
      filebench::warm(path);
      std::uint64_t const size = std::filesystem::file_size(path);
      double first_lines = 1e9, indexed = 1e9;
      std::uint32_t total = 0;
      std::size_t run_bytes = 0, shown_bytes = 0;
      unsigned long long lines = 0;
      double const wc = filebench::wc_turn_about(path, lines, [&] {
         filebench::Clock::time_point const start = filebench::Clock::now();
         Plotwell::TTextViewModel model;
         model.LoadFile(path);
         shown_bytes = 0;
         for(std::uint32_t n = 1; n <= 100; ++n)
            shown_bytes += model.GetLine(n).size();
         first_lines = std::min(first_lines, filebench::seconds_since(start));
         platform::pump_until([&] { return !model.Indexing(); }, std::chrono::minutes(20));
         indexed = std::min(indexed, filebench::seconds_since(start));
         total = model.GetTotalLines();
         run_bytes = model.IndexInfo()->RunBytes();
      });
      std::printf("%s: %.0f MB, %llu lines by wc -l, %u lines indexed (%zu bytes in lines 1-100)\n", path.c_str(),
         static_cast<double>(size) / 1e6, lines, total > 0 ? total - 1 : 0, shown_bytes);
      std::printf("  lines 1-100 after       %8.1f ms   (goal <= 50 ms)\n", first_lines * 1000);
      std::printf("  indexed, best of 3      %8.3f s\n", indexed);
      std::printf("  wc -l, best of 3        %8.3f s\n", wc);
      std::printf("  speed against wc -l     %8.2f     (goal >= 0.8)\n", indexed > 0 ? wc / indexed : 0);
      std::printf("  run list                %8zu bytes\n", run_bytes);
   }
}

int main(int argc, char **argv)
{
   // ours against wc -l: both on one processor
   std::printf("bench_text_view_index: %s\n", bench::stay_on_one_cpu().c_str());
   return filebench::run(argc, argv, "bench_text_view_index", [](filebench::Arguments const &args) {
      if(!args.file.empty())
         measure(args.file);
      else
         for(bool varying: {false, true})
            measure(filebench::toa5_shape_file(args.dir, varying, args.size));
   });
}
