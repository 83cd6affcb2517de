/*
 * Exercises string tables being written to and loaded from XML files on disk. Each test gets a
 * fresh fixture with two registered sections of one product, MyFrame and MyCanvas, and a directory
 * below a temporary configuration home. A test writes string files into the product and version
 * subdirectory, calls the static load for a wanted language, and then reads texts and language ids
 * back from the two sections. Loading acts on the registered sections and on a process-wide
 * language id, which the fixture resets after each test.
 */
#include "core/LocalStringLoader.h"

#include "core/LanguageChoice.h"
#include "core/MsgExcept.h"
#include "core/RegistryManager.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

using testsupport::ScopedConfigHome;

namespace
{
   // Each row gives id, English text, context note and no-suffix flag, and the row with id 0 ends
   // the table. The rows are out of id order, so the expected file can show that output is sorted
   // by id.
   Qel::LocalStringLoader::default_type const frame_rows[] = {
      { 2, "Open & <close>", nullptr, 0 },
      { 1, "Edit Settings", "edit_settings", 0 },
      { 3, "Saved %1% files", "%1% is the count", 0 },
      { 0, nullptr, nullptr, 0 }
   };
   Qel::LocalStringLoader::default_type const canvas_rows[] = {
      { 7, "Zoom", nullptr, 1 },
      { 8, "Pan", nullptr, 0 },
      { 0, nullptr, nullptr, 0 }
   };

   // The two loaders register themselves when the fixture is built and leave the registry with it,
   // so translations from one test cannot reach the next. The language id outlives them and needs
   // the reset in TearDown().
   class LocalStringFilesTest: public ::testing::Test
   {
   protected:
      ScopedConfigHome home;
      fs::path dir;
      Qel::LocalStringLoader frame{ "ZarvelGraph", "2.06", "MyFrame", frame_rows };
      Qel::LocalStringLoader canvas{ "ZarvelGraph", "2.06", "MyCanvas", canvas_rows };

      // Only the path is set; nothing is created yet. Tests that write defaults therefore also
      // check that the missing directories get made.
      void SetUp() override
      { dir = home.path() / "strings"; }

      // Loading sets the process-wide language; later tests expect the start value.
      void TearDown() override
      { Qel::LocalStringLoader::set_language_id(0); }

      fs::path product_dir() const
      { return dir / "ZarvelGraph" / "2.06"; }

      // A string file translating the frame's ids, in the product directory.
      void write_file(
         char const *name,
         std::uint32_t language,
         std::string const &strings,
         char const *version = "2.06",
         char const *group = "MyFrame")
      {
         // Succeeds when the directory already exists, so a test can call this repeatedly to place
         // several files side by side.
         fs::create_directories(product_dir());
         // Binary mode keeps the CRLF line ends as written. The stream is a temporary that is
         // flushed and closed at the end of the statement, so the file is complete before anything
         // loads it.
         std::ofstream(product_dir() / name, std::ios::binary)
            << "<?xml version='1.0'?>\r\n<stringfile languageid=\"" << language
            << "\" product=\"ZarvelGraph\" version=\"" << version << "\">\r\n"
            << "<group name=\"" << group << "\">" << strings << "</group></stringfile>\r\n";
      }

      // The text goes in unescaped, so callers must pass valid XML. The English element is a mere
      // "x" that matches no table row; translations are still applied, because rows are matched by
      // id.
      static std::string translation(std::uint32_t id, char const *text)
      {
         return "<string name=\"" + std::to_string(id) + "\"><english>x</english><translated>" + text +
            "</translated><context/></string>";
      }

      void load(fs::path const &from, std::uint32_t language)
      { Qel::LocalStringLoader::load_strings(from.c_str(), language); }

      void load(std::uint32_t language)
      { load(dir, language); }
   };
}

