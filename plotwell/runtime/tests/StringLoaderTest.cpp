/*
 * Exercises the string loader from finding language files to translating forms. The fixture points
 * the registry at a temporary language folder and registers products; tests write files there, let
 * loadLanguages list them, pick one language and read texts back through the lookups. The loader
 * is a counted instance shared by the process, and getStr and fillForm reach it without being
 * handed it, so every Create or start-up call needs its own Free. Further tests cover language
 * ids, names and tags, and lookups made while another thread changes the language.
 */
#include "plotwell/runtime/LanguageTags.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TFileUtils.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/TStringLoader.h"
#include "plotwell/runtime/TTraceListener.h"

#include "platform/RegistryStore.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/ProcessLocale.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace Plotwell;
namespace fs = std::filesystem;

namespace
{
   // One entry of a language file as the tests write it.
   struct Entry
   {
      std::string group;
      std::string id;
      std::string english;
      std::string translated;
   };

   // Covers both places it is used in, element text and double-quoted attributes. The loop looks
   // at each source character once, so the ampersand of an inserted entity is not escaped again.
   std::string escape(std::string const &text)
   {
      std::string out;
      for(char c: text)
         out += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : c == '"' ? std::string("&quot;") : std::string(1, c);
      return out;
   }

   // Every entry gets a group element of its own, even when its neighbour has the same group name;
   // the loader is expected to merge them. The texts are escaped, but product, version and charset
   // go in as they are.
   std::string language_file(std::string const &product, std::string const &version, std::int32_t id,
      std::vector<Entry> const &entries, std::string const &charset = "1")
   {
      std::string xml = "<?xml version=\"1.0\"?>\n<stringfile product=\"" + product + "\" version=\"" + version
         + "\" languageid=\"" + std::to_string(id) + "\" CharSet=\"" + charset + "\">\n";
      for(Entry const &e: entries)
         xml += "<group name=\"" + escape(e.group) + "\"><string name=\"" + escape(e.id) + "\"><english>" + escape(e.english)
            + "</english><translated>" + escape(e.translated) + "</translated></string></group>\n";
      return xml + "</stringfile>\n";
   }

   // Each test has its own store, language folder and loader; the
   // program's own product and the three libraries are registered as the
   // start-up registers them.
   struct StringLoader: ::testing::Test
   {
      testsupport::ScopedConfigHome home;
      testsupport::LocaleGuard locale{"en_US.UTF-8"};
      testsupport::EnvGuard lang{"LANG", nullptr};
      // Built from home, so it must stay declared after it. Only the path is made here; the folder
      // appears with the first put, which the test without a language folder relies on.
      fs::path const languages = home.path() / "lang";
      std::vector<std::string> shown;
      TStringLoader *loader = nullptr;

      StringLoader()
      {
         platform::RegKey key;
         EXPECT_EQ(platform::reg_create_key(platform::Hive::local_machine, TQelAppInfo::MakerKey, key), platform::reg_result::success);
         // The loader finds its language folder through this value, so it has to be stored before
         // a test calls loadLanguages.
         EXPECT_EQ(platform::reg_set_value(key, "Languages", platform::RegType::string, languages.string()), platform::reg_result::success);
         // The callback captures this, so the destructor replaces it with nullptr before the
         // fixture's members go away.
         SetPlainMessageBox([this](std::string const &text) { shown.push_back(text); });
         loader = TStringLoader::Create();
         // The order of registration is the order of scanning, and so decides which product wins
         // when two files hold the same entry.
         loader->addProduct("Plotwell", "4.2");
         for(char const *product: {"QelUtils", "QelDevTools", "QELVisualComponents"})
            loader->addProduct(product, "6.0");
      }
      ~StringLoader() override
      {
         loader->Free();
         SetPlainMessageBox(nullptr);
      }

      // The loader looks for files under product and version below the language folder, so the
      // same name can be used for several products. Putting a file at a path already used replaces
      // its content.
      fs::path put(std::string const &product, std::string const &version, std::string const &name, std::string const &content)
      {
         fs::path const path = languages / product / version / name;
         fs::create_directories(path.parent_path());
         testsupport::write_file(path, content);
         return path;
      }

      // Keeps the loader's order, which tests compare, but drops the folders: files of the same
      // name from two products look alike here.
      std::vector<std::string> listed() const
      {
         std::vector<std::string> names;
         for(auto const &file: loader->StringFiles())
            names.push_back(fs::path(file->filename).filename().string());
         return names;
      }
   };

