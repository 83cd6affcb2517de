// How long building the device-description library takes beside the XML
// parse of the same files. Goal: the library costs at most twice the parse
// alone (building the descriptions costs at most the parse again).
//
//   bench_device_library [--dir DIR] [--rounds N]
//
// Makes (once) in DIR (default $TMPDIR or /tmp) a library of 100 files of 2
// catalogues x 500 settings x 3 components, reads it once to warm the page
// cache, then times each side N times (default 5) and compares the medians.
#include "settings/model/LibraryManager.h"
#include "tools/ddgen/Generator.h"

#include "core/FileSystemObject.h"
#include "core/ifstream.h"
#include "core/xml/Element.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <list>
#include <string>
#include <vector>

namespace
{
   using Clock = std::chrono::steady_clock;

   double seconds_since(Clock::time_point start)
   { return std::chrono::duration<double>(Clock::now() - start).count(); }

   double median(std::vector<double> values)
   {
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
   }

   std::vector<std::string> description_files(std::string const &folder)
   {
      std::list<Qel::Win32::FileSystemObject> entries;
      Qel::Win32::FileSystemObject(folder.c_str()).get_children(entries, "*.dd");
      std::vector<std::string> rtn;
      for(auto const &entry: entries)
         rtn.push_back(entry.get_complete_name().c_str());
      return rtn;
   }

   std::uint64_t parse_all(std::vector<std::string> const &files)
   {
      std::uint64_t elements = 0;
      for(auto const &file: files)
      {
         Qel::ifstream in(file.c_str(), std::ios::binary);
         Qel::Xml::Element root(L"device-description");
         root.input(in);
         elements += root.size();
      }
      return elements;
   }
}

int main(int argc, char **argv)
{
   char const *tmp = std::getenv("TMPDIR");
   std::string dir = tmp && *tmp ? tmp : "/tmp";
   int rounds = 5;
   for(int i = 1; i < argc; ++i)
   {
      std::string const arg = argv[i];
      if(arg == "--dir" && i + 1 < argc)
         dir = argv[++i];
      else if(arg == "--rounds" && i + 1 < argc)
         rounds = std::max(1, std::atoi(argv[++i]));
      else
      {
         std::cerr << "usage: bench_device_library [--dir DIR] [--rounds N]\n";
         return 2;
      }
   }

   Ddgen::Shape shape;
   shape.files = 100;
   shape.catalogs = 2;
   shape.settings = 500;
   shape.comps = 3;
   std::string const folder = dir + "/qel-bench-device-library-100x2x500x3";
   if(!std::filesystem::exists(folder + "/" + Ddgen::description_name(shape.files - 1)))
      Ddgen::write_library(folder, shape);
   std::vector<std::string> const files = description_files(folder);
   std::uint64_t bytes = 0;
   for(auto const &file: files)
      bytes += std::filesystem::file_size(file);

   // warm: the page cache and the allocator
   parse_all(files);
   { Qel::Prydon::LibraryManager warm(folder.c_str()); }

   std::vector<double> library_times;
   std::vector<double> parse_times;
   std::size_t descriptions = 0;
   for(int round = 0; round < rounds; ++round)
   {
      auto start = Clock::now();
      {
         Qel::Prydon::LibraryManager library(folder.c_str());
         library_times.push_back(seconds_since(start));
         descriptions = std::size_t(std::distance(library.begin(), library.end()));
      }
      start = Clock::now();
      parse_all(files);
      parse_times.push_back(seconds_since(start));
   }
   double const library_time = median(library_times);
   double const parse_time = median(parse_times);
   double const ratio = library_time / parse_time;
   std::printf("device library: %zu files (%.1f MB), %zu descriptions, %d rounds (medians)\n",
      files.size(), double(bytes) / 1e6, descriptions, rounds);
   std::printf("  LibraryManager construction  %8.1f ms\n", library_time * 1e3);
   std::printf("  Xml::Element::input alone    %8.1f ms\n", parse_time * 1e3);
   std::printf("  ratio                        %8.2f   goal <= 2: %s\n", ratio, ratio <= 2.0 ? "met" : "NOT MET");
   return 0;
}
