// Setting::input_text of arbitrary text, in both forms, into every setting
// of a generated catalogue (every component keyword, repeated settings, with
// and without prefixes and postfixes). Only the model's own exceptions may
// leave, every input ends, and a failed input keeps the components the
// setting had.
#include "fuzz/ModelExceptions.h"

#include "settings/model/LibraryManager.h"
#include "settings/model/Setting.h"
#include "tools/ddgen/Generator.h"

#include "core/OStrAscStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   using Qel::Prydon::Setting;
   using Qel::Prydon::SettingDesc;

   // Builds the descriptors once and keeps them in a static, so that later inputs pay only for
   // parsing. The first pass makes a catalogue without prefixes and the second one with them; the
   // settings of both end up in one list.
   std::vector<Qel::SharedPtr<SettingDesc>> const &settings()
   {
      static std::vector<Qel::SharedPtr<SettingDesc>> const rtn = [] {
         std::vector<Qel::SharedPtr<SettingDesc>> made;
         for(bool prefixes: { false, true })
         {
            Ddgen::Shape shape;
            shape.settings = 24;
            shape.comps = prefixes ? 2 : 1;
            shape.every_keyword = true;
            shape.repeat_count = 3;
            shape.prefixes = prefixes;
            std::string const xml = Ddgen::description_text(shape, 0);
            Qel::Prydon::LibraryManager library(xml.data(), xml.size(), "/lib");
            // Only the first library's first catalogue is walked. The shared pointers copied here
            // keep the descriptors alive after the manager is destroyed at the end of each pass.
            for(auto const &desc: **(*library.begin())->catalogs_begin())
               made.push_back(desc);
         }
         return made;
      }();
      return rtn;
   }

   std::vector<Setting::value_type> comps_of(Setting const &setting)
   { return std::vector<Setting::value_type>(setting.comps_begin(), setting.comps_end()); }

   // Compares component by component through get_rep(). The size check comes first because the
   // loop indexes b by a's size.
   bool same(std::vector<Setting::value_type> const &a, std::vector<Setting::value_type> const &b)
   {
      if(a.size() != b.size())
         return false;
      for(std::size_t i = 0; i < a.size(); ++i)
      {
         if(a[i].get_rep() != b[i].get_rep())
            return false;
      }
      return true;
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Qel::StrAsc const text(reinterpret_cast<char const *>(data), std::uint32_t(size));
   for(auto const &desc: settings())
   {
      for(bool for_display: { false, true })
      {
         // A new setting for each form, so that nothing accepted as plain text is still there when
         // the display form is read.
         Setting setting(desc);
         fuzz_model::refused([&] { setting.add_level(); });
         // The snapshot is taken after add_level(), whether or not that was refused, so the
         // comparison covers input_text alone.
         auto const before = comps_of(setting);
         if(fuzz_model::refused([&] { setting.input_text(text, for_display); }))
         {
            if(!same(before, comps_of(setting)))
               std::abort();
            continue;
         }
         Qel::OStrAscStream out;
         // Accepted text must also be formattable in the same form; the output itself is not
         // looked at.
         fuzz_model::refused([&] { setting.format(out, for_display); });
      }
   }
   return 0;
}
