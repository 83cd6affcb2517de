/*
 * Pins the HTML report that compares two device summaries, down to the exact text of its body. The
 * report tests write small XML files, load them through read_summaries into two shared pointers
 * and pass those to make_report with the names to print. One test drives the SettingComparer
 * functor directly instead, to show how its count and its set of seen identifiers are carried
 * through two passes. Bodies are compared whole, so the order of the lines and every tag belong to
 * the expectation.
 */
#include "settings/panel/logic/SettingComparer.h"

#include "testsupport/SummaryFiles.h"

#include "core/html/Document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport::summary_files;
using Qel::SharedPtr;
using Qel::Prydon::ConfigSummary;
using SettingComparerHelpers::make_report;
using SettingComparerHelpers::read_summaries;

namespace
{
   std::string const results = "<h1>Comparison Results</h1>";
   // Speaks of values only: the cases below expect it even after a line saying that a setting is
   // present on one side alone.
   std::string const no_differences = "<p>There are no differences in setting values between the summaries.</p>";

   // The reports call settings 1, 2 and 5 Station, Gain and Channels. The line break that ends a
   // text value here does not appear in the report.
   std::string const common = setting_xml(1, "North\n") + setting_xml(2, "5") + setting_xml(5, "1,2", true);

   // The report body of two summary files compared by name.
   std::string compared(Files const &files, std::string const &first, std::string const &second)
   {
      // The two file names are the same on every call, so cases sharing one Files replace the
      // input of the case before. The report prints the names A and B, not these paths.
      std::string const a = files.write("a.xml", first);
      std::string const b = files.write("b.xml", second);
      SharedPtr<ConfigSummary> one, two;
      read_summaries(files.library, one, two, a.c_str(), b.c_str());
      return body_of(*make_report(one, two, "A", "B"));
   }

   // The paragraph for one setting with two values, A's first. Values are inserted as they are, so
   // a caller passes markup characters already escaped.
   std::string differ(std::string const &name, std::string const &first, std::string const &second)
   {
      return "<p>Setting <tt>" + name + "</tt> values differ:<blockquote><p>A:<br><pre>" + first +
         "</pre></p><p>B:<br><pre>" + second + "</pre></p></blockquote>";
   }
}

TEST(SettingComparer, ReportsOfTwoSummariesOfOneType)
{
   Files files;
   struct Case
   {
      char const *what;
      std::string first;
      std::string second;
      std::string body;
   };
   // In the password case "one" and "two" are reported as different, yet both values print blank.
   // In the last case setting 4 differs, 1.0 against 2.0, without giving a line, and setting 2
   // stands twice in the second summary but is reported once. Channels "1,2" prints as two lines,
   // 1 and 2.
   std::vector<Case> const cases = {
      { "identical", common, common, results + no_differences },
      { "only in the second", common, common + setting_xml(6, "3"),
         results + "<p>Setting <tt>Offset</tt> is present in B but not in A.</p>" + no_differences },
      { "only in the first", setting_xml(6, "3") + common, common,
         results + "<p>Setting <tt>Offset</tt> is present in A but not in B.</p>" + no_differences },
      { "a case-only difference", common, setting_xml(1, "NORTH\n") + setting_xml(2, "5") + setting_xml(5, "1,2", true),
         results + differ("Station", "North", "NORTH") },
      { "levels on lines of their own", common, setting_xml(1, "North\n") + setting_xml(2, "5") + setting_xml(5, "1,3", true),
         results + differ("Channels", "1\n2", "1\n3") },
      { "markup characters stay text", setting_xml(1, "a&lt;b&amp;c&gt;d\n"), setting_xml(1, "x\n"),
         results + differ("Station", "a&lt;b&amp;c&gt;d", "x") },
      { "a password is blank on its side", setting_xml(3, "one\n"), setting_xml(3, "two\n"),
         results + differ("Secret", "", "") },
      { "read-only settings never", setting_xml(4, "1.0\n"),
         setting_xml(4, "2.0\n") + setting_xml(2, "5") + setting_xml(2, "6"),
         results + "<p>Setting <tt>Gain</tt> is present in B but not in A.</p>" + no_differences },
   };
   for(auto const &c: cases)
      EXPECT_EQ(compared(files, summary_xml(c.first), summary_xml(c.second)), c.body) << c.what;
}

