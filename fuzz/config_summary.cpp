// Configuration summaries against a generated library (every component
// keyword, includes, repeated settings, prefixes). An input whose first byte
// is even is a summary document: reading it succeeds or raises one of the
// reader's own exceptions (std::invalid_argument, Qel::MsgExcept), and a read
// summary writes and reports without anything else escaping. An odd first
// byte builds a summary from the rest: device, major version, settings and
// component texts, keeping only settings whose values a file carries (their
// plain text survives the XML and reads back); saved, read back and saved
// again the two files are the same bytes, and nothing read back is reported
// as an error. A summary of major version 0 is also converted to 1.
#include "fuzz/ByteSource.h"
#include "fuzz/ModelExceptions.h"

#include "settings/model/ConfigSummary.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/SummaryConverterBase.h"
#include "tools/ddgen/Generator.h"

#include "core/IBuffStream.h"
#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/html/Tag.h"
#include "core/xml/Element.h"
#include "core/xml/OElementStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace
{
   using Qel::SharedPtr;
   using Qel::Prydon::ConfigSummary;
   using Qel::Prydon::LibraryManager;
   using Qel::Prydon::Setting;

   std::uint16_t const first_device_type = 22;

   struct World
   {
      std::string folder;
      SharedPtr<LibraryManager> library;
   };

   World const &world()
   {
      static World const rtn = [] {
         char const *tmp = std::getenv("TMPDIR");
         std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/qelfuzz-summary-XXXXXX";
         if(::mkdtemp(pattern.data()) == nullptr)
            std::abort();
         Ddgen::Shape shape;
         shape.files = 2;
         shape.catalogs = 2;
         shape.settings = 8;
         shape.every_keyword = true;
         shape.includes = true;
         shape.repeat_count = 3;
         shape.prefixes = true;
         shape.first_device_type = first_device_type;
         Ddgen::write_library(pattern, shape);
         static std::string removed_at_exit;
         removed_at_exit = pattern;
         std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed_at_exit, ignored);
         });
         World made;
         made.folder = pattern;
         made.library.bind(new LibraryManager(pattern.c_str()));
         return made;
      }();
      return rtn;
   }

   // Runs fn; true when it raised what the summary reader raises by design.
   template <class Fn>
   bool read_refused(Fn &&fn)
   {
      try
      {
         fn();
         return false;
      }
      catch(std::invalid_argument const &)
      {
      }
      catch(Qel::MsgExcept const &)
      {
      }
      return true;
   }

   void read_document(std::uint8_t const *data, std::size_t size)
   {
      Qel::Xml::Element root;
      SharedPtr<ConfigSummary> summary;
      if(read_refused([&] {
            Qel::IBuffStream in(data, size);
            root.input(in);
            summary.bind(new ConfigSummary(root, world().library));
         }))
         return;
      Qel::Xml::Element written;
      summary->write_xml(written);
      Qel::OStrAscStream text;
      written.output(text, true, 0, false, false);
      Qel::Html::Tag report("div");
      fuzz_model::refused([&] { summary->format_html(report); });
   }

   std::string file_bytes(std::string const &name)
   {
      std::ifstream in(name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }

   // Whether the plain text survives an element written and read again
   // (control characters and bytes that are not UTF-8 do not) and the
   // component takes it back (an empty float array does not).
   bool carried_by_files(Qel::Prydon::SettingComp::CompBase &comp)
   {
      Qel::StrAsc const text = comp.format_str();
      Qel::Xml::Element elem(L"component");
      {
         Qel::Xml::OElementStream out(elem);
         comp.format_wide(out, false);
      }
      Qel::OStrAscStream written;
      elem.output(written, true, 0, false, false);
      Qel::Xml::Element back;
      if(read_refused([&] {
            Qel::IBuffStream in(written.str().c_str(), written.str().length());
            back.input(in);
         }))
         return false;
      if(back.get_cdata_str().compare(text, true) != 0)
         return false;
      return !fuzz_model::refused([&] { comp.input_str(text); });
   }

   void build_and_save(fuzzing::ByteSource &source)
   {
      World const &w = world();
      std::uint16_t const device_type = std::uint16_t(first_device_type + source.byte() % 2);
      std::uint8_t const major = source.byte() % 2;
      ConfigSummary summary(w.library, device_type, major);
      std::uint32_t const settings = summary.get_catalog()->size();
      std::uint32_t count = source.byte() % 12;
      while(count-- > 0 && source.more())
      {
         auto desc = summary.get_catalog()->find_setting_id(std::uint16_t(1 + source.byte() % settings));
         SharedPtr<Setting> setting(new Setting(*desc));
         std::uint32_t levels = (*desc)->get_repeat_count() == 1 ? 0 : source.byte() % 4;
         for(std::uint32_t level = 0; level < levels; ++level)
            setting->add_level();
         std::uint32_t level = 0;
         std::uint32_t index = 0;
         bool valid = true;
         for(auto comp = setting->comps_begin(); comp != setting->comps_end(); ++comp)
         {
            // levels made here are numbered as a device reports them
            if(comp != setting->comps_begin() && index == (*desc)->comps_size())
            {
               ++level;
               index = 0;
            }
            (*comp)->set_repeat_level(level);
            ++index;
            std::vector<std::uint8_t> const text = source.bytes();
            fuzz_model::refused([&] {
               Qel::IBuffStream in(text.data(), text.size());
               (*comp)->input(in, false);
            });
            valid = valid && carried_by_files(**comp);
         }
         if(valid)
            summary.push_setting(setting);
      }

      std::string const first = w.folder + "/first.xml";
      std::string const second = w.folder + "/second.xml";
      summary.save(first.c_str());
      ConfigSummary back(first.c_str(), w.library);
      if(!back.get_errors().empty())
         std::abort();
      back.save(second.c_str());
      if(file_bytes(first) != file_bytes(second))
         std::abort();

      if(major == 0)
         fuzz_model::refused([&] { Qel::Prydon::convert_summary(summary, 1); });
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0)
      return 0;
   if(data[0] % 2 == 0)
      read_document(data + 1, size - 1);
   else
   {
      fuzzing::ByteSource source{ data + 1, size - 1 };
      build_and_save(source);
   }
   return 0;
}