   // A bare primary language, without the sublanguage part the next two have. MAKELANGID shifts
   // the second number up by ten bits, so German is 1024 + 7 = 1031 and Dutch 1024 + 19 = 1043.
   std::int32_t const Japanese = 17;
   std::int32_t const German = MAKELANGID(7, 1);
   std::int32_t const Dutch = MAKELANGID(19, 1);
}

TEST_F(StringLoader, IsOnePerProcessAndAnswersGetStrWhileItHasUsers)
{
   put("Plotwell", "4.2", "de.STR", language_file("Plotwell", "4.2", German, {{"Ctx", "Id", "Yes", "Ja"}}));
   // Create hands out the existing instance and counts one more user, so the first Free below must
   // leave both the instance and its strings alone.
   TStringLoader *second = TStringLoader::Create();
   EXPECT_EQ(second, loader);
   ASSERT_TRUE(loader->loadLanguages());
   ASSERT_TRUE(loader->setLang(German));
   EXPECT_EQ(getStr("Id", "Ctx", "Yes"), "Ja");
   second->Free();
   EXPECT_EQ(TStringLoader::Instance(), loader);
   EXPECT_EQ(getStr("Id", "Ctx", "Yes"), "Ja");

   // The last user is gone: the instance is destroyed and getStr falls back to the text passed by
   // its caller.
   loader->Free();
   EXPECT_EQ(TStringLoader::Instance(), nullptr);
   EXPECT_EQ(getStr("Id", "Ctx", "Yes"), "Yes");
   // The fixture's destructor frees loader once more, so it needs a live instance again. The new
   // one must not inherit strings or files from the old.
   loader = TStringLoader::Create();
   EXPECT_EQ(loader->AppStringCount(), 0u);
   EXPECT_TRUE(loader->StringFiles().empty());
}

TEST_F(StringLoader, LooksUpByGroupAndIdIgnoringCaseWithTheDefaultOnlyForMissingEntries)
{
   // Written by hand because language_file cannot produce odd capitals or missing parts. Names in
   // attributes are compared without case, but the element names group and string must be in lower
   // case: Capital and the group Other are not found.
   put("Plotwell", "4.2", "de.STR",
      "<stringfile product='Plotwell' version='4.2' languageid='1031'>"
      "<group name='Main'>"
      "<string name='Empty'><english></english><translated></translated></string>"
      "<string name='EnglishOnly'><english>Open</english><translated></translated></string>"
      "<string name='Both'><english>Close</english><translated>Schliessen</translated></string>"
      "<String name='Capital'><english>x</english><translated>y</translated></String>"
      "<string name='Upper'><English>x</English><translated>z</translated></string>"
      "</group>"
      "<Group name='Other'><string name='Both'><english>a</english><translated>b</translated></string></Group>"
      "</stringfile>");
   ASSERT_TRUE(loader->loadLanguages());
   ASSERT_TRUE(loader->setLang(German));

   // An entry with no translation answers with its English, and one with neither answers with an
   // empty text; the default is used only when there is no entry at all.
   struct Case
   {
      char const *id;
      char const *group;
      char const *expected;
   } const cases[] = {
      {"Empty", "Main", ""},
      {"EnglishOnly", "Main", "Open"},
      {"Both", "Main", "Schliessen"},
      {"bOTH", "mAIN", "Schliessen"},
      {"Capital", "Main", "default"},
      {"Upper", "Main", "z"},
      {"Both", "Other", "default"},
      {"Missing", "Main", "default"},
      {"Both", "Nowhere", "default"},
   };
   for(Case const &c: cases)
      EXPECT_EQ(loader->getString(c.id, c.group, "default"), c.expected) << c.id << " in " << c.group;
   EXPECT_EQ(loader->getString("Missing", "Main"), "");

   // Only ASCII letters fold: a Turkish locale changes nothing.
   testsupport::ProcessLocaleGuard turkish("tr_TR.UTF-8");
   ASSERT_TRUE(turkish.available());
   EXPECT_EQ(loader->getString("ENGLISHONLY", "MAIN", "default"), "Open");
}

