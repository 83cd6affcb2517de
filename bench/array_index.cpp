// How fast a large comma-delimited or final-storage array file opens and is
// located, against
// the goals: rows 1-100 readable within 50 ms of the start of type
// detection; the count settled (220) at no less than 0.8 x the speed of
// `wc -l` on the same warm file; run list, jobs and parsed lines within
// 0.1 % of it.
//
//   bench_array_index [--file PATH] [--size BYTES] [--dir DIR]
//
// Without --file it makes (once) a file of three interleaved ids in DIR
// (default $TMPDIR or /tmp), of 1 GiB unless --size says otherwise, and
// shows one of them and then all of them; then the same for a final-storage
// file. With --file it shows all arrays of the comma-delimited file.
//
// Ours runs on the four lowest processors the benchmark may use (the
// locator scans pieces of the file on helper threads too), `wc -l` on the
// lowest. Under `taskset -c N` both are on one processor and ours scans
// alone.
#include "bench/FileBench.h"
#include "bench/OneCpu.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TCDFFile.h"
#include "plotwell/datafiles/TFSFFile.h"
#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/TextArrayWriters.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
   constexpr int ours_cpus = 4;

   template <class File>
   void measure(std::string const &path, std::uint32_t id)
   {
      filebench::warm(path);
      std::uint64_t const size = std::filesystem::file_size(path);
      filebench::IndexRun run;
      unsigned long long lines = 0;
      double const wc = filebench::index_turn_about(path, 1, [id] {
         auto *file = new File;
         file->SetArrayID(id);
         file->SetAllArrays(id == Plotwell::TArrayFile::AllArraysID);
         return file;
      }, run, lines, ours_cpus);
      std::printf("%s, array %u: %.0f MB, type %d, %llu lines by wc -l, %u rows (%zu bytes in rows 1-100)\n",
         path.c_str(), id, static_cast<double>(size) / 1e6, run.type, lines, run.rows, run.cells);
      filebench::print_index_goals(run.first_rows, run.located, wc, run.runs, run.jobs, run.parsed, size);
   }

   // A file of three interleaved ids in the format of Options, made once.
   template <class Options>
   std::string interleaved_file(std::string const &dir, std::string const &kind, std::uint64_t size,
      std::uint64_t (*write)(std::string const &, Options const &))
   {
      std::string const path = dir + "/plotwell-bench-" + kind + "-interleaved-" + std::to_string(size) + "."
         + (kind == "fsf" ? "fsf" : "dat");
      return filebench::made_once(path, [&](std::string const &part) {
         Options options;
         options.records = 0;
         options.bytes = size;
         write(part, options);
      });
   }
}

int main(int argc, char **argv)
{
   // Its goal is for 1 GiB; --size still changes it.
   bool sized = false;
   for(int i = 1; i < argc; ++i)
      sized = sized || std::string(argv[i]) == "--size";
   std::string const ours = bench::stay_on_cpus(ours_cpus);
   std::printf("bench_array_index: ours on %s, wc -l on %s\n", ours.c_str(), bench::stay_on_cpus(1).c_str());
   return filebench::run(argc, argv, "bench_array_index", [sized](filebench::Arguments const &args) {
      if(!args.file.empty())
         measure<Plotwell::TCDFFile>(args.file, Plotwell::TArrayFile::AllArraysID);
      else
      {
         std::uint64_t const size = sized ? args.size : std::uint64_t(1) << 30;
         std::string const path = interleaved_file<Datagen::CdfOptions>(args.dir, "cdf", size, Datagen::write_cdf);
         measure<Plotwell::TCDFFile>(path, 102);
         measure<Plotwell::TCDFFile>(path, Plotwell::TArrayFile::AllArraysID);
         std::string const storage = interleaved_file<Datagen::FsfOptions>(args.dir, "fsf", size, Datagen::write_fsf);
         measure<Plotwell::TFSFFile>(storage, 102);
         measure<Plotwell::TFSFFile>(storage, Plotwell::TArrayFile::AllArraysID);
      }
   });
}
