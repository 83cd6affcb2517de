#include "settings/model/ConfigSummary.h"

#include "settings/model/SettingsManager.h"
#include "settings/model/tests/SummarySupport.h"

#include "core/MsgExcept.h"
#include "core/OsException.h"
#include "core/xml/Element.h"
#include "core/xml/ParsingError.h"

#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"
#include "testsupport/SaveFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace summary_support;
using testsupport::read_file;
using testsupport::what_of;
using testsupport::write_file;

namespace
{
   std::string const summit_catalog =
      "<setting id=\"2\" name=\"Station\"><string name=\"Station Name\" length=\"32\"/></setting>" +
      uint4_setting(3, "Range", "Low,High") +
      "<setting id=\"4\" name=\"Channels\" repeat-count=\"3\"><uint4 name=\"Chan\" min=\"0\" max=\"100\"/>"
      "<string name=\"Label\" length=\"16\"/></setting>" +
      uint4_setting(5, "Hidden", "Secret", " ignore-summary=\"true\"") +
      uint4_setting(8, "Empty", "x,y", " repeat-count=\"4\"");

   std::string const summit = device("CR-Summit", 7, catalog(2, summit_catalog) + catalog(3, uint4_setting(3, "Range", "Low")));

   struct SummitLibrary: LibraryDir
   {
      SummitLibrary(): LibraryDir({ { "summit.dd", summit } }) { }
   };

   std::string summary_xml(std::string const &attributes, std::string const &body = "")
   { return "<?xml version=\"1.0\"?>\n<device-config " + attributes + ">" + body + "</device-config>\n"; }

   std::string const header_attributes =
      "model-no=\"cr-summit\" major-version=\"2\" minor-version=\"4\" serial-no=\"77\" timestamp=\"20261215 10:20:30\"";

   SharedPtr<Qel::Xml::Element> parsed(std::string const &xml)
   {
      SharedPtr<Qel::Xml::Element> rtn(new Qel::Xml::Element);
      std::istringstream in(xml);
      rtn->input(in);
      return rtn;
   }

   // A summary read from the header alone: its model, versions and time
   // stamp are fixed.
   SharedPtr<ConfigSummary> fixed_summary(SummitLibrary &lib)
   { return SharedPtr<ConfigSummary>(new ConfigSummary(*parsed(summary_xml(header_attributes)), lib.library)); }

   void fill(ConfigSummary &summary)
   {
      setting_of(summary, 2)->get_comp(0)->input_str("abc");
      auto range = setting_of(summary, 3);
      range->set_comp_int4(0, 5);
      range->set_comp_int4(1, 7);
      auto channels = setting_of(summary, 4);
      char const *const numbers[] = { "1", "2", "3" };
      char const *const labels[] = { "a", "b", "c" };
      for(std::uint32_t level = 0; level < 3; ++level)
      {
         put(*channels, level, 0, numbers[level]);
         put(*channels, level, 1, labels[level]);
      }
      setting_of(summary, 5)->set_comp_int4(0, 9);
      setting_of(summary, 8);
   }

   std::int64_t seconds_of(Qel::LgrDate const &stamp)
   { return stamp.ns_since_1990() / Qel::LgrDate::nsec_per_sec; }

   std::vector<std::string> values_of(ConfigSummary const &summary)
   {
      std::vector<std::string> rtn;
      for(auto const &setting: summary)
         rtn.push_back(std::to_string(setting->get_desc()->get_identifier()) + ":" + plain(*setting));
      return rtn;
   }
}