TEST(SettingComparer, TheCountComesBackInTheReturnedCopy)
{
   Files files;
   SharedPtr<ConfigSummary> one(new ConfigSummary(files.write("a.xml", summary_xml(common)).c_str(), files.library));
   SharedPtr<ConfigSummary> two(new ConfigSummary(
      files.write("b.xml", summary_xml(setting_xml(1, "South\n") + setting_xml(2, "6"))).c_str(), files.library));
   SharedPtr<Qel::Html::Document> report(new Qel::Html::Document(""));
   Qel::StrAsc const a("A"), b("B");
   SettingComparer::seen_type seen;
   // std::for_each works on a copy of the functor, so the count has to be read from the object it
   // returns. The identifiers arrive in the caller's own set, which is how the second pass gets to
   // know them.
   SettingComparer const done = std::for_each(one->begin(), one->end(), SettingComparer(two, report, a, b, seen));
   // Station and Gain differ, which makes 2. Channels is missing from the second summary; that
   // adds a line to the report but nothing to the count.
   EXPECT_EQ(done.get_differences(), 2);
   EXPECT_EQ(seen, (SettingComparer::seen_type{ 1, 2, 5 }));
   // the second pass finds every identifier seen
   SettingComparer const back = std::for_each(two->begin(), two->end(), SettingComparer(one, report, b, a, seen));
   // The second pass runs with the summaries and their names swapped. It adds neither to the count
   // nor to the text, so the report below holds the lines of the first pass only.
   EXPECT_EQ(back.get_differences(), 0);
   EXPECT_EQ(body_of(*report), differ("Station", "North", "South") + differ("Gain", "5", "6") +
      "<p>Setting <tt>Channels</tt> is present in A but not in B.</p>");
}

TEST(SettingComparer, SummariesThatCannotBeCompared)
{
   Files files;
   std::string const wren = files.write("wren.xml", summary_xml(common));
   std::string const finch = files.write("finch.xml", summary_xml(setting_xml(2, "5"), "Finch"));
   // Three ways to fail: a tag that is not closed, well-formed XML with another root element, and
   // a path where no file was written.
   std::string const broken = files.write("broken.xml", "<device-config");
   std::string const other_root = files.write("other.xml", "<other/>");
   std::string const missing = (files.dir / "missing.xml").string();
   struct Case
   {
      char const *what;
      std::string first;
      std::string second;
      std::string body;
   };
   // When the first file is broken the second is called not valid too, although the same wren.xml
   // is accepted as the first file in the cases after it. A broken second file leaves the first
   // unmentioned.
   std::vector<Case> const cases = {
      { "other device types", wren, finch,
         "<p>Error: The device type for " + wren + ", Wren, does not match the device type for " + finch + ", Finch</p>" },
      { "a broken first file names both", broken, wren,
         "<p>Error: " + broken + " is not valid.</p><p>Error: " + wren + " is not valid.</p>" },
      { "a broken second file", wren, other_root, "<p>Error: " + other_root + " is not valid.</p>" },
      { "a missing second file", wren, missing, "<p>Error: " + missing + " is not valid.</p>" },
   };
   for(auto const &c: cases)
   {
      // Both pointers start empty in every case, because read_summaries keeps a summary that it is
      // given instead of reading the file.
      SharedPtr<ConfigSummary> one, two;
      read_summaries(files.library, one, two, c.first.c_str(), c.second.c_str());
      EXPECT_EQ(body_of(*make_report(one, two, c.first.c_str(), c.second.c_str())), c.body) << c.what;
   }
}

TEST(SettingComparer, AGivenSummaryIsNotReadAndHasItsPlaceAsItsName)
{
   Files files;
   SharedPtr<ConfigSummary> given(
      new ConfigSummary(files.write("a.xml", summary_xml(setting_xml(2, "5"))).c_str(), files.library));
   // The first pointer shares the summary already loaded and the second is empty, so only the
   // second file is to be read. The empty name passed for the first is therefore not treated as a
   // file that failed.
   SharedPtr<ConfigSummary> first = given, second;
   std::string const other = files.write("b.xml", summary_xml(setting_xml(2, "7")));
   read_summaries(files.library, first, second, "", other.c_str());
   // The same object, not an equal one, shows that nothing was loaded in its place.
   EXPECT_EQ(first.get_rep(), given.get_rep());
   ASSERT_NE(second.get_rep(), nullptr);
   EXPECT_EQ(body_of(*make_report(first, second, "", other.c_str())),
      results + "<p>Setting <tt>Gain</tt> values differ:<blockquote><p>the first summary:<br><pre>5</pre></p><p>" +
         other + ":<br><pre>7</pre></p></blockquote>");
   // With neither summaries nor names, make_report accepts the null pointers and falls back to the
   // place of each in its error lines.
   SharedPtr<ConfigSummary> none;
   EXPECT_EQ(body_of(*make_report(none, none, "", "")),
      "<p>Error: the first summary is not valid.</p><p>Error: the second summary is not valid.</p>");
}

TEST(SettingComparer, LoadErrorsInRedAboveTheComparison)
{
   Files files;
   // The value 500 is refused while loading, and Gain then shows up as a load error only, not as
   // present in A alone. Setting 1 after it still loads; otherwise Station would be reported as
   // present in B but not in A.
   std::string const body = compared(files, summary_xml(setting_xml(2, "500") + setting_xml(1, "x\n")),
      summary_xml(setting_xml(1, "x\n")));
   EXPECT_EQ(body,
      "<font color=\"red\"><b><p>There were errors encountered while loading A</p></b>"
      "<ul><li>The setting, Gain, has a value that is out of range</li></ul></font>" +
         results + no_differences);
}