TEST_F(LocalStringFilesTest, WritesTheEnglishAndTestFiles)
{
   // With true, a second file with made-up translations is written beside the English one.
   // MyCanvas comes before MyFrame in the output although it is constructed later, since sections
   // are written in sorted order.
   Qel::LocalStringLoader::write_default_strings(dir.c_str(), true);
   std::string const english =
      "<?xml version='1.0'?>\r\n"
      "<stringfile languageid=\"1033\" product=\"ZarvelGraph\" version=\"2.06\">\r\n"
      "  <group name=\"MyCanvas\">\r\n"
      "    <string name=\"7\">\r\n"
      "      <english>Zoom</english>\r\n"
      "      <translated />\r\n"
      "      <context />\r\n"
      "    </string>\r\n"
      "    <string name=\"8\">\r\n"
      "      <english>Pan</english>\r\n"
      "      <translated />\r\n"
      "      <context />\r\n"
      "    </string>\r\n"
      "  </group>\r\n"
      "  <group name=\"MyFrame\">\r\n"
      "    <string name=\"1\">\r\n"
      "      <english>Edit Settings</english>\r\n"
      "      <translated />\r\n"
      "      <context>edit_settings</context>\r\n"
      "    </string>\r\n"
      "    <string name=\"2\">\r\n"
      "      <english>Open &amp; &lt;close&gt;</english>\r\n"
      "      <translated />\r\n"
      "      <context />\r\n"
      "    </string>\r\n"
      "    <string name=\"3\">\r\n"
      "      <english>Saved %1% files</english>\r\n"
      "      <translated />\r\n"
      "      <context>%1% is the count</context>\r\n"
      "    </string>\r\n"
      "  </group>\r\n"
      "</stringfile>\r\n\r\n";
   // The comparison is byte for byte: it fixes the line ends, the indentation, the escaping of &
   // and < and >, and the empty element for a null context.
   EXPECT_EQ(testsupport::read_file(product_dir() / "ZarvelGraph_2.06_english.str"), english);

   std::string const test = testsupport::read_file(product_dir() / "ZarvelGraph_2.06_sp-ar.str");
   // Position 23 is 21 characters of XML declaration plus CR and LF, so nothing may stand between
   // the declaration and the root element.
   EXPECT_EQ(test.find("<stringfile languageid=\"11274\" product=\"ZarvelGraph\" version=\"2.06\">"), 23u);
   // Test texts are the English text plus an underscore and the id, which makes it visible on
   // screen which string is shown.
   EXPECT_NE(test.find("<translated>Edit Settings_1</translated>"), std::string::npos);
   EXPECT_NE(test.find("<translated>Open &amp; &lt;close&gt;_2</translated>"), std::string::npos);
   // The no-suffix flag leaves the English text alone.
   EXPECT_NE(test.find("<translated>Zoom</translated>"), std::string::npos);
   EXPECT_NE(test.find("<translated>Pan_8</translated>"), std::string::npos);

   // The English file loads back as English.
   load(1033);
   // The translated elements of that file are empty, so the section takes language 1033 while its
   // texts still come from the built-in table.
   EXPECT_EQ(frame.get_language(), 1033u);
   EXPECT_STREQ(frame.get_string(1).c_str(), "Edit Settings");
}

TEST_F(LocalStringFilesTest, WithoutTestFlagOnlyEnglishIsWritten)
{
   Qel::LocalStringLoader::write_default_strings(dir.c_str(), false);
   EXPECT_TRUE(fs::exists(product_dir() / "ZarvelGraph_2.06_english.str"));
   EXPECT_FALSE(fs::exists(product_dir() / "ZarvelGraph_2.06_sp-ar.str"));
}

TEST_F(LocalStringFilesTest, AFileThatCannotBeWrittenIsReportedAfterTheOthers)
{
   Qel::LocalStringLoader::default_type const rows[] = { { 1, "Other", nullptr, 0 }, { 0, nullptr, nullptr, 0 } };
   // This name sorts before ZarvelGraph, so the failing product is handled first and the check at
   // the end shows that writing went on after the failure.
   Qel::LocalStringLoader other("Aardvark", "1.0", "Main", rows);
   // A directory where the first product's English file should go.
   fs::create_directories(dir / "Aardvark" / "1.0" / "Aardvark_1.0_english.str");
   try
   {
      Qel::LocalStringLoader::write_default_strings(dir.c_str(), false);
      // Records the failure without throwing, so the handler below is not entered by it.
      ADD_FAILURE() << "no exception";
   }
   catch(std::exception const &e)
   {
      EXPECT_NE(std::string(e.what()).find("Aardvark_1.0_english.str"), std::string::npos) << e.what();
   }
   // The exception arrives only after the remaining products are done, so their files must be in
   // place by now.
   EXPECT_TRUE(fs::is_regular_file(product_dir() / "ZarvelGraph_2.06_english.str"));
}