TEST(ConfigSummary, FileLayout)
{
   SummitLibrary lib;
   auto summary = fixed_summary(lib);
   fill(*summary);
   std::string const file = lib.path("out.xml");
   summary->save(file.c_str());
   std::string const expected =
      "<?xml version=\"1.0\"?>\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"file://" + lib.dir.str() + "/summary.xsl\"?>\n"
      "<device-config major-version=\"2\" minor-version=\"4\" model-no=\"cr-summit\" serial-no=\"0\" "
      "timestamp=\"20261215 10:20:30\">\n"
      "  <setting id=\"2\" name=\"Station Name\">\n"
      "    <component name=\"Station Name\" repeat-count=\"0\">abc&#10;</component>\n"
      "  </setting>\n"
      "  <setting id=\"3\" name=\"Range\">\n"
      "    <component name=\"Low\" repeat-count=\"0\">5</component>\n"
      "    <component name=\"High\" repeat-count=\"0\">7</component>\n"
      "  </setting>\n"
      "  <setting id=\"4\" name=\"Channels\">\n"
      "    <component name=\"Chan\" repeat-count=\"0\">1</component>\n"
      "    <component name=\"Label\" repeat-count=\"0\">a&#10;</component>\n"
      "    <component name=\"Chan\" repeat-count=\"1\">2</component>\n"
      "    <component name=\"Label\" repeat-count=\"1\">b&#10;</component>\n"
      "    <component name=\"Chan\" repeat-count=\"2\">3</component>\n"
      "    <component name=\"Label\" repeat-count=\"2\">c&#10;</component>\n"
      "  </setting>\n"
      "  <setting id=\"5\" name=\"Secret\">\n"
      "    <component name=\"Secret\" repeat-count=\"0\">9</component>\n"
      "  </setting>\n"
      "  <setting id=\"8\" name=\"Empty\" />\n"
      "</device-config>\n\n";
   EXPECT_EQ(read_file(file), expected);

   struct stat info{};
   ASSERT_EQ(::stat(file.c_str(), &info), 0);
   EXPECT_EQ(info.st_mode & 0777, 0600u);
   EXPECT_EQ(lib.dir.str().front(), '/');
}

TEST(ConfigSummary, StylesheetOfARelativeLibraryPath)
{
   std::string const text = summit;
   SharedPtr<LibraryManager> library(new LibraryManager(text.data(), text.size(), "lib/v2"));
   testsupport::ScratchDir dir;
   ConfigSummary summary(library, 7, 2);
   std::string const file = (dir / "s.xml").string();
   summary.save(file.c_str());
   std::string const written = read_file(file);
   std::string const second_line = written.substr(written.find('\n') + 1);
   EXPECT_EQ(second_line.substr(0, second_line.find('\n')),
      "<?xml-stylesheet type=\"text/xsl\" href=\"file:///lib/v2/summary.xsl\"?>");
}

TEST(ConfigSummary, SavedAndReadBack)
{
   SummitLibrary lib;
   ConfigSummary summary(lib.library, 7, 2);
   fill(summary);
   std::string const file = lib.path("round.xml");
   summary.save(file.c_str());

   ConfigSummary back(file.c_str(), lib.library);
   EXPECT_STREQ(back.get_model_no().c_str(), "CR-Summit");
   EXPECT_EQ(back.get_device_type(), 7);
   EXPECT_EQ(back.get_major_version(), 2);
   EXPECT_EQ(back.get_minor_version(), 255);
   EXPECT_EQ(back.get_serial_no(), 0u);
   EXPECT_EQ(seconds_of(back.get_time_stamp()), seconds_of(summary.get_time_stamp()));
   EXPECT_TRUE(back.get_errors().empty());
   EXPECT_EQ(back.get_device_desc().get_rep(), lib.library->find_model_no("CR-Summit")->get_rep());

   // the ignore-summary setting is written but not read
   std::vector<std::string> expected = values_of(summary);
   expected.erase(expected.begin() + 3);
   EXPECT_EQ(values_of(back), expected);
   EXPECT_EQ(values_of(back)[2], "4:1|a|2|b|3|c");

   // the same file once more, byte for byte
   std::string const again = lib.path("again.xml");
   back.save(again.c_str());
   summary.save(file.c_str());
   std::string written = read_file(file);
   std::string const hidden = "  <setting id=\"5\" name=\"Secret\">\n"
                              "    <component name=\"Secret\" repeat-count=\"0\">9</component>\n"
                              "  </setting>\n";
   written.erase(written.find(hidden), hidden.size());
   EXPECT_EQ(read_file(again), written);
}

