/*
 * Checks where LibraryManager looks for its default folder and how it loads device descriptions
 * from a folder or a memory buffer. The path tests set registry values under a ScopedConfigHome
 * and then ask for the path. The loading tests write small descriptions made by dd into a
 * ScratchDir, build a manager over that folder and look entries up by type, model name or
 * catalogue version. A lookup that fails gives end() or a null pointer, while a description that
 * cannot be read or parsed makes the constructor throw.
 */
#include "settings/model/LibraryManager.h"

#include "settings/model/tests/ModelSupport.h"

#include "core/FileUtils.h"
#include "core/RegistryManager.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

using Qel::Prydon::LibraryManager;
using model_support::text;
using testsupport::what_of;
using testsupport::write_file;

namespace
{
   // Nothing is escaped: the model must be fit for an attribute value, and children goes in as
   // markup.
   std::string dd(std::string const &model, int device_type, std::string const &children = "")
   {
      return "<device-description model-no=\"" + model + "\" device-type=\"" + std::to_string(device_type) + "\">" +
         children + "</device-description>";
   }

   // ASSERT_TRUE leaves only this helper when the write fails; the calling test still runs on to
   // its own checks.
   void set_library_value(char const *value)
   {
      ASSERT_TRUE(Qel::Win32::write_registry_string(
         value, "PrydonLib", Qel::Win32::registry_base_key, Qel::Win32::HKEY_LOCAL_MACHINE));
   }

   void set_user_language(std::uint32_t id)
   { ASSERT_TRUE(Qel::Win32::write_registry_dword(id, "Language", Qel::Win32::HKEY_CURRENT_USER)); }
}

TEST(LibraryPath, ProgramFolderWithoutRegistryValue)
{
   // Declared before the first registry write, so that the write falls within its scope. This test
   // sets no PrydonLib value, which is what brings in the program folder.
   testsupport::ScopedConfigHome home;
   set_user_language(1033);
   Qel::StrAsc program;
   Qel::get_program_path(program);
   EXPECT_EQ(text(LibraryManager::default_library_path()), text(program) + "/library/en/v2");
}

TEST(LibraryPath, RegistryValueNamesTheLanguageFolder)
{
   testsupport::ScopedConfigHome home;
   set_user_language(1033);
   // With and without the closing slash the result is the same, so "/v2" is joined without
   // doubling the separator.
   for(char const *value: { "/x/library/en", "/x/library/en/" })
   {
      set_library_value(value);
      EXPECT_EQ(text(LibraryManager::default_library_path()), "/x/library/en/v2") << value;
   }
}

TEST(LibraryPath, UserLanguageFolderWins)
{
   testsupport::ScopedConfigHome home;
   testsupport::ScratchDir root;
   // Each folder has its own v2 below it, the part that the resulting path ends in. "notalanguage"
   // stands among them as a name that matches no language.
   for(char const *folder: { "de", "en", "fr", "notalanguage" })
      std::filesystem::create_directories(root / "library" / folder / "v2");
   // A plain file beside the language folders must not disturb the search through them.
   write_file(root / "library" / "de-ch", "a file, not a folder");
   // The registry names the en folder, yet its siblings are candidates too: for user language 1031
   // the last part changes from en to de, giving library/de/v2.
   set_library_value((root / "library" / "en").c_str());
   std::string const library = (root / "library").string();

   struct { std::uint32_t user; std::string expected; } const cases[] = {
      { 1031, library + "/de/v2" },  // German (Germany): the de folder
      { 1033, library + "/en/v2" },  // English (United States) keeps en
      { 1036, library + "/fr/v2" },
      { 1040, library + "/en/v2" },  // Italian: no folder, the default stays
   };
   for(auto const &c: cases)
   {
      set_user_language(c.user);
      EXPECT_EQ(text(LibraryManager::default_library_path()), c.expected) << c.user;
   }
}

TEST(LibraryManager, MissingOrEmptyFolderIsAnEmptyLibrary)
{
   testsupport::ScratchDir dir;
   write_file(dir / "readme.txt", "not a description");
   // Three ways to have no descriptions: a folder holding only another kind of file, a path that
   // does not exist, and a path that is a file. None of them throws, and the path is reported back
   // just as it was given.
   for(std::string const &folder: { dir.str(), dir.str() + "/missing", (dir / "readme.txt").string() })
   {
      LibraryManager library(folder.c_str());
      EXPECT_TRUE(library.begin() == library.end()) << folder;
      EXPECT_TRUE(library.find_device_type(1) == library.end());
      EXPECT_EQ(text(library.get_library_path()), folder);
   }
}

