// How long building the device-description library takes beside the XML
// parse of the same files. Goal: the library costs at most twice the parse
// alone (building the descriptions costs at most the parse again).
//
//   bench_device_library [--dir DIR] [--rounds N] [--only library|parse]
//
// Makes (once) in DIR (default $TMPDIR or /tmp) a library of 100 files of 2
// catalogues x 500 settings x 3 components, reads it once to warm the page
// cache, then times each side N times (default 5; warm memory, one
// processor) and compares the medians.
// Each round also splits the work beyond the parse, on each file's tree just
// parsed (warm, as the library finds it): the element names matched as the
// readers match them, the attributes read as they read them, and the
// catalogues read whole; component building is what the last costs beyond
// the other two. --only runs one side alone, for a profiler.
#include "settings/model/LibraryManager.h"
#include "settings/model/ReadHelpers.h"
#include "settings/model/SettingCatalog.h"
#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/Factory.h"
#include "tools/ddgen/Generator.h"

#include "core/FileSystemObject.h"
#include "core/ifstream.h"
#include "core/xml/Element.h"
#include "bench/OneCpu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <list>
#include <string>
#include <vector>

#include <malloc.h>

namespace
{
   using Clock = std::chrono::steady_clock;
   using Qel::Xml::Element;
   namespace Model = Qel::Prydon::ModelHelpers;
   namespace Comp = Qel::Prydon::SettingComp;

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

   void parse(std::string const &file, Element &root)
   {
      Qel::ifstream in(file.c_str(), std::ios::binary);
      root.input(in);
   }

   std::uint64_t parse_all(std::vector<std::string> const &files)
   {
      std::uint64_t elements = 0;
      for(auto const &file: files)
      {
         Element root(L"device-description");
         parse(file, root);
         elements += root.size();
      }
      return elements;
   }

   // Every element name of the catalogues compared as the readers compare
   // them: catalogue, setting, component keyword, the component's children.
   std::uint64_t match_keywords(Element &root)
   {
      static Qel::StrUni const catalog_name(L"setting-catalog"), setting_name(L"setting"),
         description_name(L"description"), description_url_name(L"description-url"),
         enable_expr_name(L"enable-expr"), validate_name(L"validate");
      std::uint64_t matched = 0;
      for(auto &catalog: root)
      {
         if(!(catalog->get_name() == catalog_name))
            continue;
         for(auto &setting: *catalog)
         {
            if(!(setting->get_name() == setting_name))
               continue;
            for(auto &comp: *setting)
            {
               matched += Comp::Factory::keyword_type(comp->get_name());
               for(auto &child: *comp)
               {
                  Qel::StrUni const &name = child->get_name();
                  matched += name == description_name || name == description_url_name ||
                     name == enable_expr_name;
               }
               for(auto &child: *comp)
                  matched += child->get_name() == validate_name;
            }
         }
      }
      return matched;
   }

   // The attributes of a catalogue of uint4 components, read as the readers
   // read them (SettingDesc, DescBase and CompScalarDesc): one look at each
   // element, then each value in its form.
   std::uint64_t read_attributes(Element &root)
   {
      static Comp::AttributeNames const setting_names{ "read-only", "name", "id", "repeat-count", "default",
         "ignore-not-present", "displayable", "auto-refresh", "include-after-commit", "tab-name", "sort-order",
         "min-repeat-count", "ignore-summary" };
      static Comp::AttributeNames const comp_names{ "name", "format-prefix", "format-postfix", "read-only", "min",
         "max", "digits" };
      static Qel::StrUni const catalog_name(L"setting-catalog"), setting_name(L"setting"),
         major_version(L"major-version");
      std::uint64_t read = 0;
      for(auto &catalog: root)
      {
         if(!(catalog->get_name() == catalog_name))
            continue;
         read += Model::read_uint2(*catalog, major_version);
         for(auto &setting: *catalog)
         {
            if(!(setting->get_name() == setting_name))
               continue;
            Comp::AttributeReads const s(*setting, setting_names);
            read += s.flag(0);
            read += s.text(1).length();
            read += s.number<std::uint16_t>(2);
            read += s.text(3).length();
            read += s.text(4).length();
            read += s.flag(5);
            for(std::uint32_t i: { 6, 7, 8 })
               read += s.boolean(i, true);
            if(s.has(9))
               read += s.text(9).length();
            for(std::uint32_t i: { 10, 11 })
               if(s.has(i))
                  read += s.number<std::uint32_t>(i);
            read += s.boolean(12, false);
            for(auto &comp: *setting)
            {
               Comp::AttributeReads const c(*comp, comp_names);
               for(std::uint32_t i: { 0, 1, 2 })
                  read += c.text(i).length();
               read += c.boolean(3, false);
               for(std::uint32_t i: { 4, 5 })
               {
                  std::uint32_t bound = 0;
                  if(c.has(i))
                     c.read(i, bound);
                  read += bound;
               }
            }
         }
      }
      return read;
   }

