// How fast a line graph of one column over a whole TOA5 file is loaded as
// its envelope (the first, lowest, highest and last value of each pixel
// column's records, in one pass over the column through the reader's
// index), against a plain loop that reads the same column from the file
// (the floor). Goal: ours no more than 5 x the floor. Also the bytes the
// envelope and the index hold.
//
//   bench_series_envelope [--file PATH] [--scale N] [--dir DIR] [--columns N]
//
// Without --file it makes (once) a file of N x 256 MB in DIR (default
// $TMPDIR or /tmp); --scale 8 gives some 24 million records.
#include "bench/FileBench.h"
#include "bench/OneCpu.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/graphs/TSeriesEnvelope.h"

#include "platform/MessageLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace
{
   constexpr std::int32_t Column = 2;   // the first value after TIMESTAMP and RECORD

   // The floor: the file read a block at a time, field Column of each data
   // line taken as a number; their sum, so that nothing is left out.
   double plain_loop(std::string const &path, std::uint64_t &records)
   {
      int const fd = ::open(path.c_str(), O_RDONLY);
      if(fd < 0)
         throw std::runtime_error("cannot open " + path);
      std::vector<char> block(1 << 20);
      std::string carry;
      double sum = 0;
      int header = 4;
      records = 0;
      auto line = [&](char const *begin, char const *end) {
         if(header > 0)
         {
            --header;
            return;
         }
         char const *at = begin;
         for(int passed = 0; passed < Column && at < end; ++at)
            if(*at == ',')
               ++passed;
         double value = 0;
         std::from_chars(at, end, value);
         sum += value;
         ++records;
      };
      for(ssize_t got = 0; (got = ::read(fd, block.data(), block.size())) > 0;)
      {
         char const *from = block.data();
         char const *const end = from + got;
         while(char const *const stop = static_cast<char const *>(std::memchr(from, '\n', end - from)))
         {
            if(!carry.empty())
            {
               carry.append(from, stop);
               line(carry.data(), carry.data() + carry.size());
               carry.clear();
            }
            else
               line(from, stop);
            from = stop + 1;
         }
         carry.append(from, end);
      }
      ::close(fd);
      return sum;
   }

   void measure(std::string const &path, std::uint32_t columns)
   {
      filebench::warm(path);
      Plotwell::TTOA5File *const file = new Plotwell::TTOA5File;
      filebench::Loaded loaded;
      file->Subscribe(&loaded);
      file->IndexFile(path);
      platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(20));
      std::uint32_t const rows = file->GetTotalLines();

      std::size_t points = 0, envelope_bytes = 0;
      double ours = 1e9, floor = 1e9;
      std::uint64_t floor_records = 0;
      double floor_sum = 0;
      for(int round = 0; round < 3; ++round)
      {
         filebench::Clock::time_point start = filebench::Clock::now();
         floor_sum = plain_loop(path, floor_records);
         floor = std::min(floor, filebench::seconds_since(start));

         start = filebench::Clock::now();
         Plotwell::TSeriesEnvelope envelope(1, rows, columns);
         file->ReadColumn(1, rows, Column, [&](std::uint32_t row, double value) {
            envelope.Add(row, value);
            return true;
         });
         points = envelope.Points().size();
         ours = std::min(ours, filebench::seconds_since(start));
         envelope_bytes = envelope.MemoryBytes() + points * sizeof(Plotwell::TSeriesEnvelope::TPoint);
      }
      std::shared_ptr<Plotwell::TIndexInfo> const info = file->IndexInfo();
      std::size_t const index_bytes = info->RunBytes() + info->LineIndexBytes()
         + (file->Indexer() != nullptr ? file->Indexer()->JobBytes() : 0);
      double const ratio = floor > 0 ? ours / floor : 0;
      std::printf("%s: %u records (the floor read %llu, sum %.6g), %u pixel columns\n", path.c_str(), rows,
         static_cast<unsigned long long>(floor_records), floor_sum, columns);
      std::printf("  envelope load, best of 3   %8.3f s   (%zu points, at most %u)\n", ours, points, 4 * columns);
      std::printf("  plain loop (floor), best   %8.3f s\n", floor);
      std::printf("  ratio ours / floor         %8.2f     (goal <= 5): %s\n", ratio, ratio <= 5 ? "goal met" : "MISSED");
      std::printf("  envelope bytes %zu, index bytes %zu (goal <= 200 MB): %s\n", envelope_bytes, index_bytes,
         envelope_bytes + index_bytes <= 200u * 1000 * 1000 ? "goal met" : "MISSED");
      file->UnSubscribe(&loaded);
      file->Release();
   }
}

int main(int argc, char **argv)
{
   // ours against the floor: both on one processor
   std::printf("bench_series_envelope: %s\n", bench::stay_on_one_cpu().c_str());
   std::string file, dir;
   char const *tmp = std::getenv("TMPDIR");
   dir = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
   std::uint64_t scale = 1;
   std::uint32_t columns = 1920;
   for(int i = 1; i < argc; ++i)
   {
      std::string const arg = argv[i];
      if(arg == "--file" && i + 1 < argc)
         file = argv[++i];
      else if(arg == "--dir" && i + 1 < argc)
         dir = argv[++i];
      else if(arg == "--scale" && i + 1 < argc)
         scale = std::max<std::uint64_t>(1, std::strtoull(argv[++i], nullptr, 10));
      else if(arg == "--columns" && i + 1 < argc)
         columns = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, std::strtoull(argv[++i], nullptr, 10)));
      else
      {
         std::cerr << "usage: bench_series_envelope [--file PATH] [--scale N] [--dir DIR] [--columns N]\n";
         return 2;
      }
   }
   try
   {
      measure(!file.empty() ? file : filebench::toa5_shape_file(dir, false, scale * (std::uint64_t(256) << 20)), columns);
   }
   catch(std::exception const &e)
   {
      std::cerr << "bench_series_envelope: " << e.what() << "\n";
      return 1;
   }
   return 0;
}
