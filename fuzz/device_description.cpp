// A device-description library built from arbitrary bytes by the buffer
// constructor; the library folder holds one include file the bytes may name
// ("include-1-0.xml"). After a load every setting of every catalogue is made,
// written, read back and formatted both ways. Only the model's own
// exceptions may leave, and every input ends.
#include "fuzz/ModelExceptions.h"

#include "settings/model/LibraryManager.h"
#include "settings/model/Setting.h"
#include "tools/ddgen/Generator.h"

#include "settings/components/Message.h"

#include "core/OStrAscStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace
{
   using Qel::Prydon::Message;
   using Qel::Prydon::Setting;

   std::string const &library_folder()
   {
      static std::string const folder = [] {
         char const *tmp = std::getenv("TMPDIR");
         std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/qelfuzz-dd-XXXXXX";
         if(::mkdtemp(pattern.data()) == nullptr)
            std::abort();
         Ddgen::Shape shape;
         shape.settings = 8;
         shape.every_keyword = true;
         shape.includes = true;
         shape.repeat_count = 2;
         shape.prefixes = true;
         Ddgen::write_library(pattern, shape);
         static std::string removed_at_exit;
         removed_at_exit = pattern;
         std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed_at_exit, ignored);
         });
         // only the include is wanted; the description comes from the input
         std::filesystem::remove(pattern + "/" + Ddgen::description_name(0));
         return pattern;
      }();
      return folder;
   }

   void exercise(Qel::SharedPtr<Qel::Prydon::SettingDesc> const &desc)
   {
      Setting setting(desc);
      fuzz_model::refused([&] { setting.add_level(); });
      Qel::SharedPtr<Message> written(new Message);
      if(fuzz_model::refused([&] { setting.write(written); }))
         return;
      Qel::SharedPtr<Message> reply(new Message(written->get_storage(), written->length(), true));
      Setting back(desc);
      fuzz_model::refused([&] { back.read(reply); });
      for(bool for_display: { false, true })
      {
         Qel::OStrAscStream out;
         fuzz_model::refused([&] { back.format(out, for_display); });
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string const &folder = library_folder();
   Qel::SharedPtr<Qel::Prydon::LibraryManager> library;
   if(fuzz_model::refused([&] { library.bind(new Qel::Prydon::LibraryManager(data, size, folder.c_str())); }))
      return 0;
   for(auto const &desc: *library)
   {
      for(auto catalog = desc->catalogs_begin(); catalog != desc->catalogs_end(); ++catalog)
      {
         for(auto const &setting: **catalog)
            exercise(setting);
      }
   }
   return 0;
}
