/*
 * Checks how setting and setting-catalog elements become SettingDesc and SettingCatalog objects,
 * covering defaults, rejected values, includes and lookups. The tests pass literal XML through
 * setting_desc or catalog_of, which parse it and call read_xml, and failures are mostly compared
 * by their message. The component factory is set through static calls on SettingDesc and outlives
 * a single description, so the test that replaces it has to put it back.
 */
#include "settings/model/SettingCatalog.h"
#include "settings/model/SettingDesc.h"

#include "settings/model/tests/ModelSupport.h"

#include "settings/components/settingcomp/StringCompDesc.h"

#include "core/OsException.h"
#include "core/xml/ParsingError.h"

#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

using namespace model_support;
using testsupport::what_of;

TEST(SettingDesc, Attributes)
{
   // Just a name and an id are given, so the other values checked here are the defaults.
   auto desc = setting_desc("<setting name=\"Rate\" id=\"12\"/>");
   EXPECT_EQ(text(desc->get_name()), "Rate");
   EXPECT_EQ(desc->get_identifier(), 12);
   EXPECT_EQ(desc->get_repeat_count(), 1u);
   EXPECT_FALSE(desc->get_read_only());
   EXPECT_TRUE(desc->get_displayable());
   EXPECT_FALSE(desc->get_auto_refresh());
   EXPECT_TRUE(desc->get_include_after_commit());
   EXPECT_FALSE(desc->get_ignore_summary());
   EXPECT_FALSE(desc->get_ignore_not_present());
   EXPECT_EQ(desc->comps_size(), 0u);

   // The number in "3x" is read up to the first character that is not a digit, giving 3. Booleans
   // accept both words and digits, and "TRUE" shows that case does not matter for read-only.
   desc = setting_desc(
      "<setting name=\"R\" id=\"1\" repeat-count=\"3x\" read-only=\"TRUE\" default=\"5\" ignore-not-present=\"1\" "
      "displayable=\"false\" auto-refresh=\"1\" include-after-commit=\"0\" tab-name=\"Net\" sort-order=\"9\" "
      "min-repeat-count=\"2\" ignore-summary=\"true\"/>");
   EXPECT_EQ(desc->get_repeat_count(), 3u);
   EXPECT_TRUE(desc->get_read_only());
   EXPECT_EQ(text(desc->get_default_value()), "5");
   EXPECT_TRUE(desc->get_ignore_not_present());
   EXPECT_FALSE(desc->get_displayable());
   EXPECT_TRUE(desc->get_auto_refresh());
   EXPECT_FALSE(desc->get_include_after_commit());
   EXPECT_EQ(text(desc->get_tab_name()), "Net");
   EXPECT_EQ(desc->get_sort_order(), 9u);
   EXPECT_EQ(desc->get_min_repeat_count(), 2u);
   EXPECT_TRUE(desc->get_ignore_summary());

   // read-only is lenient: an unknown word counts as false. displayable and ignore-summary throw
   // for such a value instead, as the Failures test shows.
   EXPECT_FALSE(setting_desc("<setting id=\"1\" read-only=\"yes\"/>")->get_read_only());
}

TEST(SettingDesc, Failures)
{
   // A value that is present but unusable gives the same message as a missing one: id 70000 is
   // above 65535, the largest 16-bit number, and is reported like the absent id. The last row
   // fails inside a component, and that error ends the reading of the whole setting, naming uint1
   // and not setting.
   struct { std::string xml; std::string expected; } const cases[] = {
      { "<setting id=\"1\" repeat-count=\"0\"/>", "Invalid repeat count specified" },
      { "<setting id=\"1\" repeat-count=\"x\"/>", "Invalid repeat count specified" },
      { "<setting id=\"1\" displayable=\"yes\"/>", "Unable to interpret attribute as boolean" },
      { "<setting id=\"1\" ignore-summary=\"\"/>", "Unable to interpret attribute as boolean" },
      { "<setting name=\"a\"/>", "Failed to get attribute \"id\" from element \"setting\"" },
      { "<setting id=\"70000\"/>", "Failed to get attribute \"id\" from element \"setting\"" },
      { "<setting id=\"1\" sort-order=\"first\"/>", "Failed to get attribute \"sort-order\" from element \"setting\"" },
      { "<setting id=\"1\"><uint1 name=\"a\" max=\"big\"/></setting>", "Failed to get attribute \"max\" from element \"uint1\"" },
   };
   for(auto const &c: cases)
      EXPECT_EQ(what_of([&] { setting_desc(c.xml); }), c.expected) << c.xml;
}