   struct Split
   {
      double keywords = 0;
      double attributes = 0;
      double catalogs = 0;
   };

   // Each file parsed (untimed), then the three passes over its tree. The
   // catalogues are kept to the end, as a library keeps them, so that they
   // are made in memory as cold as the library's.
   Split split_all(std::vector<std::string> const &files, std::string const &folder, std::uint64_t &check)
   {
      Split rtn;
      Qel::StrAsc const library_folder(folder.c_str());
      std::vector<Qel::SharedPtr<Qel::Prydon::SettingCatalog>> catalogs;
      for(auto const &file: files)
      {
         Element root(L"device-description");
         parse(file, root);
         auto start = Clock::now();
         check += match_keywords(root);
         rtn.keywords += seconds_since(start);
         start = Clock::now();
         check += read_attributes(root);
         rtn.attributes += seconds_since(start);
         start = Clock::now();
         for(auto &child: root)
         {
            if(child->get_name() == L"setting-catalog")
            {
               catalogs.push_back(Qel::make_shared_ptr<Qel::Prydon::SettingCatalog>());
               catalogs.back()->read_xml(*child, library_folder);
            }
         }
         rtn.catalogs += seconds_since(start);
      }
      check += catalogs.size();
      return rtn;
   }
}

int main(int argc, char **argv)
{
   char const *tmp = std::getenv("TMPDIR");
   std::string dir = tmp && *tmp ? tmp : "/tmp";
   int rounds = 5;
   std::string only;
   for(int i = 1; i < argc; ++i)
   {
      std::string const arg = argv[i];
      if(arg == "--dir" && i + 1 < argc)
         dir = argv[++i];
      else if(arg == "--rounds" && i + 1 < argc)
         rounds = std::max(1, std::atoi(argv[++i]));
      else if(arg == "--only" && i + 1 < argc && (std::string(argv[i + 1]) == "library" || std::string(argv[i + 1]) == "parse"))
         only = argv[++i];
      else
      {
         std::cerr << "usage: bench_device_library [--dir DIR] [--rounds N] [--only library|parse]\n";
         return 2;
      }
   }

   // Warm memory on both sides, as in the readers' benchmark: what a round
   // frees stays with the process for the next, not given back and faulted
   // in again page by page.
   mallopt(M_MMAP_MAX, 0);
   mallopt(M_TRIM_THRESHOLD, 1 << 30);
   std::string const cpu = bench::stay_on_one_cpu();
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

   if(!only.empty())
   {
      auto const start = Clock::now();
      for(int round = 0; round < rounds; ++round)
      {
         if(only == "parse")
            parse_all(files);
         else
            Qel::Prydon::LibraryManager library(folder.c_str());
      }
      std::printf("%s alone: %d rounds, %.1f ms each\n", only.c_str(), rounds, seconds_since(start) * 1e3 / rounds);
      return 0;
   }

   std::vector<double> library_times;
   std::vector<double> parse_times;
   std::vector<double> keyword_times;
   std::vector<double> attribute_times;
   std::vector<double> catalog_times;
   std::vector<double> building_times;
   std::size_t descriptions = 0;
   std::uint64_t check = 0;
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
      Split const split = split_all(files, folder, check);
      keyword_times.push_back(split.keywords);
      attribute_times.push_back(split.attributes);
      catalog_times.push_back(split.catalogs);
      building_times.push_back(split.catalogs - split.keywords - split.attributes);
   }
   double const library_time = median(library_times);
   double const parse_time = median(parse_times);
   double const ratio = library_time / parse_time;
   std::printf("device library: %zu files (%.1f MB), %zu descriptions, %d rounds (medians), %s\n",
      files.size(), double(bytes) / 1e6, descriptions, rounds, cpu.c_str());
   std::printf("  LibraryManager construction  %8.1f ms\n", library_time * 1e3);
   std::printf("  Xml::Element::input alone    %8.1f ms\n", parse_time * 1e3);
   std::printf("  ratio                        %8.2f   goal <= 2: %s\n", ratio, ratio <= 2.0 ? "met" : "NOT MET");
   std::printf("  beyond the parse             %8.1f ms   (construction - parse: %.2f of the parse)\n",
      (library_time - parse_time) * 1e3, (library_time - parse_time) / parse_time);
   std::printf("  on each tree just parsed:\n");
   std::printf("    catalogues read whole      %8.1f ms\n", median(catalog_times) * 1e3);
   std::printf("    keyword matching           %8.1f ms\n", median(keyword_times) * 1e3);
   std::printf("    attribute reads            %8.1f ms\n", median(attribute_times) * 1e3);
   std::printf("    component building         %8.1f ms   (catalogues - keywords - attributes)\n",
      median(building_times) * 1e3);
   if(check == 0)
      std::printf("(nothing read)\n");
   return 0;
}
