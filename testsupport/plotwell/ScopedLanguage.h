#ifndef TESTSUPPORT_PLOTWELL_SCOPEDLANGUAGE_H
#define TESTSUPPORT_PLOTWELL_SCOPEDLANGUAGE_H

#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/TStringLoader.h"

#include "platform/RegistryStore.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport::plotwell
{
   // One language file of Plotwell 4.2 holding the groups given (XML
   // "<group name=...>" elements), in a language folder of a config home of
   // its own, and the string loader over it with that language selected,
   // both for the object's life.
   class ScopedLanguage
   {
   public:
      ScopedLanguage(std::int32_t language_id, std::string const &groups)
      {
         std::filesystem::path const languages = home.path() / "lang";
         platform::RegKey key;
         EXPECT_EQ(platform::reg_create_key(platform::Hive::local_machine, Plotwell::TQelAppInfo::MakerKey, key),
            platform::reg_result::success);
         EXPECT_EQ(platform::reg_set_value(key, "Languages", platform::RegType::string, languages.string()),
            platform::reg_result::success);
         std::filesystem::create_directories(languages / "Plotwell" / "4.2");
         std::string const id = std::to_string(language_id);
         write_file(languages / "Plotwell" / "4.2" / ("lang" + id + ".STR"),
            "<stringfile product='Plotwell' version='4.2' languageid='" + id + "'>" + groups + "</stringfile>");
         loader = Plotwell::TStringLoader::Create();
         loader->addProduct("Plotwell", "4.2");
         EXPECT_TRUE(loader->loadLanguages());
         EXPECT_TRUE(loader->setLang(language_id));
      }
      ~ScopedLanguage() { loader->Free(); }
      ScopedLanguage(ScopedLanguage const &) = delete;
      ScopedLanguage &operator=(ScopedLanguage const &) = delete;

      ScopedConfigHome home;
      Plotwell::TStringLoader *loader = nullptr;
   };
}

#endif