TEST_F(StringLoader, TheFileScannedFirstWinsAndFlagsArePresence)
{
   // The library's file comes first by name and the program's last, so the expected order can only
   // come from the order of the products.
   put("QelUtils", "6.0", "a.STR", language_file("QelUtils", "6.0", Japanese, {{"G", "X", "lib", "library"}, {"G", "Y", "y", "from the library"}}));
   put("Plotwell", "4.2", "z.STR",
      "<stringfile product='Plotwell' version='4.2' languageid='17'>"
      "<group name='G'><string name='X'><english>own</english><translated>own program</translated>"
      "<conflict>false</conflict><verified/></string></group></stringfile>");
   ASSERT_TRUE(loader->loadLanguages());
   ASSERT_EQ(listed(), (std::vector<std::string>{"z.STR", "a.STR"}));
   ASSERT_TRUE(loader->setLang(Japanese));

   EXPECT_EQ(loader->getString("X", "G"), "own program");
   EXPECT_EQ(loader->getString("Y", "G"), "from the library");
   loader->WithAppStrings([](TTransGroups const &groups) {
      ASSERT_EQ(groups.Count(), 1u);
      // Both entries for X are kept, plus Y. A lookup takes the first match, so the library's X is
      // hidden rather than overwritten.
      ASSERT_EQ(groups[0].Count(), 3u);
      // The element conflict holds the word false, yet the flag is set: its being there counts,
      // not its content.
      EXPECT_TRUE(groups[0][0].conflict);
      EXPECT_TRUE(groups[0][0].verified);
      EXPECT_EQ(groups[0][0].Product, "Plotwell");
      EXPECT_FALSE(groups[0][1].conflict);
      EXPECT_EQ(groups[0][1].Product, "QelUtils");
   });
}

TEST_F(StringLoader, FindsTextsByTheirEnglishAndTheEnglishOfATranslation)
{
   // Open occurs in both groups with different translations, so the results show which group was
   // searched.
   put("Plotwell", "4.2", "de.STR", language_file("Plotwell", "4.2", German,
      {{"A", "1", "Open", "Oeffnen"}, {"A", "2", "Save", ""}, {"B", "1", "Open", "Aufmachen"}, {"B", "2", "Print", "Drucken"}}));
   ASSERT_TRUE(loader->loadLanguages());
   ASSERT_TRUE(loader->setLang(German));

   // Without a group the first match in file order wins, here the one in A; case is ignored. A
   // text with no translation, or not found, comes back as it was given.
   EXPECT_EQ(loader->getStrFromEnglish("OPEN"), "Oeffnen");
   EXPECT_EQ(loader->getStrFromEnglish("Save"), "Save");
   EXPECT_EQ(loader->getStrFromEnglish("Unknown"), "Unknown");
   EXPECT_EQ(loader->getStrFromEnglish("open", "B"), "Aufmachen");
   EXPECT_EQ(loader->getStrFromEnglish("Print", "A"), "Print");
   EXPECT_EQ(loader->getStrFromEnglish("Save", "A"), "Save");
   EXPECT_EQ(loader->getEnglish("Drucken"), "Print");
   // The way back from translation to English does compare case, so drucken finds nothing and is
   // returned unchanged.
   EXPECT_EQ(loader->getEnglish("drucken"), "drucken");
   EXPECT_EQ(loader->getEnglish("Aufmachen"), "Open");
}

TEST_F(StringLoader, DefaultLanguageFallsThroughToTheFirstFileFound)
{
   put("Plotwell", "4.2", "ja.STR", language_file("Plotwell", "4.2", Japanese, {{"G", "X", "Yes", "Hai"}}, "128"));
   ASSERT_TRUE(loader->loadLanguages());
   EXPECT_EQ(TLocaleList::SystemDefaultLangID(), LANG_ENGLISH_US);
   testsupport::plotwell::TraceChannels channels;
   TTraceListener listener("trace");

   // Zero asks for the default language. The system is US English and the sole file Japanese, so
   // neither the system's language, its primary language nor US English matches, and the first
   // file listed is taken.
   EXPECT_TRUE(loader->setLanguage(0));
   EXPECT_EQ(listener.Receive(std::chrono::seconds(1)), "set to First available: Japanese");
   EXPECT_EQ(loader->languageID(), Japanese);
   EXPECT_EQ(loader->languageName(), "Japanese");
   EXPECT_EQ(loader->CharSet(), 128);
   EXPECT_EQ(getStr("X", "G", "Yes"), "Hai");
}