TEST(SettingDesc, ComponentsSkipUnknownElements)
{
   // The unknown element stands between two known ones and is passed over without an error, so two
   // components remain.
   auto desc = setting_desc(
      "<setting id=\"1\"><uint4 name=\"First\"><description>One</description></uint4><unknown name=\"u\"/>"
      "<string name=\"Second\" length=\"5\"><description-url href=\"help\\s.html\"/></string></setting>",
      "/lib");
   ASSERT_EQ(desc->comps_size(), 2u);
   EXPECT_EQ((*desc->comps_begin())->get_type(), Qel::Prydon::SettingComp::type_uint4);
   // An empty name selects the first component. Its inline description comes back as markup with
   // the component's name in bold above it.
   EXPECT_EQ(text(desc->get_comp_description("")), "<b>First</b>\n<p>One</p>");
   EXPECT_FALSE(desc->get_comp_description_is_url(""));
   // For a description-url the text is a path: the library folder is put in front and the
   // backslash becomes a slash. The component name is matched without regard to case.
   EXPECT_EQ(text(desc->get_comp_description("SECOND")), "/lib/help/s.html");
   EXPECT_TRUE(desc->get_comp_description_is_url("second"));
   EXPECT_EQ(what_of([&] { desc->get_comp_description("third"); }), "Invalid component name");
   // An empty name also needs a component to select; with none it fails just like an unknown name.
   EXPECT_EQ(what_of([&] { setting_desc("<setting id=\"1\"/>")->get_comp_description(""); }), "Invalid component name");
}

namespace
{
   // Makes every component a string, whatever its element says.
   class StringsFactory: public Qel::Prydon::SettingComp::Factory
   {
   public:
      // The keyword is left unnamed because it is ignored. Each call returns a new object, so
      // components do not share a description.
      Qel::SharedPtr<Qel::Prydon::SettingComp::DescBase> create_desc(Qel::StrUni const &) override
      { return Qel::SharedPtr<Qel::Prydon::SettingComp::DescBase>(new Qel::Prydon::SettingComp::StringCompDesc); }
   };

   struct FactoryGuard
   {
      // A null factory removes the test's own. Doing this in a destructor covers an ASSERT that
      // leaves the test early; otherwise StringsFactory would stay installed for tests that run
      // later in the same process.
      ~FactoryGuard() { SettingDesc::set_factory(Qel::SharedPtr<Qel::Prydon::SettingComp::Factory>()); }
   };
}

TEST(SettingDesc, InstalledFactoryDecidesTheKeywords)
{
   FactoryGuard guard;
   SettingDesc::set_factory(Qel::SharedPtr<Qel::Prydon::SettingComp::Factory>(new StringsFactory));
   // Neither element would give this result with the built-in keywords: "anything" would be
   // skipped and uint4 would not be a string.
   auto desc = setting_desc("<setting id=\"1\"><anything name=\"a\" length=\"4\"/><uint4 name=\"b\" length=\"4\"/></setting>");
   ASSERT_EQ(desc->comps_size(), 2u);
   for(auto it = desc->comps_begin(); it != desc->comps_end(); ++it)
      EXPECT_EQ((*it)->get_type(), Qel::Prydon::SettingComp::type_string);

   SettingDesc::set_factory(Qel::SharedPtr<Qel::Prydon::SettingComp::Factory>());
   // Clearing leaves the factory null for now; asking for it does not create one.
   EXPECT_EQ(SettingDesc::get_factory().get_rep(), nullptr);
   // Reading a component while no factory is set installs the default one. "anything" is unknown
   // again, which leaves one component, and get_factory() is no longer null afterwards.
   desc = setting_desc("<setting id=\"1\"><anything name=\"a\"/><uint4 name=\"b\"/></setting>");
   ASSERT_EQ(desc->comps_size(), 1u);
   EXPECT_NE(SettingDesc::get_factory().get_rep(), nullptr);
}

namespace
{
   // The folder is the base for include links, so tests with includes pass their scratch folder in
   // place of "/lib".
   SharedPtr<SettingCatalog> catalog_of(std::string const &xml, std::string const &folder = "/lib")
   {
      auto elem = parse_xml(xml);
      SharedPtr<SettingCatalog> catalog(new SettingCatalog);
      catalog->read_xml(*elem, folder.c_str());
      return catalog;
   }

   // Lists settings in catalogue order. A space follows each entry, the last one too, so expected
   // strings end in a space.
   std::string names_of(SettingCatalog &catalog)
   {
      std::string rtn;
      for(auto const &setting: catalog)
         rtn += text(setting->get_name()) + ":" + std::to_string(setting->get_identifier()) + " ";
      return rtn;
   }
}

TEST(SettingCatalog, MajorVersionAndIdentifiers)
{
   auto catalog = catalog_of(
      "<setting-catalog major-version=\"260\"><setting name=\"a\" id=\"3\"/><setting name=\"b\" id=\"1\"/>"
      "<other/><setting name=\"c\" id=\"3\"/></setting-catalog>");
   // Only the low byte of the version is kept: 260 - 256 = 4.
   EXPECT_EQ(catalog->get_major_version(), 4);
   EXPECT_EQ(names_of(*catalog), "a:3 b:1 c:3 ");
   // Identifier 3 occurs twice and both settings stay in the catalogue; the search returns the
   // earlier one, "a".
   ASSERT_TRUE(catalog->find_setting_id(3) != catalog->end());
   EXPECT_EQ(text((*catalog->find_setting_id(3))->get_name()), "a");
   EXPECT_TRUE(catalog->find_setting_id(2) == catalog->end());
}