TEST_F(LocalStringFilesTest, TranslationsOfTheWantedLanguageAreUsed)
{
   // Id 2 is left out on purpose: a string without a translation falls back to its English text
   // while its neighbours are translated.
   write_file("de.str", 1031, translation(1, "Einstellungen") + translation(3, "%1% Dateien gespeichert"));
   load(1031);
   EXPECT_STREQ(frame.get_string(1).c_str(), "Einstellungen");
   EXPECT_STREQ(frame.get_string(2).c_str(), "Open & <close>");
   EXPECT_STREQ(frame.get_string(3).c_str(), "%1% Dateien gespeichert");
   EXPECT_EQ(frame.get_language(), 1031u);
   // The file has no group for this section, so its language stays 0 even though the process-wide
   // id changes.
   EXPECT_EQ(canvas.get_language(), 0u);
   EXPECT_EQ(Qel::LocalStringLoader::get_language_id(), 1031u);

   // A wanted language without a file leaves English, and the current
   // language id as it was.
   load(1036);
   EXPECT_STREQ(frame.get_string(1).c_str(), "Edit Settings");
   EXPECT_EQ(frame.get_language(), 0u);
   EXPECT_EQ(Qel::LocalStringLoader::get_language_id(), 1031u);

   // A missing directory gives English too.
   load(dir / "nowhere", 1031);
   EXPECT_STREQ(frame.get_string(1).c_str(), "Edit Settings");
}

TEST_F(LocalStringFilesTest, ChoosesAmongFilesOfTheWantedPrimaryLanguage)
{
   // The language taken so far is that of the product's first section
   // (MyCanvas), so the files translate it. Wanted English (UK): the US file
   // is taken first, the UK file then replaces what it translates.
   char const *const group = "MyCanvas";
   // Languages count as related when the low ten bits of their ids agree: 1033 and 2057 both give
   // 9. Files are taken in name order here, so the US texts come first and "UK zoom" overwrites
   // one of them, leaving "US pan" in place.
   write_file("a.str", 1033, translation(7, "US zoom") + translation(8, "US pan"), "2.06", group);
   write_file("b.str", 2057, translation(7, "UK zoom"), "2.06", group);
   load(2057);
   EXPECT_STREQ(canvas.get_string(7).c_str(), "UK zoom");
   EXPECT_STREQ(canvas.get_string(8).c_str(), "US pan");
   EXPECT_EQ(canvas.get_language(), 2057u);

   // With the UK file listed first, the US file is skipped after it.
   fs::remove_all(product_dir());
   write_file("a.str", 2057, translation(7, "UK zoom"), "2.06", group);
   write_file("b.str", 1033, translation(7, "US zoom") + translation(8, "US pan"), "2.06", group);
   load(2057);
   EXPECT_STREQ(canvas.get_string(7).c_str(), "UK zoom");
   // An exact match closes the search, so a string it lacks falls back to the built-in English and
   // not to the related US file.
   EXPECT_STREQ(canvas.get_string(8).c_str(), "Pan");

   // A second file of the language already taken is never taken.
   write_file("c.str", 2057, translation(8, "UK pan"), "2.06", group);
   load(2057);
   EXPECT_STREQ(canvas.get_string(8).c_str(), "Pan");
}

TEST_F(LocalStringFilesTest, SkipsFilesThatDoNotFit)
{
   // Each case has a single defect in a file that would otherwise translate id 1. Versions are
   // compared as text, so "2.6" is not "2.06". In the case with the mismatched closing tag the
   // translation stands before the error, and still must not be applied.
   struct
   {
      char const *what;
      std::string content;
   } const cases[] = {
      { "other primary language", "<stringfile languageid=\"1033\" product=\"ZarvelGraph\" version=\"2.06\">"
        "<group name=\"MyFrame\">" + translation(1, "US") + "</group></stringfile>" },
      { "other version", "<stringfile languageid=\"1031\" product=\"ZarvelGraph\" version=\"2.6\">"
        "<group name=\"MyFrame\">" + translation(1, "DE") + "</group></stringfile>" },
      { "space before equals", "<stringfile languageid =\"1031\" product=\"ZarvelGraph\" version=\"2.06\">"
        "<group name=\"MyFrame\">" + translation(1, "DE") + "</group></stringfile>" },
      { "not xml", "<stringfile languageid=\"1031\" product=\"ZarvelGraph\" version=\"2.06\">"
        "<group name=\"MyFrame\">" + translation(1, "DE") + "</grop></stringfile>" },
      { "empty", "" },
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.what);
      // Clears the previous case's file, so that x.str is the only candidate.
      fs::remove_all(product_dir());
      fs::create_directories(product_dir());
      std::ofstream(product_dir() / "x.str", std::ios::binary) << c.content;
      load(1031);
      EXPECT_STREQ(frame.get_string(1).c_str(), "Edit Settings");
      EXPECT_EQ(frame.get_language(), 0u);
   }
}

