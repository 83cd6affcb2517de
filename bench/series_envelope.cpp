// How fast a line graph of one column over a whole file is loaded as its
// envelope (the first, lowest, highest and last value of each pixel
// column's records, in one pass over the column through the reader's
// index), against a plain loop that reads the same column from the file
// (the floor), for each reader with a pass of its own. Goal: ours no more
// than 3 x the floor (the peer that plots a column takes some fifteen plain
// loops; a fifth of it is three), the envelope and the index within 200 MB,
// no more than four points a pixel column.
//
//   bench_series_envelope [--format toa5|csv|toaci1|tob1|tob2|tob3|all] [--file PATH]
//                         [--scale N] [--dir DIR] [--columns N]
//
// Without --file it makes (once) a file of some N x 3 million records in
// DIR (default $TMPDIR or /tmp); --scale 8 gives some 24 million.
#include "bench/FileBench.h"
#include "bench/OneCpu.h"
#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/datafiles/TDFTFile.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOACI1File.h"
#include "plotwell/graphs/TSeriesEnvelope.h"
#include "tools/datagen/TextWriters.h"
#include "tools/datagen/TobWriter.h"

#include "platform/MessageLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace
{
   struct Format
   {
      std::string name;
      std::int32_t column = 2;   // the first value after the stamp (and the record number)
      // text: the field of the column and the header lines; binary: the geometry
      int field = 2, header_lines = 4;
      bool binary = false;
      std::uint64_t data_position = 0, frame_size = 0, record_size = 0, records_per_frame = 1, frame_header = 0,
                    value_offset = 0;
   };

   // Calls take(block) for each block of the file, in order.
   void each_block(std::string const &path, std::function<void(char const *, std::size_t)> const &take)
   {
      int const fd = ::open(path.c_str(), O_RDONLY);
      if(fd < 0)
         throw std::runtime_error("cannot open " + path);
      std::vector<char> block(1 << 20);
      for(ssize_t got = 0; (got = ::read(fd, block.data(), block.size())) > 0;)
         take(block.data(), static_cast<std::size_t>(got));
      ::close(fd);
   }

   // The floor for a text file: each data line's field taken as a number.
   double text_loop(std::string const &path, Format const &format, std::uint64_t &records)
   {
      std::string carry;
      double sum = 0;
      int header = format.header_lines;
      records = 0;
      auto line = [&](char const *begin, char const *end) {
         if(header > 0)
         {
            --header;
            return;
         }
         char const *at = begin;
         for(int passed = 0; passed < format.field && at < end; ++at)
            if(*at == ',')
               ++passed;
         double value = 0;
         std::from_chars(at, end, value);
         sum += value;
         ++records;
      };
      each_block(path, [&](char const *from, std::size_t size) {
         char const *const end = from + size;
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
      });
      return sum;
   }

   // The floor for a binary file: the value of each record of each frame,
   // its bytes taken as they lie.
   double binary_loop(std::string const &path, Format const &format, std::uint64_t &records)
   {
      double sum = 0;
      records = 0;
      std::uint64_t at = 0;
      std::string frame;
      auto take_frame = [&](char const *bytes) {
         for(std::uint64_t r = 0; r < format.records_per_frame; ++r)
         {
            float value = 0;
            std::memcpy(&value, bytes + format.frame_header + r * format.record_size + format.value_offset, 4);
            sum += value;
            ++records;
         }
      };
      each_block(path, [&](char const *from, std::size_t size) {
         for(std::size_t i = 0; i < size;)
         {
            if(at < format.data_position)
            {
               std::size_t const skip = static_cast<std::size_t>(std::min<std::uint64_t>(format.data_position - at, size - i));
               i += skip;
               at += skip;
               continue;
            }
            std::size_t const want = static_cast<std::size_t>(format.frame_size - frame.size());
            if(frame.empty() && size - i >= format.frame_size)
            {
               take_frame(from + i);
               i += format.frame_size;
               at += format.frame_size;
               continue;
            }
            std::size_t const part = std::min(want, size - i);
            frame.append(from + i, part);
            i += part;
            at += part;
            if(frame.size() == format.frame_size)
            {
               take_frame(frame.data());
               frame.clear();
            }
         }
      });
      return sum;
   }

   // The file of the format, made once (unless path names one), with what
   // the floor needs of it.
   Format make_file(std::string const &name, std::string const &dir, std::uint64_t scale, std::string &path)
   {
      bool const given = !path.empty();
      auto made = [&](std::string const &at, std::function<void(std::string const &)> const &write) {
         return given ? path : filebench::made_once(at, write);
      };
      std::uint64_t const records = scale * 3000000;
      std::string const stem = dir + "/plotwell-bench-envelope-" + std::to_string(records) + ".";
      Format format;
      format.name = name;
      if(name == "toa5")
         path = given ? path : filebench::toa5_shape_file(dir, false, scale * (std::uint64_t(256) << 20));
      else if(name == "csv")
      {
         format.column = 1;
         format.field = 1;
         format.header_lines = 1;
         path = made(stem + "csv", [&](std::string const &part) {
            Datagen::CsvOptions options;
            options.lines = records;
            Datagen::write_csv(part, options);
         });
      }
      else if(name == "toaci1")
      {
         format.header_lines = 2;
         path = made(stem + "toaci1.dat", [&](std::string const &part) {
            Datagen::Toaci1Options options;
            options.lines = records;
            Datagen::write_toaci1(part, options);
         });
      }
      else if(name == "tob1" || name == "tob2" || name == "tob3")
      {
         Datagen::TobOptions options;
         options.format = name == "tob1" ? 1 : name == "tob2" ? 2 : 3;
         if(name == "tob2")
            format.column = 1;   // no record number
         options.records_per_frame = name == "tob1" ? 1 : 100;
         options.frames = records / options.records_per_frame;
         if(given)
            throw std::runtime_error("--file takes a text file");
         path = filebench::made_once(stem + name + ".dat", [&](std::string const &part) { Datagen::write_tob(part, options); });
         format.binary = true;
         format.data_position = Datagen::tob_header(options).size();
         format.frame_size = name == "tob1" ? Datagen::tob_record_size(options) : Datagen::tob_frame_size(options);
         format.record_size = Datagen::tob_record_size(options);
         format.records_per_frame = options.records_per_frame;
         format.frame_header = name == "tob1" ? 0 : name == "tob2" ? 8 : 12;
         format.value_offset = name == "tob1" ? 12 : 0;   // TOB1's seconds, nanoseconds and record first
      }
      else
         throw std::runtime_error("no format " + name);
      return format;
   }

   std::unique_ptr<Plotwell::iViewFile, void (*)(Plotwell::iViewFile *)> open_reader(Format const &format)
   {
      auto release = [](Plotwell::iViewFile *file) { file->Release(); };
      if(format.name == "csv")
         return {new Plotwell::TCSVFile, release};
      if(format.name == "toaci1")
         return {new Plotwell::TTOACI1File, release};
      if(format.binary)
         return {new Plotwell::TDFTFile(format.name == "tob1" ? Plotwell::ftTOB1 : format.name == "tob2" ? Plotwell::ftTOB2 : Plotwell::ftTOB3),
            release};
      return {new Plotwell::TTOA5File, release};
   }

   // What the reader holds for its index.
   std::size_t index_bytes(Plotwell::iViewFile &file)
   {
      if(auto *const text = dynamic_cast<Plotwell::TIndexedTextFile *>(&file))
      {
         std::shared_ptr<Plotwell::TIndexInfo> const info = text->IndexInfo();
         return info->RunBytes() + info->LineIndexBytes() + (text->Indexer() != nullptr ? text->Indexer()->JobBytes() : 0);
      }
      if(auto *const binary = dynamic_cast<Plotwell::TDFTFile *>(&file))
         return binary->FrameIndexBytes();
      return 0;
   }

   bool measure(Format const &format, std::string const &path, std::uint32_t columns)
   {
      filebench::warm(path);
      auto file = open_reader(format);
      filebench::Loaded loaded;
      file->Subscribe(&loaded);
      file->IndexFile(path);
      platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(20));
      std::uint32_t const rows = file->GetTotalLines();

      std::size_t points = 0, envelope_bytes = 0;
      double ours = 1e9, floor = 1e9, ours_sum = 0, floor_sum = 0;
      std::uint64_t floor_records = 0;
      for(int round = 0; round < 3; ++round)
      {
         filebench::Clock::time_point start = filebench::Clock::now();
         floor_sum = format.binary ? binary_loop(path, format, floor_records) : text_loop(path, format, floor_records);
         floor = std::min(floor, filebench::seconds_since(start));

         start = filebench::Clock::now();
         Plotwell::TSeriesEnvelope envelope(1, rows, columns);
         ours_sum = 0;
         // in runs, as the line graph takes them
         file->ReadColumnRuns(1, rows, format.column, [&](std::uint32_t row, double const *values, std::size_t count) {
            envelope.AddRun(row, values, count);
            for(std::size_t i = 0; i < count; ++i)
               ours_sum += values[i];
            return true;
         });
         points = envelope.Points().size();
         ours = std::min(ours, filebench::seconds_since(start));
         envelope_bytes = envelope.MemoryBytes() + points * sizeof(Plotwell::TSeriesEnvelope::TPoint);
      }
      std::size_t const held = index_bytes(*file);
      double const ratio = floor > 0 ? ours / floor : 0;
      bool const fast = ratio <= 3, small = envelope_bytes + held <= 200u * 1000 * 1000, few = points <= 4u * columns;
      std::printf("%s (%s): %u records (the floor read %llu), sums %.6g and %.6g, %u pixel columns\n", path.c_str(),
         format.name.c_str(), rows, static_cast<unsigned long long>(floor_records), ours_sum, floor_sum, columns);
      std::printf("  envelope load, best of 3   %8.3f s\n", ours);
      std::printf("  plain loop (floor), best   %8.3f s\n", floor);
      std::printf("  ratio ours / floor         %8.2f     (goal <= 3): %s\n", ratio, fast ? "goal met" : "MISSED");
      std::printf("  envelope bytes %zu, index bytes %zu (goal <= 200 MB): %s\n", envelope_bytes, held,
         small ? "goal met" : "MISSED");
      std::printf("  points %zu (goal <= %u): %s\n", points, 4 * columns, few ? "goal met" : "MISSED");
      file->UnSubscribe(&loaded);
      return fast && small && few;
   }
}