TEST(SettingCatalog, IncludeStandsWhereItStood)
{
   testsupport::ScratchDir dir;
   // The nested include names a file that is never created, yet loading succeeds: an include
   // inside an included file is ignored like an unknown element.
   testsupport::write_file(dir / "inc" / "common.xml",
      "<settings-include><setting name=\"i1\" id=\"10\"/><include href=\"other.xml\"/><ignored/>"
      "<setting name=\"i2\" id=\"11\"/></settings-include>");
   auto catalog = catalog_of(
      "<setting-catalog major-version=\"0\"><setting name=\"a\" id=\"1\"/><include href=\"inc\\common.xml\"/>"
      "<setting name=\"b\" id=\"2\"/></setting-catalog>",
      dir.str());
   // The included settings take the place of the include element, between a and b, and are not
   // added at the end.
   EXPECT_EQ(names_of(*catalog), "a:1 i1:10 i2:11 b:2 ");
   // Reading inc/common.xml does not move the catalogue's folder to inc.
   EXPECT_EQ(text(catalog->get_library_folder()), dir.str());
}

TEST(SettingCatalog, IncludeFailures)
{
   testsupport::ScratchDir dir;
   // This file can be opened but breaks off inside a tag, so it fails later than the three links
   // below and with another exception type.
   testsupport::write_file(dir / "bad.xml", "<settings-include><setting");
   std::filesystem::create_directories(dir / "folder.xml");
   // A missing file, an empty link and a folder are all reported as an include that cannot be
   // opened.
   for(std::string const &href: std::vector<std::string>{ "missing.xml", "", "folder.xml" })
   {
      std::string const error = what_of([&] {
         catalog_of("<setting-catalog major-version=\"0\"><include href=\"" + href + "\"/></setting-catalog>", dir.str());
      });
      EXPECT_EQ(error.rfind("Failed to open include file", 0), 0u) << href << ": " << error;
   }
   // The type tells the causes apart: OsException when the file cannot be opened, ParsingError
   // when its content is malformed.
   EXPECT_THROW(catalog_of("<setting-catalog major-version=\"0\"><include href=\"missing.xml\"/></setting-catalog>",
                   dir.str()),
      Qel::Win32::OsException);
   EXPECT_THROW(
      catalog_of("<setting-catalog major-version=\"0\"><include href=\"bad.xml\"/></setting-catalog>", dir.str()),
      Qel::Xml::ParsingError);
}

TEST(SettingCatalog, FindSettingName)
{
   auto catalog = catalog_of(
      "<setting-catalog major-version=\"0\"><setting name=\"SerialNo\" id=\"41\"/><setting name=\"b\" id=\"7\"/>"
      "</setting-catalog>");
   // The second argument asks for a missing setting to be created. Here the name exists in another
   // case, so the existing setting is returned.
   ASSERT_TRUE(catalog->find_setting_name("serialno", true) != catalog->end());
   EXPECT_EQ((*catalog->find_setting_name("serialno", true))->get_identifier(), 41);
   // Without that argument an unknown name gives end() and the size stays at 2.
   EXPECT_TRUE(catalog->find_setting_name("Unknown") == catalog->end());
   EXPECT_EQ(catalog->size(), 2u);

   auto made = catalog->find_setting_name("Unknown", true);
   ASSERT_TRUE(made != catalog->end());
   SharedPtr<SettingDesc> const desc = *made;
   // The new identifier is one past 41, the highest in the catalogue, and not one past 7, the last
   // in order.
   EXPECT_EQ(desc->get_identifier(), 42);
   EXPECT_EQ(text(desc->get_name()), "Unknown");
   EXPECT_EQ(desc->get_repeat_count(), 1u);
   ASSERT_EQ(desc->comps_size(), 1u);
   // A created setting gets a single string component with the setting's name and a length of 100.
   SharedPtr<Qel::Prydon::SettingComp::StringCompDesc> string_desc(*desc->comps_begin());
   EXPECT_EQ(text(string_desc->get_name()), "Unknown");
   EXPECT_EQ(string_desc->get_length(), 100u);
   EXPECT_EQ(catalog->size(), 3u);
   // Comparing the pointers proves that the second lookup found the setting just created and did
   // not add another with the same name.
   EXPECT_EQ((*catalog->find_setting_name("UNKNOWN", true)).get_rep(), desc.get_rep());
   EXPECT_EQ(catalog->size(), 3u);

   SettingCatalog empty;
   // With no settings to count from, identifiers begin at 1.
   EXPECT_EQ((*empty.find_setting_name("x", true))->get_identifier(), 1);
}