TEST_F(StringLoader, DefaultLanguageTakesTheSystemsLanguageThenOneOfTheSamePrimaryLanguage)
{
   // Japanese is listed first, so any case that fell through to the first file would show up as a
   // wrong language.
   put("Plotwell", "4.2", "a.STR", language_file("Plotwell", "4.2", Japanese, {{"G", "X", "Yes", "Hai"}}));
   put("Plotwell", "4.2", "b.STR", language_file("Plotwell", "4.2", MAKELANGID(7, 2), {{"G", "X", "Yes", "Jo"}}));
   put("Plotwell", "4.2", "c.STR", language_file("Plotwell", "4.2", LANG_ENGLISH_US, {{"G", "X", "Yes", "Yes!"}}));
   ASSERT_TRUE(loader->loadLanguages());

   testsupport::plotwell::TraceChannels channels;
   TTraceListener listener("trace");
   // The traces tell apart steps that end at the same file: US English is reached both as the
   // fallback for French and as the system's own language for C. In the second case 1031 and 2055
   // differ as ids, but both have 7 as their low byte, which makes them the same primary language.
   struct Case
   {
      char const *locale;
      std::int32_t selected;
      std::vector<std::string> traced;
   } const cases[] = {
      // (a): the system's own language
      {"de_CH.UTF-8", MAKELANGID(7, 2), {"set to systemDefaultLangID 2055"}},
      // (b): another German
      {"de_DE.UTF-8", MAKELANGID(7, 2),
         {"systemDefaultLangID 1031", "systemDefaultLangID low byte 7", "file languageID 2055",
            "file languageID low byte 7", "file languageName German (Switzerland)", "set to German (Switzerland)"}},
      // (c)
      {"fr_FR", LANG_ENGLISH_US, {"set to ENGLISH_US"}},
      // (a) again: a locale of no language means 1033
      {"C", LANG_ENGLISH_US, {"set to systemDefaultLangID 1033"}},
   };
   for(Case const &c: cases)
   {
      testsupport::LocaleGuard system(c.locale);
      EXPECT_TRUE(loader->setToDefaultLanguage()) << c.locale;
      EXPECT_EQ(loader->languageID(), c.selected) << c.locale;
      std::vector<std::string> traced;
      // With no waiting time this takes just the lines already there, and it leaves the listener
      // empty for the next case.
      while(auto line = listener.Receive(std::chrono::milliseconds(0)))
         traced.push_back(*line);
      EXPECT_EQ(traced, c.traced) << c.locale;
   }
}

TEST_F(StringLoader, FilesOfTheSystemsLocalesWithoutATagRowAreListedAndChosen)
{
   struct Case
   {
      std::int32_t id;
      char const *name;
      char const *locale;
   } const cases[] = {
      {1041, "Japanese (Japan)", "ja_JP.UTF-8"},
      {1049, "Russian (Russia)", "ru_RU.UTF-8"},
      {1045, "Polish (Poland)", "pl_PL.UTF-8"},
      {3079, "German (Austria)", "C"},
   };
   // Each round has a single file, so the default must end at it whichever step finds it. For the
   // C locale that is the last step, as Austrian German is neither US English nor of its primary
   // language.
   for(Case const &c: cases)
   {
      fs::remove_all(languages);
      put("Plotwell", "4.2", "x.STR", language_file("Plotwell", "4.2", c.id, {{"G", "X", "Yes", c.name}}));
      ASSERT_TRUE(loader->loadLanguages());
      EXPECT_EQ(loader->availableLangs(), std::string(c.name) + "\n");
      EXPECT_TRUE(loader->setLang(c.id)) << c.id;
      EXPECT_EQ(getStr("X", "G", "Yes"), c.name);
      EXPECT_TRUE(loader->setLang(std::string(c.name))) << c.id;

      testsupport::LocaleGuard system(c.locale);
      // An unknown name empties the strings, so the text checked last must come from the default
      // selection and not from the calls above.
      EXPECT_FALSE(loader->setLang("Klingon"));
      EXPECT_TRUE(loader->setToDefaultLanguage()) << c.locale;
      EXPECT_EQ(loader->languageID(), c.id) << c.locale;
      EXPECT_EQ(getStr("X", "G", "Yes"), c.name);
   }
}