TEST(ConfigSummary, ReadingFailures)
{
   SummitLibrary lib;
   struct Case
   {
      char const *what;
      std::string xml;
      std::string error;
   };
   std::vector<Case> const cases = {
      { "root in capitals", "<DEVICE-CONFIG " + header_attributes + "/>", "" },
      { "another root", "<device-configuration " + header_attributes + "/>", "Invalid tag type" },
      { "unknown model", summary_xml("model-no=\"CR-Other\" major-version=\"2\" minor-version=\"4\" timestamp=\"20261215 10:20:30\""),
        "The model number is not defined" },
      { "no model", summary_xml("major-version=\"2\" minor-version=\"4\" timestamp=\"20261215 10:20:30\""),
        "The model number is not defined" },
      { "unknown major", summary_xml("model-no=\"CR-Summit\" major-version=\"9\" minor-version=\"4\" timestamp=\"20261215 10:20:30\""),
        "Unsupported major version" },
      { "no timestamp", summary_xml("model-no=\"CR-Summit\" major-version=\"2\" minor-version=\"4\""), "Unknown date format" },
      { "bad timestamp", summary_xml("model-no=\"CR-Summit\" major-version=\"2\" minor-version=\"4\" timestamp=\"soon\""),
        "Unknown date format" },
      { "no major", summary_xml("model-no=\"CR-Summit\" minor-version=\"4\" timestamp=\"20261215 10:20:30\""),
        "Failed to get attribute \"major-version\" from element \"device-config\"" },
      { "bad setting id", summary_xml(header_attributes, "<setting id=\"x\"/>"),
        "Failed to get attribute \"id\" from element \"setting\"" },
   };
   for(auto const &c: cases)
   {
      std::string const file = lib.path("case.xml");
      write_file(file, c.xml);
      std::string const error = c.error.empty() ? "(nothing thrown)" : c.error;
      EXPECT_EQ(what_of([&] { ConfigSummary summary(file.c_str(), lib.library); }), error) << c.what;
   }

   EXPECT_EQ(what_of([&] { ConfigSummary summary(lib.path("missing.xml").c_str(), lib.library); })
                .rfind("Failed to open summary file name", 0),
      0u);
   EXPECT_THROW(ConfigSummary(lib.dir.str().c_str(), lib.library), Qel::Win32::OsException);
   write_file(lib.path("bad.xml"), "<device-config model-no=\"CR-Summit\"");
   EXPECT_THROW(ConfigSummary(lib.path("bad.xml").c_str(), lib.library), Qel::Xml::ParsingError);
}

TEST(ConfigSummary, SettingsThatDoNotRead)
{
   SummitLibrary lib;
   std::string const body =
      "<setting id=\"99\" name=\"Unknown\"><component>1</component></setting>"
      "<setting id=\"5\"><component>500</component></setting>"
      "<other id=\"3\"><component>1</component></other>"
      "<setting id=\"3\"><component name=\"Low\">500</component><component>1</component></setting>"
      "<setting id=\"2\"><component>north\n</component></setting>"
      "<setting id=\"3\"><component>1</component><component>2</component><component>3</component></setting>"
      "<setting id=\"4\"><component repeat-count=\"3\">1</component></setting>"
      "<setting id=\"4\"><component repeat-count=\"many\">1</component></setting>"
      "<SETTING id=\"4\"><c repeat-count=\"1\">5</c><c repeat-count=\"1\">e\n</c><c>4</c><x>d\n</x></SETTING>";
   ConfigSummary summary(*parsed(summary_xml(header_attributes, body)), lib.library);
   EXPECT_EQ(values_of(summary), (std::vector<std::string>{ "2:north", "4:5|e|4|d" }));
   std::vector<std::string> errors;
   for(auto const &error: summary.get_errors())
      errors.push_back(error.c_str());
   EXPECT_EQ(errors, (std::vector<std::string>{ "The setting, Low, has a value that is out of range",
                        "Failed to read a setting: Invalid component name",
                        "Failed to read a setting: Invalid component name",
                        "Failed to read a setting: Failed to get attribute \"repeat-count\" from element \"component\"" }));
}

TEST(ConfigSummary, AFailedReadChangesNothing)
{
   SummitLibrary lib;
   auto summary = fixed_summary(lib);
   setting_of(*summary, 3);
   auto bad = parsed(summary_xml(
      "model-no=\"CR-Summit\" major-version=\"3\" minor-version=\"1\" timestamp=\"20200101 00:00:00\"",
      "<setting id=\"3\"><component>1</component></setting><setting/>"));
   EXPECT_THROW(summary->read_xml(*bad), Qel::MsgExcept);
   EXPECT_EQ(summary->get_major_version(), 2);
   EXPECT_EQ(summary->get_minor_version(), 4);
   EXPECT_EQ(summary->size(), 1u);

   // a good read appends its settings and replaces the errors
   auto good = parsed(summary_xml(header_attributes, "<setting id=\"3\"><component>1</component><component>2</component></setting>"));
   summary->read_xml(*good);
   EXPECT_EQ(values_of(*summary), (std::vector<std::string>{ "3:0|0", "3:1|2" }));
}

