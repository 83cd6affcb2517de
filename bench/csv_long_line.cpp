// One long delimited line beside the same bytes in ordinary lines, and how
// fast a file is released while that line parses:
//   - the line parser's speed on one line against the same bytes in lines
//     of 16 cells, every parsed line kept as the indexer keeps them (goal:
//     ratio >= 0.8), and the memory it takes beside the 4 bytes of each
//     cell's offset;
//   - each file opened, loaded and read (50 rows x 20 columns) and released,
//     in MB/s (shown, no goal);
//   - release at 10 random moments while the long line parses (goal: each
//     within 100 ms).
//
//   bench_csv_long_line [--size BYTES] [--dir DIR]   (default 200 MB)
#include "bench/FileBench.h"
#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/datafiles/TFileParser.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace
{
   using filebench::Clock;
   using filebench::seconds_since;

   constexpr char header[] = "T,A,B\n";
   constexpr char cell[] = ",1234567";   // 8 bytes
   constexpr int cells_per_line = 16;

   class LineParser: public Plotwell::TCSVIndexer
   {
   public:
      explicit LineParser(std::string const &path):
         TCSVIndexer(std::make_shared<Plotwell::TIndexInfo>(path), platform::WindowHandle::none, Plotwell::TIndexWaits{},
            ',', 1)
      {
      }
      using TCSVIndexer::ParseLine;
   };

   // The same bytes: one line, or a line feed in place of every 16th delimiter.
   std::string make(std::string const &dir, std::uint64_t size, bool one_line)
   {
      std::string const path = dir + "/plotwell-bench-csv-" + (one_line ? "one-line-" : "lines-") + std::to_string(size) + ".csv";
      return filebench::made_once(path, [&](std::string const &part) {
         std::ofstream out(part, std::ios::binary);
         out << header << "0";
         std::string chunk;
         for(int i = 0; i < 4096; ++i)
         {
            chunk += cell;
            if(!one_line && i % cells_per_line == cells_per_line - 1)
               chunk[chunk.size() - sizeof cell + 1] = '\n';
         }
         for(std::uint64_t written = 0; written < size; written += chunk.size())
            out << chunk;
         out << "\n";
      });
   }

   long max_rss_kb()
   {
      rusage usage{};
      ::getrusage(RUSAGE_SELF, &usage);
      return usage.ru_maxrss;
   }

   // Bytes per second of the line parser over every line of the file.
   double parse_speed(std::string const &path, std::size_t &cells, bool keep = true)
   {
      filebench::warm(path);
      LineParser parser(path);
      Plotwell::TFileParser file(path);
      std::uint64_t const size = file.FileSize();
      Plotwell::TFileStream stream(path);
      Plotwell::TLineWalker walker(stream, 10, Plotwell::TLineWalker::DefaultBlock, Plotwell::TLineEnds::Delimited);
      std::vector<std::uint64_t> const starts = walker.LineStarts(1, sizeof header - 1, 1, INT32_MAX, size);
      // Every parsed line is kept, as the indexer keeps them.
      std::vector<std::unique_ptr<Plotwell::TLineIndex>> kept;
      kept.reserve(starts.size());
      Clock::time_point const start = Clock::now();
      cells = 0;
      for(std::size_t i = 0; i < starts.size(); ++i)
         if(auto parsed = parser.ParseLine(file, static_cast<std::int32_t>(i + 1), starts[i]))
         {
            cells += static_cast<std::size_t>(parsed->Count());
            if(keep)
               kept.push_back(std::move(parsed));
         }
      double const seconds = seconds_since(start);
      return static_cast<double>(size - starts.front()) / seconds;
   }

   // Bytes per second from IndexFile to 50 rows x 20 columns read, and released.
   double open_speed(std::string const &path)
   {
      filebench::warm(path);
      Clock::time_point const start = Clock::now();
      auto *file = new Plotwell::TCSVFile;
      filebench::Loaded loaded;
      file->Subscribe(&loaded);
      file->IndexFile(path);
      platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(10));
      std::size_t bytes = 0;
      for(std::uint32_t row = 1; row <= 50; ++row)
         for(std::int32_t column = 1; column <= 20; ++column)
            bytes += file->GetElement(row, column).size();
      file->UnSubscribe(&loaded);
      file->Release();
      return static_cast<double>(std::filesystem::file_size(path)) / seconds_since(start);
   }

   // The longest release, in ms, of 10 made at random moments of the long line's parse.
   double release_ms(std::string const &path, double parse_seconds)
   {
      std::mt19937 random(50);
      std::uniform_real_distribution<double> moment(0, parse_seconds);
      double worst = 0;
      for(int round = 0; round < 10; ++round)
      {
         auto *file = new Plotwell::TCSVFile;
         filebench::Loaded loaded;
         file->Subscribe(&loaded);
         file->IndexFile(path);
         platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(10));
         Plotwell::TLineRequestInfo request;
         request.FFirstLine = 1;
         request.FLastLine = 1;
         file->RequestLines(request);
         std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
         file->UnSubscribe(&loaded);
         Clock::time_point const start = Clock::now();
         file->Release();
         worst = std::max(worst, seconds_since(start) * 1000);
      }
      return worst;
   }
}

int main(int argc, char **argv)
{
   return filebench::run(argc, argv, "bench_csv_long_line", [](filebench::Arguments const &args) {
      std::uint64_t const size = args.size == (std::uint64_t(2) << 30) ? 200000000 : args.size;
      std::string const long_path = make(args.dir, size, true);
      std::string const lines_path = make(args.dir, size, false);
      std::size_t lines_cells = 0, long_cells = 0, dropped_cells = 0;
      long const rss_before = max_rss_kb();
      double const long_speed = parse_speed(long_path, long_cells);
      long const rss_grew = max_rss_kb() - rss_before;
      double const lines_speed = parse_speed(lines_path, lines_cells);
      double const dropped_speed = parse_speed(lines_path, dropped_cells, false);
      double const ratio = long_speed / lines_speed;
      std::printf("%.0f MB of cells of 8 bytes\n", static_cast<double>(size) / 1e6);
      std::printf("  parse, lines of 16 cells   %8.1f MB/s  (%zu cells)\n", lines_speed / 1e6, lines_cells);
      std::printf("  parse, one line            %8.1f MB/s  (%zu cells)\n", long_speed / 1e6, long_cells);
      std::printf("  parse, lines, each dropped %8.1f MB/s  (shown, no goal)\n", dropped_speed / 1e6);
      std::printf("  ratio one line / lines     %8.2f       (goal >= 0.8) %s\n", ratio, ratio >= 0.8 ? "met" : "NOT met");
      std::printf("  peak memory grew by        %8.1f MB    (offsets of the cells: %.1f MB)\n", rss_grew / 1e3,
         static_cast<double>(long_cells) * 4 / 1e6);
      std::printf("  open, load, read, release: lines %.1f MB/s, one line %.1f MB/s\n", open_speed(lines_path) / 1e6,
         open_speed(long_path) / 1e6);
      double const worst = release_ms(long_path, static_cast<double>(size) / long_speed);
      std::printf("  release while the line parses, worst of 10  %6.1f ms  (goal <= 100 ms) %s\n", worst,
         worst <= 100 ? "met" : "NOT met");
   });
}