TEST_F(StringLoader, AFailedSelectionEmptiesTheStringsAndARescanKeepsThem)
{
   put("Plotwell", "4.2", "ja.STR", language_file("Plotwell", "4.2", Japanese, {{"G", "X", "Yes", "Hai"}}, "128"));
   fs::path const dutch = put("Plotwell", "4.2", "nl.STR", language_file("Plotwell", "4.2", Dutch, {{"G", "X", "Yes", "Ja"}}));
   // A second Japanese file, with no entries. It keeps the language listed once the program's own
   // file has been removed.
   put("QelUtils", "6.0", "ja.STR", language_file("QelUtils", "6.0", Japanese, {}));
   ASSERT_TRUE(loader->loadLanguages());
   // Two files are Japanese but the name appears once, and the names are in alphabetical order,
   // not in the order of scanning.
   EXPECT_EQ(loader->availableLangs(), "Dutch (Netherlands)\nJapanese\n");
   ASSERT_TRUE(loader->setLang("Japanese"));

   fs::remove(languages / "Plotwell" / "4.2" / "ja.STR");
   // The rescan renews the list alone. The strings loaded from the removed file stay until the
   // next selection.
   EXPECT_TRUE(loader->loadLanguages());
   EXPECT_EQ(getStr("X", "G", "Yes"), "Hai");
   EXPECT_EQ(listed(), (std::vector<std::string>{"nl.STR", "ja.STR"}));

   // An empty name fails before anything is touched, whereas an unknown name fails after the
   // strings have been cleared. The language id survives both.
   EXPECT_FALSE(loader->setLang(""));
   EXPECT_EQ(getStr("X", "G", "Yes"), "Hai");
   EXPECT_FALSE(loader->setLang("Klingon"));
   EXPECT_EQ(loader->AppStringCount(), 0u);
   EXPECT_EQ(getStr("X", "G", "Yes"), "Yes");
   EXPECT_EQ(loader->languageID(), Japanese);

   // Listed, but broken since: what came before the fault is read, the
   // selection fails and the id is that of the file last read.
   testsupport::write_file(dutch, "<stringfile product='Plotwell' version='4.2' languageid='1043' CharSet='7'>"
      "<group name='G'><string name='X'><english>Yes</english><translated>Ja</translated></string></group><group");
   // No rescan has happened since the file was damaged, so it is still listed with its old header.
   // CharSet 7 shows that the root was read anew.
   EXPECT_FALSE(loader->setLang(Dutch));
   EXPECT_EQ(loader->languageID(), Dutch);
   EXPECT_EQ(loader->CharSet(), 7);
   EXPECT_EQ(getStr("X", "G", "Yes"), "Ja");
}

TEST_F(StringLoader, OnlyFilesWithACompleteHeaderOfTheProductAndVersionAreListed)
{
   // Starts with the bracket that closes the root's start tag, so each case can put its own
   // attributes in front, and leaves out the closing root tag.
   std::string const tail = "><group name='G'><string name='X'><english>e</english><translated>t</translated></string></group>";
   // The header must be well formed and name product and version ahead of languageid. The product
   // ignores case, but the version is compared as text, so 4.20 is not 4.2. A fault behind the
   // root's start tag does no harm, one inside it does. The padding in far.STR pushes languageid
   // beyond the bytes the scan reads.
   struct Case
   {
      char const *name;
      char const *version;
      std::string content;
      bool listed;
   } const cases[] = {
      {"good.STR", "4.2", "<stringfile product='Plotwell' version='4.2' languageid='1031'" + tail + "</stringfile>", true},
      {"case.str", "4.2", "<stringfile product='PLOTWELL' version='4.2' languageid='1031'" + tail + "</stringfile>", true},
      {"after.Str", "4.2", "<stringfile product='Plotwell' version='4.2' languageid='1031'" + tail + "<group", true},
      {"version.STR", "4.2", "<stringfile product='Plotwell' version='4.20' languageid='1031'" + tail + "</stringfile>", false},
      {"late.STR", "4.2", "<stringfile languageid='1031' product='Plotwell' version='4.2'" + tail + "</stringfile>", false},
      {"other.STR", "4.2", "<stringfile product='Plotview' version='4.2' languageid='1031'" + tail + "</stringfile>", false},
      {"before.STR", "4.2", "<stringfile product='Plotwell' version='4.2' <languageid='1031'" + tail, false},
      {"inroot.STR", "4.2", "<stringfile product='Plotwell' version='4.2' languageid='1031' x=" + tail, false},
      {"number.STR", "4.2", "<stringfile product='Plotwell' version='4.2' languageid='German'" + tail + "</stringfile>", false},
      {"none.STR", "4.2", "<stringfile product='Plotwell' version='4.2'" + tail + "</stringfile>", false},
      {"doctype.STR", "4.2", "<!DOCTYPE x [<!ENTITY e 'v'>]><stringfile product='Plotwell' version='4.2' languageid='1031'" + tail + "</stringfile>", false},
      {"empty.STR", "4.2", "", false},
      {"far.STR", "4.2", "<stringfile product='Plotwell' version='4.2' pad='" + std::string(TStringLoader::MaxHeaderBytes, 'x')
         + "' languageid='1031'" + tail + "</stringfile>", false},
      {"good.txt", "4.2", "<stringfile product='Plotwell' version='4.2' languageid='1031'" + tail + "</stringfile>", false},
   };
   std::vector<std::string> expected;
   for(Case const &c: cases)
   {
      put("Plotwell", c.version, c.name, c.content);
      if(c.listed)
         expected.push_back(c.name);
   }
   // Files of one product are listed by name, not in the order they were written.
   std::sort(expected.begin(), expected.end());
   ASSERT_TRUE(loader->loadLanguages());
   EXPECT_EQ(listed(), expected);
   for(auto const &file: loader->StringFiles())
   {
      EXPECT_EQ(file->FlanguageID, German);
      EXPECT_EQ(file->languageName, "German (Germany)");
      EXPECT_EQ(file->ProductVersion, "4.2");
   }

   // Each listed file gives its entry; the broken one what came before its fault.
   EXPECT_TRUE(loader->setLang(German));
   loader->WithAppStrings([&](TTransGroups const &groups) {
      ASSERT_NE(groups.Find("G"), nullptr);
      // All the files define the same X in G and duplicates are kept, so the count equals the
      // number of files read.
      EXPECT_EQ(groups.Find("G")->Count(), expected.size());
   });
   EXPECT_EQ(loader->availableLangs(), "German (Germany)\n");
}