int main(int argc, char **argv)
{
   // ours against the floor: both on one processor
   std::printf("bench_series_envelope: %s\n", bench::stay_on_one_cpu().c_str());
   std::string file, dir, format = "toa5";
   char const *tmp = std::getenv("TMPDIR");
   dir = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
   std::uint64_t scale = 1;
   std::uint32_t columns = 1920;
   for(int i = 1; i < argc; ++i)
   {
      std::string const arg = argv[i];
      if(arg == "--file" && i + 1 < argc)
         file = argv[++i];
      else if(arg == "--format" && i + 1 < argc)
         format = argv[++i];
      else if(arg == "--dir" && i + 1 < argc)
         dir = argv[++i];
      else if(arg == "--scale" && i + 1 < argc)
         scale = std::max<std::uint64_t>(1, std::strtoull(argv[++i], nullptr, 10));
      else if(arg == "--columns" && i + 1 < argc)
         columns = static_cast<std::uint32_t>(std::max<std::uint64_t>(2, std::strtoull(argv[++i], nullptr, 10)));
      else
      {
         std::cerr << "usage: bench_series_envelope [--format toa5|csv|toaci1|tob1|tob2|tob3|all] [--file PATH] [--scale N]"
                      " [--dir DIR] [--columns N]\n";
         return 2;
      }
   }
   try
   {
      std::vector<std::string> const formats
         = format == "all" ? std::vector<std::string>{"toa5", "csv", "toaci1", "tob1", "tob2", "tob3"} : std::vector<std::string>{format};
      bool met = true;
      for(std::string const &name: formats)
      {
         std::string path = file;
         Format const shape = make_file(name, dir, scale, path);
         met = measure(shape, path, columns) && met;
      }
      std::printf("%s\n", met ? "goal met" : "MISSED");
   }
   catch(std::exception const &e)
   {
      std::cerr << "bench_series_envelope: " << e.what() << "\n";
      return 1;
   }
   return 0;
}
