/*
 * Checks that language files and projects can be written, read back, exported and deployed. The
 * fixture names a language folder in the registry, collects message box texts in shown and creates
 * the loader; sample() builds a file in memory. writeStrings saves it, and a second TStringFile or
 * the loader reads it again for comparison. deploy puts the file into a product and version folder
 * below the language folder and, in application mode, tries to start a program with its path.
 * Failures to start show up in shown, while a started program is followed through DeployAppHandle.
 */
#include "plotwell/runtime/LanguageTags.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TFileUtils.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/TStringLoader.h"

#include "platform/RegistryStore.h"

#include "testsupport/BuildPaths.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace Plotwell;
namespace fs = std::filesystem;

namespace
{
   fs::path const helper_path{testsupport::beside_test_program(PLOTWELL_TEST_HELPER_REL)};

   struct LanguageFileWriting: ::testing::Test
   {
      // languages is computed from home, so home must be declared before it.
      testsupport::ScopedConfigHome home;
      fs::path const languages = home.path() / "lang";
      std::vector<std::string> shown;
      TStringLoader *loader = nullptr;

      // The loader is created last, when the registry value and the message hook are both in
      // place. EXPECT is used because the ASSERT macros return from the function, which does not
      // compile in a constructor.
      LanguageFileWriting()
      {
         platform::RegKey key;
         EXPECT_EQ(platform::reg_create_key(platform::Hive::local_machine, TQelAppInfo::MakerKey, key), platform::reg_result::success);
         EXPECT_EQ(platform::reg_set_value(key, "Languages", platform::RegType::string, languages.string()), platform::reg_result::success);
         SetPlainMessageBox([this](std::string const &text) { shown.push_back(text); });
         loader = TStringLoader::Create();
      }
      // The hook captures this, so it has to be removed before the fixture is gone; the loader is
      // freed first, while messages can still be collected.
      ~LanguageFileWriting() override
      {
         loader->Free();
         SetPlainMessageBox(nullptr);
      }

      // A file of two groups whose texts hold what a writer must keep:
      // markup characters, line breaks, blanks, empty texts and both flags.
      std::unique_ptr<TStringFile> sample(std::int32_t id = MAKELANGID(7, 1))
      {
         auto file = std::make_unique<TStringFile>(*loader);
         file->ProductName = "Plotwell";
         file->ProductVersion = "4.2";
         // A language id is sub * 1024 + primary: MAKELANGID(7, 1) is 1031, German (Germany).
         file->setLanguageID(id);
         TTransGroup &main = file->TransStrings.FindOrAdd("TMainForm");
         TTransString a{"Open.Caption", "&Open <file>", "\xC3\x96" "ffnen \"x\"", "menu", "TMainForm", "Plotwell", "", true, false};
         TTransString b{"Memo.Strings.Text", "one\r\ntwo\nthree", "  padded  ", "", "TMainForm", "Plotwell", "", false, true};
         TTransString c{"Empty", "", "", "", "TMainForm", "Plotwell", "", false, false};
         main.Add(a);
         main.Add(b);
         main.Add(c);
         // A group without entries, to show that the writer leaves it out.
         file->TransStrings.FindOrAdd("Unused");
         TTransString d{"S_Yes", "Yes", "Ja", "button", "QelInterfaces", "Plotwell", "", true, true};
         file->TransStrings.FindOrAdd("QelInterfaces").Add(d);
         return file;
      }
   };

   void expect_same_strings(TTransGroups const &read, TTransGroups const &written)
   {
      // Groups without entries are not written.
      std::size_t g = 0;
      // w walks the written groups and g the read ones; an empty written group moves only w. For
      // sample() the read group 1 is therefore compared with the written group 2.
      for(std::size_t w = 0; w < written.Count(); ++w)
      {
         if(written[w].Count() == 0)
            continue;
         // An ASSERT leaves only this helper, so the calling test still goes on after a failure
         // here.
         ASSERT_LT(g, read.Count());
         EXPECT_EQ(read[g].Name(), written[w].Name());
         ASSERT_EQ(read[g].Count(), written[w].Count());
         for(std::size_t i = 0; i < written[w].Count(); ++i)
            EXPECT_EQ(read[g][i], written[w][i]) << written[w][i].ID;
         ++g;
      }
      // Catches groups that were read but never written.
      EXPECT_EQ(g, read.Count());
   }
}

