#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOACI1File.h"

#include "testsupport/plotwell/ReaderFixture.h"
#include "plotwell/runtime/LanguageTags.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/TStringLoader.h"

#include "platform/RegistryStore.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Plotwell;
namespace fs = std::filesystem;

namespace
{
   // A German language file of the readers' texts, selected.
   struct ReaderTexts: ::testing::Test
   {
      testsupport::ScopedConfigHome home;
      TStringLoader *loader = nullptr;

      explicit ReaderTexts()
      {
         fs::path const languages = home.path() / "lang";
         platform::RegKey key;
         EXPECT_EQ(platform::reg_create_key(platform::Hive::local_machine, TQelAppInfo::MakerKey, key), platform::reg_result::success);
         EXPECT_EQ(platform::reg_set_value(key, "Languages", platform::RegType::string, languages.string()), platform::reg_result::success);
         fs::create_directories(languages / "Plotwell" / "4.2");
         testsupport::write_file(languages / "Plotwell" / "4.2" / "de.STR",
            "<stringfile product='Plotwell' version='4.2' languageid='1031'>"
            "<group name='TTOA5File'>"
            "<string name='STR_NotTOA5File'><english>%s is not a TOA5 file.</english><translated>%s ist keine TOA5-Datei.</translated></string>"
            "</group><group name='TTOACI1File'>"
            "<string name='STR_NotTOACI1File'><english>%s is not a TOACI1 file.</english><translated>%d falsch</translated></string>"
            "</group></stringfile>");
         loader = TStringLoader::Create();
         loader->addProduct("Plotwell", "4.2");
         EXPECT_TRUE(loader->loadLanguages());
         EXPECT_TRUE(loader->setLang(MAKELANGID(7, 1)));
      }
      ~ReaderTexts() override { loader->Free(); }
   };
}

TEST_F(ReaderTexts, ARefusalTextComesFromTheLanguageFile)
{
   readertest::Reader<TTOA5File> reader;
   std::string const path = reader.write("odd.dat", "not a data file");
   reader.file->IndexFile(path);
   ASSERT_EQ(reader.listener.texts.size(), 1u);
   EXPECT_EQ(reader.listener.texts[0], path + " ist keine TOA5-Datei.");
}

TEST_F(ReaderTexts, ATranslationThatDoesNotFitItsArgumentsGivesTheDefault)
{
   readertest::Reader<TTOACI1File> reader;
   std::string const path = reader.write("odd.dat", "not a data file");
   reader.file->IndexFile(path);
   ASSERT_FALSE(reader.listener.texts.empty());
   EXPECT_EQ(reader.listener.texts[0], path + " is not a TOACI1 file.");
}