TEST(LibraryManager, ReadsEveryDescriptionSortedByName)
{
   testsupport::ScratchDir dir;
   // b.dd is written before a.DD, so the expected order comes from the file names and not from the
   // order of creation. The capital extension also shows that its case does not matter.
   write_file(dir / "b.dd", dd("Second", 7));
   write_file(dir / "a.DD", dd("First", 7));
   write_file(dir / "c.dd", dd("Mardale Series", 9,
      "<setting-catalog major-version=\"2\"><setting name=\"A\" id=\"1\"><uint4 name=\"a\"/></setting></setting-catalog>"));
   write_file(dir / "d.dd", dd("merrow", 10));
   write_file(dir / "e.xml", "not read");

   LibraryManager library(dir.str().c_str());
   std::vector<std::string> models;
   for(auto const &desc: library)
      models.push_back(text(desc->get_model_no()));
   // "merrow" is absent because it is an excluded model, and e.xml because of its extension. The
   // order follows the files a, b, c, not the model names, which would put Mardale Series second.
   EXPECT_EQ(models, (std::vector<std::string>{ "First", "Second", "Mardale Series" }));

   // two files of one type: the first by name wins
   ASSERT_TRUE(library.find_device_type(7) != library.end());
   EXPECT_EQ(text((*library.find_device_type(7))->get_model_no()), "First");
   EXPECT_EQ(text((*library.begin())->get_library_folder()), dir.str());

   ASSERT_TRUE(library.find_model_no("mardale series") != library.end());
   EXPECT_EQ(text((*library.find_model_no("mardale series"))->get_model_no()), "Mardale Series");
   // A model name must match as a whole, apart from case; a leading part of it finds nothing.
   EXPECT_TRUE(library.find_model_no("Mardale") == library.end());
   EXPECT_TRUE(library.find_model_no("merrow") == library.end());

   // Both the device type and the major version must match. A wrong version (9, 3) and an unknown
   // type (99, 2) each give a null pointer, so test get_rep() before using the result.
   auto catalog = library.get_catalog(9, 2);
   ASSERT_NE(catalog.get_rep(), nullptr);
   EXPECT_EQ(catalog->get_major_version(), 2);
   EXPECT_EQ(library.get_catalog(9, 3).get_rep(), nullptr);
   EXPECT_EQ(library.get_catalog(99, 2).get_rep(), nullptr);
}

TEST(LibraryManager, BufferConstructorKeepsExcludedModels)
{
   std::string const xml = dd("merrow", 10);
   // The exclusion that dropped merrow from a folder does not apply to a buffer. The folder
   // argument is reported by the manager and its descriptions.
   LibraryManager library(xml.data(), xml.size(), "/lib");
   ASSERT_TRUE(library.find_model_no("Merrow") != library.end());
   EXPECT_EQ(text((*library.begin())->get_library_folder()), "/lib");
   EXPECT_EQ(text(library.get_library_path()), "/lib");
}

TEST(LibraryManager, ExcludedModels)
{
   for(char const *model: { "Quorral", "rillstone", "MERROW" })
      EXPECT_TRUE(LibraryManager::is_excluded_model(model)) << model;
   // "Merro" and "Merrows" are one letter short of and one letter beyond an excluded name, so
   // neither a prefix nor a longer name counts.
   for(char const *model: { "", "Merro", "Merrows", "Mardale" })
      EXPECT_FALSE(LibraryManager::is_excluded_model(model)) << model;
}

TEST(LibraryManager, OneBadFileFailsTheLibrary)
{
   // An empty expected text means that some exception must come but its wording is not compared,
   // as for the element that is never closed.
   struct { std::string body; std::string expected; } const cases[] = {
      { "<device-description device-type=\"1\">", "" },
      { dd("X", 1, "<os-config protocol=\"qelos\"/>"), "Failed to get attribute \"baud-rate\" from element \"os-config\"" },
      { "<device-description model-no=\"X\"/>", "Failed to get attribute \"device-type\" from element \"device-description\"" },
   };
   for(auto const &c: cases)
   {
      testsupport::ScratchDir dir;
      // The good file comes first by name, so the failure of b.dd shows that a library is not
      // returned with only the readable part.
      write_file(dir / "a.dd", dd("Good", 1));
      write_file(dir / "b.dd", c.body);
      std::string const error = what_of([&] { LibraryManager library(dir.str().c_str()); });
      EXPECT_NE(error, "(nothing thrown)") << c.body;
      if(!c.expected.empty())
      {
         EXPECT_EQ(error, c.expected);
      }
   }
}

TEST(LibraryManager, AFolderNamedLikeADescriptionCannotBeRead)
{
   testsupport::ScratchDir dir;
   // The name passes the extension filter although it is a folder, so the failure comes on reading
   // and is not a silent skip.
   std::filesystem::create_directories(dir / "odd.dd");
   std::string const error = what_of([&] { LibraryManager library(dir.str().c_str()); });
   // rfind with position 0 can match only at the start, so this compares the beginning of the
   // message and leaves the rest open.
   EXPECT_EQ(error.rfind("Unable to read a device description file", 0), 0u) << error;
}