TEST_F(LanguageFileWriting, AWrittenFileReadsBackTheSame)
{
   auto const file = sample();
   // Neither of the two folders has been made, so writeStrings has to create them.
   fs::path const path = home.path() / "new" / "folder" / "out.STR";
   ASSERT_TRUE(file->writeStrings(path.string()));

   TStringFile again(*loader);
   ASSERT_TRUE(again.loadStrings(path.string()));
   EXPECT_EQ(again.ProductName, "Plotwell");
   EXPECT_EQ(again.ProductVersion, "4.2");
   EXPECT_EQ(again.FlanguageID, MAKELANGID(7, 1));
   EXPECT_EQ(again.languageName, "German (Germany)");
   expect_same_strings(again.TransStrings, file->TransStrings);
   // Three entries in TMainForm, none in Unused and one in QelInterfaces.
   EXPECT_EQ(again.getStringCount(), 4);

   TFlattenedStrings flat;
   again.getFlattenedStrings(flat);
   ASSERT_EQ(flat.size(), 4u);
   EXPECT_EQ(flat[0].first, "TMainForm.Open.Caption");
   EXPECT_EQ(flat[3].first, "QelInterfaces.S_Yes");
   EXPECT_EQ(flat[3].second->TransText, "Ja");

   // The loader lists it as any other language file.
   std::string product, version;
   std::int32_t id = 0;
   EXPECT_TRUE(loader->readHeader(path.string(), product, id, version));
   EXPECT_EQ(product, "Plotwell");
   EXPECT_EQ(id, MAKELANGID(7, 1));
}

TEST_F(LanguageFileWriting, TheCharacterSetIsThatOfTheLanguage)
{
   auto const file = sample(17);
   fs::path const path = home.path() / "ja.STR";
   ASSERT_TRUE(file->writeStrings(path.string()));
   // 17 is the primary id of Japanese, whose Windows character set is 128. The raw text is
   // searched so that the stored attribute is checked, not just what a reader makes of it.
   EXPECT_NE(testsupport::read_file(path).find("languageid=\"17\" CharSet=\"128\""), std::string::npos);
   EXPECT_TRUE(loader->loadAppStrings(path.string()));
   EXPECT_EQ(loader->CharSet(), 128);
}

TEST_F(LanguageFileWriting, NamesWrittenFilesAfterTheirProductVersionAndLanguage)
{
   auto const file = sample(MAKELANGID(9, 2));
   file->setFilenameFromProperties();
   // The language is "English (United Kingdom)"; its parentheses are dropped in the file name.
   EXPECT_EQ(file->filename, "Plotwell_4.2_English United Kingdom.STR");

   fs::path const folder = home.path() / "export";
   ASSERT_TRUE(file->exportStrings(folder.string()));
   EXPECT_TRUE(fs::exists(folder / "Plotwell_4.2_English United Kingdom.STR"));

   // Names from a file never lead out of the folder they are meant for.
   file->ProductName = "..";
   EXPECT_FALSE(file->deploy());
   file->ProductName = "a/b";
   EXPECT_FALSE(file->deploy());
   // The refusals come before any folder is made.
   EXPECT_FALSE(fs::exists(languages));
}

TEST_F(LanguageFileWriting, DeployElementsTravelWithTheFileAndChooseTheDeploy)
{
   fs::path const source = home.path() / "src.STR";
   // 1031 is German (Germany). The note attribute and the inner element are there to show that
   // deploy content is carried along rather than rebuilt.
   testsupport::write_file(source, "<stringfile product='Plotwell' version='4.2' languageid='1031'>"
      "<deploy app='' note='kept'><extra/></deploy>"
      "<group name='G'><string name='X'><english>e</english><translated>t</translated></string></group></stringfile>");
   auto loaded = loader->createLanguageFile(source.string());
   ASSERT_NE(loaded, nullptr);
   auto *file = dynamic_cast<TStringFile *>(loaded.get());
   ASSERT_NE(file, nullptr);
   // The callback must not stay set once the file has been read.
   EXPECT_FALSE(loader->OnDeployElement);
   // An empty app attribute means that the file is only placed in the language folder and no
   // program is run.
   EXPECT_EQ(file->DeployMode, TDeployMode::DepLanguageDir);

   ASSERT_TRUE(file->deploy());
   EXPECT_TRUE(file->isDeployComplete());
   EXPECT_TRUE(shown.empty());
   fs::path const deployed = languages / "Plotwell" / "4.2" / "Plotwell_4.2_German Germany.STR";
   ASSERT_TRUE(fs::exists(deployed));
   // The source used single quotes and the writer uses double ones, so the element was written
   // anew with its attributes kept.
   EXPECT_NE(testsupport::read_file(deployed).find("<deploy app=\"\" note=\"kept\">"), std::string::npos);

   // The order matters: the product is registered, then its languages are loaded, and only then
   // can one be chosen by name.
   loader->addProduct("Plotwell", "4.2");
   ASSERT_TRUE(loader->loadLanguages());
   ASSERT_TRUE(loader->setLang("German (Germany)"));
   EXPECT_EQ(loader->getString("X", "G"), "t");
}

