// How fast the binary reader walks the frames of a large TOB3 file, against
// the goal: the walk (IndexFile to 220) at no less than 0.8 x the speed of a
// sequential read of the same warm file (`dd bs=1M`), each side's best of
// three runs turn about; also when the first rows are readable and the size
// of the frame index.
//
//   bench_tob3_walk [--file PATH] [--size BYTES] [--dir DIR]
//
// Without --file it makes (once) a file of 1 KiB frames and one of 64 KiB
// frames in DIR (default $TMPDIR or /tmp).
#include "bench/FileBench.h"
#include "bench/OneCpu.h"
#include "plotwell/datafiles/TDFTFile.h"
#include "plotwell/runtime/TObserver.h"
#include "tools/datagen/TobWriter.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{
   using filebench::Clock;
   using filebench::Loaded;
   using filebench::seconds_since;
   using filebench::warm;

   void measure(std::string const &path)
   {
      warm(path);
      double const size = static_cast<double>(std::filesystem::file_size(path));
      double first_rows = 1e9;
      double walked = 1e9;
      std::size_t cells = 0, index_bytes = 0;
      std::uint32_t first_count = 0, records = 0, frame_size = 0;
      // `dd if=FILE of=/dev/null bs=1M` turn about with the walk
      double const dd = filebench::turn_about({"dd", "if=" + path, "of=/dev/null", "bs=1M"}, nullptr, [&] {
         Loaded loaded;
         Clock::time_point const start = Clock::now();
         auto *file = new Plotwell::TDFTFile;
         file->Subscribe(&loaded);
         file->IndexFile(path);
         cells = 0;
         for(std::uint32_t row = 1; row <= 100 && row <= file->GetTotalLines(); ++row)
            cells += file->GetElement(row, 2).size();
         first_rows = std::min(first_rows, seconds_since(start));
         first_count = file->GetTotalLines();
         platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(20));
         walked = std::min(walked, seconds_since(start));
         records = file->GetTotalLines();
         frame_size = file->FrameSize();
         index_bytes = file->FrameIndexBytes();
         file->UnSubscribe(&loaded);
         file->Release();
      });

      std::printf("%s: %.0f MB, frames of %u bytes, %u records (%u when IndexFile returned)\n", path.c_str(),
         size / 1e6, frame_size, records, first_count);
      std::printf("  first rows after        %8.1f ms   (%zu bytes in rows 1-100)\n", first_rows * 1000, cells);
      std::printf("  walk (to 220), best of 3 %7.3f s    %8.0f MB/s\n", walked, size / 1e6 / walked);
      std::printf("  dd bs=1M, best of 3     %8.3f s    %8.0f MB/s\n", dd, size / 1e6 / dd);
      std::printf("  walk against dd         %8.2f      (goal >= 0.8)\n", walked > 0 ? dd / walked : 0);
      std::printf("  frame index             %8zu bytes\n", index_bytes);
   }

   std::string shape_file(std::string const &dir, std::uint32_t frame_bytes, std::uint64_t size)
   {
      std::string const path = dir + "/plotwell-bench-tob3-" + std::to_string(frame_bytes) + "-" + std::to_string(size) + ".dat";
      return filebench::made_once(path, [&](std::string const &part) {
         Datagen::TobOptions options;
         options.format = 3;
         options.types = {"IEEE4", "FP2", "ULONG"};   // 10 bytes a record
         std::uint32_t const payload = frame_bytes - 16;
         options.records_per_frame = payload / 10;
         options.spare_bytes = payload % 10;
         options.frames = size / frame_bytes;
         options.interval_seconds = 1;
         Datagen::write_tob(part, options);
      });
   }
}

int main(int argc, char **argv)
{
   // ours against dd: both on one processor
   std::printf("bench_tob3_walk: %s\n", bench::stay_on_one_cpu().c_str());
   return filebench::run(argc, argv, "bench_tob3_walk", [](filebench::Arguments const &args) {
      if(!args.file.empty())
         measure(args.file);
      else
         for(std::uint32_t frame_bytes: {1024u, 65536u})
            measure(shape_file(args.dir, frame_bytes, args.size));
   });
}