TEST(ConfigSummary, SaveLeavesTheOldFileOnFailure)
{
   SummitLibrary lib;
   ConfigSummary summary(lib.library, 7, 2);
   std::string const missing_folder = lib.path("no/such/summary.xml");
   EXPECT_EQ(what_of([&] { summary.save(missing_folder.c_str()); }).rfind("Could not overwrite the file", 0), 0u);

   // a folder cannot be replaced, and nothing is left beside it
   std::filesystem::create_directories(lib.path("taken/inner"));
   EXPECT_THROW(summary.save(lib.path("taken").c_str()), Qel::Win32::OsException);
   EXPECT_TRUE(std::filesystem::is_directory(lib.path("taken/inner")));
   std::uint32_t entries = 0;
   for([[maybe_unused]] auto const &entry: std::filesystem::directory_iterator(lib.dir.path()))
      ++entries;
   EXPECT_EQ(entries, 2u);

   // an existing file is replaced whole
   std::string const file = lib.path("old.xml");
   write_file(file, std::string(10000, '#'));
   summary.save(file.c_str());
   EXPECT_EQ(read_file(file).find('#'), std::string::npos);
}

TEST(ConfigSummary, EachFaultOfTheDiskKeepsTheOldSummaryAndIsSaidInWords)
{
   SummitLibrary lib;
   ConfigSummary summary(lib.library, 7, 2);
   std::string const file = lib.path("old.xml");
   write_file(file, std::string(300, '#'));
   testsupport::expect_save_survives_faults(
      file,
      [&] {
         try
         {
            summary.save(file.c_str());
         }
         catch(Qel::Win32::OsException const &e)
         {
            return std::string(Qel::readable_error(e).c_str());
         }
         return std::string();
      },
      "the summary");
}

// save asks the library for the stylesheet's folder before it writes
// anything; no summary can be made without a library for it to meet: every
// way to make one looks the device up in the library first.
TEST(ConfigSummary, NoSummaryIsMadeWithoutALibrary)
{
   SummitLibrary lib;
   std::string const file = lib.path("kept.xml");
   write_file(file, summary_xml(header_attributes));
   SharedPtr<LibraryManager> const none;
   EXPECT_THROW(ConfigSummary(file.c_str(), none), Qel::SharedPtrException<LibraryManager>);
   EXPECT_THROW(ConfigSummary(*parsed(summary_xml(header_attributes)), none), Qel::SharedPtrException<LibraryManager>);
   EXPECT_THROW(ConfigSummary(none, 7, 2), Qel::SharedPtrException<LibraryManager>);
   Qel::Prydon::SettingsManager manager(none);
   EXPECT_THROW(ConfigSummary(manager, false), Qel::MsgExcept);
   EXPECT_EQ(read_file(file), summary_xml(header_attributes));
}

TEST(ConfigSummary, AddAndPushSettings)
{
   SummitLibrary lib;
   auto summary = fixed_summary(lib);
   auto range = setting_of(*summary, 3);
   EXPECT_EQ(setting_of(*summary, 3).get_rep(), range.get_rep());
   EXPECT_EQ(summary->size(), 1u);
   EXPECT_EQ(range->get_major_version(), 2);
   EXPECT_EQ(range->get_minor_version(), 4);
   EXPECT_EQ(range->get_comp(1)->get_minor_version(), 4);
   EXPECT_EQ(plain(*range), "0|0");

   SharedPtr<Setting> kept = range;
   EXPECT_EQ(what_of([&] { summary->add_setting(kept, 77); }), "ConfigSummary::add_setting: unsupported ID");
   EXPECT_EQ(kept.get_rep(), nullptr);
   EXPECT_EQ(range.get_reference_count(), 2);

   SharedPtr<Setting> other(new Setting(*lib.library->get_catalog(7, 3)->find_setting_id(3)));
   summary->push_setting(other);
   EXPECT_EQ(other->get_major_version(), 2);
   EXPECT_EQ(summary->size(), 2u);
}

TEST(ConfigSummary, EmptySummaryForAConverter)
{
   SummitLibrary lib;
   Qel::LgrDate const before = Qel::LgrDate::system();
   ConfigSummary summary(lib.library, 7, 3);
   EXPECT_STREQ(summary.get_model_no().c_str(), "CR-Summit");
   EXPECT_EQ(summary.get_minor_version(), 255);
   EXPECT_EQ(summary.get_serial_no(), 0u);
   EXPECT_GE(summary.get_time_stamp(), before);
   EXPECT_EQ(summary.get_catalog().get_rep(), lib.library->get_catalog(7, 3).get_rep());
   EXPECT_EQ(summary.size(), 0u);

   EXPECT_EQ(what_of([&] { ConfigSummary s(lib.library, 8, 2); }), "Invalid device type");
   EXPECT_EQ(what_of([&] { ConfigSummary s(lib.library, 7, 4); }), "Unsupported major version");
   EXPECT_THROW(ConfigSummary(SharedPtr<LibraryManager>(), 7, 2), Qel::SharedPtrException<LibraryManager>);
}