TEST_F(LanguageFileWriting, ADeployProgramThatCannotStartIsShownAndTheFileStays)
{
   // A program that does not exist, an absolute path and a path leading upwards: all three must
   // fail alike, even where /bin/true exists.
   for(char const *app: {"no-such-program.exe", "/bin/true", "../escape.exe"})
   {
      shown.clear();
      auto file = sample();
      file->DeployXML = std::string("<deploy app=\"") + app + "\"/>";
      file->DeployApp = app;
      file->DeployMode = TDeployMode::DepApplication;
      // deploy still answers true, because the file itself was put in place; only the program
      // failed.
      ASSERT_TRUE(file->deploy()) << app;
      EXPECT_TRUE(file->isDeployComplete()) << app;
      fs::path const path = languages / "Plotwell" / "4.2" / file->filename;
      EXPECT_TRUE(fs::exists(path)) << app;
      std::string program = app;
      // Cuts the extension as the message does. "/bin/true" has no dot, so rfind gives npos and
      // the whole text stays.
      program = program.substr(0, program.rfind('.'));
      ASSERT_EQ(shown.size(), 1u) << app;
      EXPECT_EQ(shown[0], "Deploy error.  Failed to run " + program + " " + path.string());
   }
}

TEST_F(LanguageFileWriting, ADeployedPathThatCannotBeOneArgumentStartsNothing)
{
   auto file = sample();
   // The product name becomes part of the deployed path, so the quote ends up in the program's
   // argument. The helper itself can be started, as the next test shows, which leaves the path as
   // the reason for the refusal.
   file->ProductName = "Plot\"well";
   file->DeployApp = helper_path.filename().string() + ".exe";
   file->DeployMode = TDeployMode::DepApplication;
   ASSERT_TRUE(file->deploy());
   EXPECT_EQ(file->DeployAppHandle, nullptr);
   EXPECT_TRUE(file->isDeployComplete());
   ASSERT_EQ(shown.size(), 1u);
   // rfind with position 0 tests for a prefix only; the path after it is not compared.
   EXPECT_EQ(shown[0].rfind("Deploy error.  Failed to run " + helper_path.filename().string() + " ", 0), 0u);
}

TEST_F(LanguageFileWriting, AStartedDeployIsCompleteOnceItsProgramEnds)
{
   auto file = sample();
   file->DeployApp = helper_path.filename().string() + ".exe";
   file->DeployMode = TDeployMode::DepApplication;
   ASSERT_TRUE(file->deploy());
   EXPECT_TRUE(shown.empty());
   ASSERT_NE(file->DeployAppHandle, nullptr);
   // Waiting for the program first keeps the next check from depending on how fast it runs; after
   // 60 seconds the test fails instead of hanging.
   ASSERT_TRUE(file->DeployAppHandle->WaitFor(std::chrono::seconds(60)));
   EXPECT_TRUE(file->isDeployComplete());
}

TEST_F(LanguageFileWriting, AProjectIsSavedWholeOrNotAtAll)
{
   TStringProject project(*loader);
   project.ProductName = "Plotwell";
   project.ProductVersion = "4.2";
   project.setLanguageID(MAKELANGID(12, 1));
   for(std::int32_t id: {MAKELANGID(7, 1), Plotwell::LANG_ENGLISH_US})
   {
      auto file = sample(id);
      file->setFilenameFromProperties();
      // The name is copied out first, because file is moved from in the next statement.
      std::string name = file->filename;
      project.StringFiles.emplace_back(std::move(name), std::move(file));
   }
   fs::path const path = home.path() / "p" / "all.projstr";
   ASSERT_TRUE(project.writeStrings(path.string()));
   // Two files of four strings each.
   EXPECT_EQ(project.getStringCount(), 8);

   auto loaded = loader->createLanguageFile(path.string());
   ASSERT_NE(loaded, nullptr);
   auto *again = dynamic_cast<TStringProject *>(loaded.get());
   ASSERT_NE(again, nullptr);
   EXPECT_EQ(again->FlanguageID, MAKELANGID(12, 1));
   ASSERT_EQ(again->StringFiles.size(), 2u);
   // Files read from a project take the project's language: this one was added as German, yet it
   // is now named and numbered as French, id 1036.
   EXPECT_EQ(again->StringFiles[0].first, "Plotwell_4.2_French France.STR");
   EXPECT_EQ(again->StringFiles[1].second->FlanguageID, MAKELANGID(12, 1));
   expect_same_strings(again->StringFiles[1].second->TransStrings, project.StringFiles[1].second->TransStrings);

   // The second file's deploy element does not parse: nothing is saved.
   project.StringFiles[1].second->DeployXML = "<deploy";
   fs::path const broken = home.path() / "p" / "broken.PROJSTR";
   // The first file is still good, so this shows that one bad member stops the whole save and
   // leaves nothing at the path.
   EXPECT_FALSE(project.writeStrings(broken.string()));
   EXPECT_FALSE(fs::exists(broken));

   EXPECT_EQ(loader->createLanguageFile((home.path() / "missing.STR").string()), nullptr);
   // The project extension is matched without regard to case.
   EXPECT_TRUE(TStringLoader::isProjectFile("a.ProjStr"));
   EXPECT_FALSE(TStringLoader::isProjectFile("a.STR"));
}
