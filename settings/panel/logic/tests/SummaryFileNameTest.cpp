/*
 * Checks the default file name made for a summary from its model, its serial number and its date,
 * joined by hyphens. The first two tests pass these parts directly, and the last one takes them
 * from a loaded ConfigSummary.
 */
#include "settings/panel/logic/SummaryFileName.h"

#include "testsupport/SummaryFiles.h"

#include "settings/model/ConfigSummary.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

namespace
{
   // Groups thousands with dots, as many users' locales do.
   struct Grouping: std::numpunct<char>
   {
      char do_thousands_sep() const override { return '.'; }
      // The byte 3 is a group size: a stream using this locale prints 1234567 as 1.234.567.
      std::string do_grouping() const override { return "\3"; }
   };

   // Swaps the global locale for its own lifetime. The destructor restores the old one, so the
   // grouping does not reach later tests.
   struct GlobalLocale
   {
      explicit GlobalLocale(std::locale const &locale): old(std::locale::global(locale)) { }
      ~GlobalLocale() { std::locale::global(old); }
      std::locale old;
   };
}

TEST(SummaryFileName, ModelSerialAndDate)
{
   // The locale owns the facet and deletes it. A serial number of 0 is left out of the name below.
   GlobalLocale const grouped(std::locale(std::locale::classic(), new Grouping));
   Qel::LgrDate const stamp = Qel::LgrDate::from_str("20261215 10:20:30");
   struct Case
   {
      std::uint32_t serial;
      char const *name;
   };
   std::vector<Case> const cases = {
      { 0, "CR6-20261215.xml" }, { 123, "CR6-123-20261215.xml" }, { 1234567, "CR6-1234567-20261215.xml" } };
   for(auto const &c: cases)
      EXPECT_STREQ(default_summary_file_name("CR6", c.serial, stamp).c_str(), c.name) << c.serial;
}

TEST(SummaryFileName, AModelNumberThatIsNoPlainNameIsMadeOne)
{
   Qel::LgrDate const stamp = Qel::LgrDate::from_str("20261215 10:20:30");
   struct Case
   {
      char const *model;
      char const *name;
   };
   // One underscore replaces one character, so "../../" becomes six. A dot inside the name stays,
   // as in CR1000.v2, while those at the start or end are replaced.
   std::vector<Case> const cases = {
      { "../../etc/x", "______etc_x-20261215.xml" },
      { "CR6\nX", "CR6_X-20261215.xml" },
      { "a\\b\tc\x7f", "a_b_c_-20261215.xml" },
      { "CR1000.v2", "CR1000.v2-20261215.xml" },
      { "x..", "x__-20261215.xml" },
   };
   for(auto const &c: cases)
      EXPECT_STREQ(default_summary_file_name(c.model, 0, stamp).c_str(), c.name) << c.model;
}

TEST(SummaryFileName, FromTheSummarysOwnTimeStamp)
{
   using namespace testsupport::summary_files;
   Files files;
   // One second before midnight, so a shift to a later time would show up as the next day.
   std::string const file = files.write("old.xml", summary_xml(setting_xml(2, "5"), "Wren", "20190301 23:59:59"));
   Qel::Prydon::ConfigSummary summary(file.c_str(), files.library);
   EXPECT_STREQ(default_summary_file_name(summary).c_str(), "Wren-20190301.xml");
}
