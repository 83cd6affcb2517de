#include "settings/model/ConfigSummary.h"

#include "settings/model/tests/SummarySupport.h"

#include "expression/UserLocale.h"

#include "core/OStrAscStream.h"
#include "core/html/Tag.h"
#include "core/xml/Element.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

using namespace summary_support;

namespace
{
   std::string const catalog_text =
      "<setting id=\"2\" name=\"Station\"><string name=\"Station Name\" length=\"32\"/></setting>" +
      uint4_setting(3, "Range", "Low,Mid,High") +
      "<setting id=\"4\" name=\"Channels\" repeat-count=\"3\"><uint4 name=\"Chan\" min=\"0\" max=\"100\"/>"
      "<string name=\"Label\" length=\"16\"/></setting>"
      "<setting id=\"6\" name=\"Login\"><string name=\"Password\" length=\"16\" password=\"true\"/></setting>"
      "<setting id=\"7\" name=\"Speed\"><choice name=\"Speed\" length=\"16\" password=\"true\">"
      "<item name=\"Fast\" value=\"fast\"/><item name=\"Slow\" value=\"slow\"/></choice></setting>"
      "<setting id=\"9\" name=\"Key\"><tls-private-key name=\"Key\"/></setting>";

   struct ReportLibrary: LibraryDir
   {
      ReportLibrary(): LibraryDir({ { "summit.dd", device("CR-Summit", 7, catalog(2, catalog_text)) } }) { }
   };

   std::locale classic_locale() { return std::locale::classic(); }

   // The report in a "div", line ends dropped.
   std::string report_of(ConfigSummary const &summary)
   {
      Qel::Html::Tag div("div");
      summary.format_html(div);
      std::ostringstream out;
      if(div.format_start(out))
      {
         div.format_children(out);
         div.format_end(out);
      }
      std::string rtn;
      for(char c: out.str())
      {
         if(c != '\n')
            rtn += c;
      }
      return rtn;
   }

   class ConfigSummaryHtml: public ::testing::Test
   {
   protected:
      ConfigSummaryHtml(): saved(Qel::Expression::set_user_locale_source(&classic_locale)), summary(lib.library, 7, 2) { }
      ~ConfigSummaryHtml() override { Qel::Expression::set_user_locale_source(saved); }

      std::string report() const { return report_of(summary); }

      std::string date_line() const
      {
         Qel::OStrAscStream out;
         out.imbue(std::locale::classic());
         summary.get_time_stamp().format(out, "%#c<br>");
         return "<p>Configured on: " + std::string(out.str().c_str()) + "</p>";
      }

      Qel::Expression::UserLocaleSource saved;
      ReportLibrary lib;
      ConfigSummary summary;
   };

   std::string::size_type count_of(std::string const &text, std::string const &part)
   {
      std::string::size_type rtn = 0;
      for(auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
         ++rtn;
      return rtn;
   }

   std::string const header_row = "<tr><td><b>Setting Name</b></td><td><b>Setting Value</b></td></tr>";
}

TEST_F(ConfigSummaryHtml, EmptySummary)
{
   std::string const html = report();
   EXPECT_EQ(html,
      "<div><h2>Configuration of CR-Summit</h2>" + date_line() + "<hr><br><table border=\"1\">" + header_row +
         "</table></div>");
}

TEST_F(ConfigSummaryHtml, ErrorsBetweenTwoRules)
{
   ConfigSummary read(*[] {
      SharedPtr<Qel::Xml::Element> root(new Qel::Xml::Element);
      std::istringstream in("<device-config model-no=\"CR-Summit\" major-version=\"2\" minor-version=\"1\" "
                            "timestamp=\"20261215 10:20:30\"><setting id=\"4\"><component repeat-count=\"7\"/></setting>"
                            "<setting id=\"2\"><component>x</component><component>y</component></setting></device-config>");
      root->input(in);
      return root;
   }(), lib.library);
   ASSERT_EQ(read.get_errors().size(), 2u);
   std::string const html = report_of(read);
   std::string const errors = "<hr><br><font color=\"red\"><ul><li>Failed to read a setting: Invalid component name</li>"
                              "<li>Failed to read a setting: Invalid component name</li></ul></font><hr><br><table";
   EXPECT_NE(html.find(errors), std::string::npos) << html;
   EXPECT_EQ(count_of(html, "<hr><br>"), 2u);
}

TEST_F(ConfigSummaryHtml, ValuesMaskedAndEscaped)
{
   setting_of(summary, 2)->get_comp(0)->input_str("a<b>&c");
   setting_of(summary, 6)->get_comp(0)->input_str("abc");
   setting_of(summary, 7)->get_comp(0)->input_str("fast");
   setting_of(summary, 9)->get_comp(0)->input_str(
      "-----BEGIN RSA PRIVATE KEY-----\nAAECAwQ=\n-----END RSA PRIVATE KEY-----\n");
   std::string const html = report();
   EXPECT_NE(html.find("<tr><td><b>Station Name</b></td><td>a&lt;b&gt;&c</td></tr>"), std::string::npos) << html;
   EXPECT_NE(html.find("<tr><td><b>Password</b></td><td>***</td></tr>"), std::string::npos) << html;
   EXPECT_NE(html.find("<tr><td><b>Speed</b></td><td>Fast</td></tr>"), std::string::npos) << html;
   std::string const key_row = "<tr><td><b>Key</b></td><td>";
   auto const key = html.find(key_row);
   ASSERT_NE(key, std::string::npos) << html;
   auto const start = key + key_row.size();
   std::string const key_cell = html.substr(start, html.find("</td>", start) - start);
   EXPECT_GT(key_cell.size(), 40u);
   EXPECT_EQ(key_cell.find_first_not_of('*'), std::string::npos) << key_cell;

   setting_of(summary, 6)->get_comp(0)->input_str("");
   EXPECT_NE(report().find("<tr><td><b>Password</b></td><td></td></tr>"), std::string::npos);
}

TEST_F(ConfigSummaryHtml, RowsPerComponentAndLevelTables)
{
   auto range = setting_of(summary, 3);
   range->set_comp_int4(0, 1);
   range->set_comp_int4(1, 2);
   range->set_comp_int4(2, 3);
   auto channels = setting_of(summary, 4);
   put(*channels, 0, 0, "10");
   put(*channels, 0, 1, "north");
   put(*channels, 1, 0, "20");
   put(*channels, 1, 1, "south");
   std::string const html = report();
   std::string const table = "<table border=\"1\">" + header_row +
      "<tr><td><b>Low</b></td><td>1</td></tr>"
      "<tr><td><b>Mid</b></td><td>2</td></tr>"
      "<tr><td><b>High</b></td><td>3</td></tr>"
      "<tr><td><b>Channels</b></td><td><table>"
      "<tr><td><b>Chan</b></td><td><b>Label</b></td></tr>"
      "<tr><td><hr>10</td><td><hr>north</td></tr>"
      "<tr><td>20</td><td>south</td></tr>"
      "</table></td></tr></table>";
   EXPECT_NE(html.find(table), std::string::npos) << html;
}