TEST_F(StringLoader, NoLanguageFolderFindsNothingAndSelectsNothing)
{
   EXPECT_FALSE(loader->loadLanguages());
   // With no files there is nothing to fall back on, so even the default selection fails, and
   // lookups answer with the built-in text.
   EXPECT_FALSE(loader->setLanguage(LANG_ENGLISH_US));
   EXPECT_FALSE(loader->setToDefaultLanguage());
   EXPECT_EQ(loader->availableLangs(), "");
   EXPECT_EQ(getStr("X", "G", "built in"), "built in");
}

TEST(LanguageTags, TableRowsTagsAndCharacterSets)
{
   EXPECT_EQ(LanguageTagTable().size(), 148u);
   // The tag belongs to the exact pair of primary language and sublanguage; a pair without a row
   // gives an empty text instead of the tag of a related one.
   struct Case
   {
      std::int32_t major;
      std::int32_t minor;
      char const *tag;
   } const cases[] = {
      {7, 1, "de"}, {9, 2, "en-gb"}, {26, 0, "hr"}, {62, 1, "ms-my"}, {29, 2, "sv-fi"}, {54, 0, "af"}, {4, 5, "zh-mo"},
      {17, 1, ""}, {4, 0, ""},
   };
   for(Case const &c: cases)
      EXPECT_EQ(LanguageTag(c.major, c.minor), c.tag) << c.major << "," << c.minor;

   EXPECT_EQ(TLocaleList::DisplayName(LANG_ENGLISH_US), "English (United States)");
   EXPECT_EQ(TLocaleList::IdOfName("English (United States)"), LANG_ENGLISH_US);
   // This id has a display name although the table above has no tag for it: names do not depend on
   // the tag rows.
   EXPECT_EQ(TLocaleList::DisplayName(MAKELANGID(17, 1)), "Japanese (Japan)");
   EXPECT_EQ(TLocaleList::DisplayName(0x7FFF), "");
   // One id per name, or a file of the other id could not be chosen by it.
   for(std::int32_t id = 0; id <= 0xFFFF; ++id)
   {
      // Runs through every 16-bit id; those without a name are skipped, as there is nothing to
      // look up for them.
      if(std::string const name = TLocaleList::DisplayName(id); !name.empty())
      {
         EXPECT_EQ(TLocaleList::IdOfName(name), id) << name;
      }
   }
   // The bare id 17 and the id 1041 with a sublanguage give the same character set.
   EXPECT_EQ(TStringLoader::getCharacterSet(Japanese), 128);
   EXPECT_EQ(TStringLoader::getCharacterSet(MAKELANGID(17, 1)), 128);
   EXPECT_EQ(TStringLoader::getCharacterSet(German), 1);

   // Encoding and modifier are cut off and case is ignored: SV_FI gives 2 * 1024 + 29 = 2077. A
   // language without a region gives its bare id, and a name of no known language gives 0. The
   // regions of de_AT and ja_JP do not show in the result: they give 1031 and 17.
   struct Locale
   {
      char const *name;
      std::int32_t id;
   } const locales[] = {
      {"en_US.UTF-8", LANG_ENGLISH_US}, {"en_GB", MAKELANGID(9, 2)}, {"de_AT.UTF-8@euro", German}, {"de", 7}, {"fr_FR", MAKELANGID(12, 1)}, {"ja_JP.eucJP", Japanese},
      {"C", 0}, {"POSIX", 0}, {"", 0}, {"xx_YY", 0}, {"SV_FI", MAKELANGID(29, 2)},
   };
   for(Locale const &l: locales)
      EXPECT_EQ(TLocaleList::IdOfLocaleName(l.name), l.id) << l.name;
}