TEST_F(LocalStringFilesTest, AppliesGroupsByNameAndStopsAtABadId)
{
   // Attributes in another order are found; group names ignore case; only
   // files named *.str count.
   fs::create_directories(product_dir());
   // The order inside the group matters: id 2 is applied, the unknown id 12 is passed over, and
   // the non-numeric id 'x' ends the processing before id 1 is reached.
   std::ofstream(product_dir() / "de.str", std::ios::binary)
      << "<stringfile version='2.06' languageid='1031' product='ZarvelGraph'>"
         "<group name='myframe'>" << translation(2, "Offen") << translation(12, "Unknown")
      << "<string name='x'><translated>Bad</translated></string>" << translation(1, "Never")
      << "</group><group name='MyCanvas'>" << translation(7, "Vergrößern") << "</group></stringfile>";
   // This file translates only the canvas, so "Wrong" would show up in the last checks if its
   // extension were accepted.
   std::ofstream(product_dir() / "de.txt", std::ios::binary)
      << "<stringfile version='2.06' languageid='1031' product='ZarvelGraph'><group name='MyCanvas'>"
      << translation(7, "Wrong") << "</group></stringfile>";
   load(1031);
   // What was applied before the bad id stays, and so does the section's language. This differs
   // from a file that is not well-formed, of which nothing is used.
   EXPECT_STREQ(frame.get_string(2).c_str(), "Offen");
   EXPECT_STREQ(frame.get_string(1).c_str(), "Edit Settings");
   EXPECT_EQ(frame.get_language(), 1031u);
   // The bad id abandoned the rest of the file, the second group included.
   EXPECT_STREQ(canvas.get_string(7).c_str(), "Zoom");
   EXPECT_EQ(canvas.get_language(), 0u);
}

TEST_F(LocalStringFilesTest, TranslationWithForeignPlaceholderIsDropped)
{
   // The English of id 3 has only %1%, so %2% has nothing to stand for. Id 1 comes last to show
   // that a dropped text does not end the group, unlike a bad id.
   write_file("de.str", 1031, translation(3, "%2% Dateien") + translation(2, "%1% offen") + translation(1, "Ein"));
   load(1031);
   EXPECT_STREQ(frame.get_string(3).c_str(), "Saved %1% files");
   // A placeholder the English text lacks, even where it has none at all.
   EXPECT_STREQ(frame.get_string(2).c_str(), "Open & <close>");
   EXPECT_STREQ(frame.get_string(1).c_str(), "Ein");
   EXPECT_EQ(frame.get_language(), 1031u);
}

TEST_F(LocalStringFilesTest, ListsLanguagesOfUsableFiles)
{
   // The groups are empty, so a file is listed for its language, product and version and needs no
   // translations. The file with version "2.6" must not bring in 1036.
   write_file("a.str", 1031, "");
   write_file("b.str", 1031, "");
   write_file("c.str", 2057, "");
   write_file("d.str", 1036, "", "2.6");
   write_file("e.str", 1033, "");
   std::ofstream(product_dir() / "f.str") << "not a string file";
   // The starting value 5 must be gone afterwards: the list is replaced, not extended.
   std::vector<std::uint32_t> languages{ 5 };
   Qel::LocalStringLoader::list_languages(languages, "ZarvelGraph", "2.06", dir.c_str());
   // English comes first though its file is the fifth by name, and the two files for 1031 give one
   // entry.
   EXPECT_EQ(languages, (std::vector<std::uint32_t>{ 1033, 1031, 2057 }));

   Qel::LocalStringLoader::list_languages(languages, "ZarvelGraph", "2.06", (dir / "nowhere").c_str());
   // The built-in texts are English, so 1033 is offered even when there is no directory to search.
   EXPECT_EQ(languages, (std::vector<std::uint32_t>{ 1033 }));
}

