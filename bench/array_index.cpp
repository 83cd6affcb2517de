// How fast a large comma-delimited array file opens and is located, against
// the goals: rows 1-100 readable within 50 ms of the start of type
// detection; the count settled (220) at no less than 0.8 x the speed of
// `wc -l` on the same warm file; run list, jobs and parsed lines within
// 0.1 % of it.
//
//   bench_array_index [--file PATH] [--size BYTES] [--dir DIR]
//
// Without --file it makes (once) a file of three interleaved ids in DIR
// (default $TMPDIR or /tmp), of 1 GiB unless --size says otherwise, and
// shows one of them and then all of them. With --file it shows all arrays.
#include "bench/FileBench.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TCDFFile.h"
#include "tools/datagen/TextArrayWriters.h"

#include "platform/MessageLoop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
   using filebench::Clock;
   using filebench::Loaded;
   using filebench::seconds_since;

   void measure(std::string const &path, std::uint32_t id)
   {
      filebench::warm(path);
      std::uint64_t const size = std::filesystem::file_size(path);
      unsigned long long lines = 0;
      double const wc = filebench::wc_seconds(path, lines);

      Loaded loaded;
      Clock::time_point const start = Clock::now();
      Plotwell::TViewFileType const type = Plotwell::GetFileType(path);
      auto *file = new Plotwell::TCDFFile;
      file->SetArrayID(id);
      file->SetAllArrays(id == Plotwell::TArrayFile::AllArraysID);
      file->Subscribe(&loaded);
      file->IndexFile(path);
      std::size_t cells = 0;
      for(std::uint32_t row = 1; row <= 100; ++row)
         cells += file->GetElement(row, 1).size();
      double const first_rows = seconds_since(start);
      platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(20));
      double const located = seconds_since(start);

      std::shared_ptr<Plotwell::TIndexInfo> const info = file->IndexInfo();
      std::size_t const jobs = file->Indexer() != nullptr ? file->Indexer()->JobBytes() : 0;
      std::printf("%s, array %u: %.0f MB, type %d, %llu lines by wc -l, %u rows (%zu bytes in rows 1-100)\n",
         path.c_str(), id, static_cast<double>(size) / 1e6, static_cast<int>(type), lines, file->GetTotalLines(), cells);
      filebench::print_index_goals(first_rows, located, wc, info->RunBytes(), jobs, info->LineIndexBytes(), size);
      file->UnSubscribe(&loaded);
      file->Release();
   }

   std::string interleaved_file(std::string const &dir, std::uint64_t size)
   {
      std::string const path = dir + "/plotwell-bench-cdf-interleaved-" + std::to_string(size) + ".dat";
      return filebench::made_once(path, [&](std::string const &part) {
         Datagen::CdfOptions options;
         options.records = 0;
         options.bytes = size;
         Datagen::write_cdf(part, options);
      });
   }
}

int main(int argc, char **argv)
{
   // Its goal is for 1 GiB; --size still changes it.
   bool sized = false;
   for(int i = 1; i < argc; ++i)
      sized = sized || std::string(argv[i]) == "--size";
   return filebench::run(argc, argv, "bench_array_index", [sized](filebench::Arguments const &args) {
      if(!args.file.empty())
         measure(args.file, Plotwell::TArrayFile::AllArraysID);
      else
      {
         std::string const path = interleaved_file(args.dir, sized ? args.size : std::uint64_t(1) << 30);
         measure(path, 102);
         measure(path, Plotwell::TArrayFile::AllArraysID);
      }
   });
}