TEST_F(StringLoader, LanguageExtensionsFollowTheLastFileRead)
{
   // The two extensions are found independently: 1041 has no full tag but a major one, while 1028
   // has the full tag zh-tw and no major one.
   struct Case
   {
      std::int32_t id;
      char const *ext;
      char const *major;
   } const cases[] = {
      {German, "de", "de"}, {MAKELANGID(9, 2), "en-gb", "en"}, {MAKELANGID(17, 1), "", "ja"}, {MAKELANGID(4, 1), "zh-tw", ""},
   };
   for(Case const &c: cases)
   {
      fs::path const file = put("Plotwell", "4.2", "x.STR", language_file("Plotwell", "4.2", c.id, {}));
      // Reads the file directly, with no scan or selection before it; the extensions follow the id
      // in its root.
      EXPECT_TRUE(loader->loadAppStrings(file.string()));
      EXPECT_EQ(loader->getLanguageExt(), c.ext) << c.id;
      EXPECT_EQ(loader->getMajorLanguageExt(), c.major) << c.id;
   }
}

namespace
{
   // Stands in for the toolkit's walk: translates one label per form.
   struct LabelWalker: iFormWalker
   {
      // Records just the caption and the font's character set. The caption starts as built in, so
      // a walk that found no translation can be told from one that did.
      struct Label: iTranslatableComponent
      {
         std::string caption = "built in";
         std::uint8_t charset = 0;
         TComponentKind Kind() const override { return TComponentKind::Label; }
         bool HasHint() const override { return true; }
         std::size_t ColumnCount() const override { return 0; }
         iStringLoaderFillable *Fillable() override { return nullptr; }
         void SetHint(std::string const &) override {}
         void SetCaption(std::string const &text) override { caption = text; }
         void SetText(std::string const &) override {}
         void SetItems(std::vector<std::string> const &) override {}
         void SetColumnCaption(std::size_t, std::string const &) override {}
         void SetFontCharSet(std::uint8_t value) override { charset = value; }
         void SetCanvasCharSet(std::uint8_t) override {}
      } label;
      std::vector<std::string> walks;

      // An empty form name stands for TMainForm. The context serves as the group of the lookup,
      // and fillComponent adds the property to the component's name, so the entry needed is
      // Label1.Caption in TMainForm.
      void WalkForm(TStringLoader &loader, wxWindow *, std::string const &formName) override
      {
         std::string const context = formName.empty() ? "TMainForm" : formName;
         walks.push_back("form " + context);
         loader.fillComponent(label, "Label1", context);
      }
      void WalkFrame(TStringLoader &, wxWindow *, std::string const &frameName) override { walks.push_back("frame " + frameName); }
      void WalkApplication(TStringLoader &loader) override
      {
         walks.push_back("application");
         WalkForm(loader, nullptr, "TMainForm");
      }
   };
}

TEST_F(StringLoader, FormsAreTranslatedThroughTheInstalledWalkAfterEachSuccessfulSelection)
{
   put("Plotwell", "4.2", "ja.STR", language_file("Plotwell", "4.2", Japanese, {{"TMainForm", "Label1.Caption", "Name", "Namae"}}, "128"));
   ASSERT_TRUE(loader->loadLanguages());
   LabelWalker walker;
   // With no walker installed the call does nothing.
   fillForm(nullptr);
   EXPECT_EQ(walker.walks, std::vector<std::string>{});

   TStringLoader::SetFormWalker(&walker);
   fillForm(nullptr);
   EXPECT_EQ(walker.label.caption, "built in");
   // The earlier walk ran with no strings loaded and left the caption alone. This failed selection
   // must not start another walk.
   EXPECT_FALSE(loader->setLang("German"));
   EXPECT_EQ(walker.walks, std::vector<std::string>{"form TMainForm"});

   // A successful selection walks the whole application by itself, which is why application and a
   // second form TMainForm appear in the list without a fillForm call.
   ASSERT_TRUE(loader->setLang(Japanese));
   EXPECT_EQ(walker.label.caption, "Namae");
   EXPECT_EQ(walker.label.charset, 128);
   loader->fillFrame(nullptr, "TFrame1");
   EXPECT_EQ(walker.walks, (std::vector<std::string>{"form TMainForm", "application", "form TMainForm", "frame TFrame1"}));
   // The loader class holds a plain pointer to a local object, so it has to be taken back before
   // walker goes out of scope.
   TStringLoader::SetFormWalker(nullptr);
}

TEST_F(StringLoader, TheViewersStartUpSelectsTheUsersStoredLanguage)
{
   put("Plotwell", "4.2", "de.STR", language_file("Plotwell", "4.2", German, {{"G", "X", "Yes", "Ja"}}));
   put("QELVisualComponents", "6.0", "nl.STR", language_file("QELVisualComponents", "6.0", Dutch, {{"G", "X", "Yes", "Jawel"}}));
   platform::RegKey key;
   ASSERT_EQ(platform::reg_create_key(platform::Hive::current_user, TQelAppInfo::MakerKey, key), platform::reg_result::success);
   // The store takes the number as four bytes, lowest first: 1043 is 0x0413, so 0x13, 0x04 and two
   // zeros. The braces keep the zeros, which a C string would end at.
   std::string const dutch{static_cast<char>(Dutch & 0xFF), static_cast<char>(Dutch >> 8), 0, 0};
   ASSERT_EQ(platform::reg_set_value(key, "Language", platform::RegType::dword, dutch), platform::reg_result::success);

   TQelAppInfo const info;
   // Returns the shared instance with one more user counted, hence the extra Free at the end of
   // the test.
   TStringLoader *started = TStringLoader::StartViewerLanguages(info);
   EXPECT_EQ(started, loader);
   // The fixture registered four products and the start-up appends its own four without dropping
   // repeats, so its entries begin at index 4.
   ASSERT_EQ(started->Products().size(), 8u);
   EXPECT_EQ(started->Products()[4].name, "Plotwell");
   EXPECT_EQ(started->Products()[4].version, "4.2");
   EXPECT_EQ(started->Products()[7].name, "QELVisualComponents");
   EXPECT_EQ(started->languageID(), Dutch);
   // German is listed first and the system is US English, so Dutch can only come from the stored
   // value. One library's file is enough to offer a language.
   EXPECT_EQ(getStr("X", "G", "Yes"), "Jawel");
   started->Free();
}

TEST_F(StringLoader, TheRootsNumbersHaveTheirDefaults)
{
   // The character set is cut to eight bits: 300 becomes 300 - 256 = 44 and -1 becomes 255. A
   // missing or unreadable number gives 1, and likewise US English for the language id.
   struct Case
   {
      char const *attributes;
      std::int32_t languageID;
      std::uint8_t charset;
   } const cases[] = {
      {"languageid='17' CharSet='128'", Japanese, 128},
      {"languageid='1031' CharSet='300'", German, 44},
      {"languageid='1031' CharSet='-1'", German, 255},
      {"languageid='1031' CharSet='x'", German, 1},
      {"languageid='1031'", German, 1},
      {"languageid='German' CharSet='2'", LANG_ENGLISH_US, 2},
      {"", LANG_ENGLISH_US, 1},
   };
   for(Case const &c: cases)
   {
      // A root without any groups still loads. The same missing or unreadable languageid keeps a
      // file out of the list when folders are scanned, but loadAppStrings accepts it.
      fs::path const file = put("Plotwell", "4.2", "x.STR", std::string("<stringfile ") + c.attributes + "/>");
      EXPECT_TRUE(loader->loadAppStrings(file.string())) << c.attributes;
      EXPECT_EQ(loader->languageID(), c.languageID) << c.attributes;
      EXPECT_EQ(loader->CharSet(), c.charset) << c.attributes;
   }
}

TEST_F(StringLoader, LookupsOnAnotherThreadSeeOneLanguageOrTheOther)
{
   put("Plotwell", "4.2", "de.STR", language_file("Plotwell", "4.2", German, {{"G", "X", "Yes", "Ja"}}));
   put("Plotwell", "4.2", "ja.STR", language_file("Plotwell", "4.2", Japanese, {{"G", "X", "Yes", "Hai"}}));
   ASSERT_TRUE(loader->loadLanguages());
   ASSERT_TRUE(loader->setLang(German));
   // Filled by the worker alone and read here only after join, so it needs no lock.
   std::vector<std::string> seen;
   std::thread worker([&] {
      for(int i = 0; i < 2000; ++i)
         seen.push_back(getStr("X", "G", "Yes"));
   });
   // Starts from German and alternates, so each call really changes the language. A Yes among the
   // results would mean that a lookup had met the strings while they were emptied between two
   // languages.
   for(int i = 0; i < 50; ++i)
      EXPECT_TRUE(loader->setLang(i % 2 == 0 ? Japanese : German));
   worker.join();
   for(std::string const &text: seen)
      EXPECT_TRUE(text == "Ja" || text == "Hai") << text;
}
