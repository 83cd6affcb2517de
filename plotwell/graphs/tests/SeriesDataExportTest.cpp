/*
 * Exports small charts as delimited text, XML and HTML and compares the result with exact strings
 * or, for XML, with the tree that pugixml reads back. Most tests share one two-series chart whose
 * null point, unequal lengths and awkward title bring out the edge cases. The text and HTML
 * exports lay out one row per point index up to the longest series, while XML nests points under
 * their series. The last two tests save to disk and check how failures are reported.
 */
#include "plotwell/graphs/TSeriesDataHTML.h"
#include "plotwell/graphs/TSeriesDataText.h"
#include "plotwell/graphs/TSeriesDataXML.h"

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"

#include "testsupport/SaveFaults.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/BusyLog.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace
{
   using namespace Plotwell;

   // Two series: "Temp" with three points, the second null, and a shorter
   // "RH, %" with one; the first point of Temp carries a label.
   struct TwoSeries
   {
      // Has to stay the first member: temp and rh are references into it, and members are
      // initialised in the order of declaration.
      Chart::Chart chart;
      Chart::Series &temp = chart.AddSeries(Chart::SeriesKind::Line);
      Chart::Series &rh = chart.AddSeries(Chart::SeriesKind::Line);
      TwoSeries()
      {
         temp.Title = "Temp";
         temp.AddXY(1, 20.5, "first");
         // The 0 given as Y must not show up in an export; a null point leaves its cell empty.
         temp.AddNullXY(2, 0);
         temp.AddXY(3, -0.125);
         rh.Title = "RH, \"%\"";
         rh.AddXY(1, 55);
      }
   };

   // A quote inside a quoted text is doubled, so RH, "%" becomes "RH, ""%""", while numbers stay
   // unquoted. Row 2 is "2,," because Temp is null there and the other series has already ended.
   TEST(SeriesDataText, CommaAndDoubleQuotesGiveCsvWithEveryRowOfTheLongestSeries)
   {
      TwoSeries g;
      TSeriesDataText csv(g.chart, nullptr, ',', "\"");
      EXPECT_EQ(csv.SaveToString(),
         "\"X\",\"Temp\",\"RH, \"\"%\"\"\"\r\n"
         "1,20.5,55\r\n"
         "2,,\r\n"
         "3,-0.125,\r\n");
   }

   TEST(SeriesDataText, IndexLabelsSeparatorAndQuotesAsAsked)
   {
      TwoSeries g;
      struct Case
      {
         char separator;
         std::string quotes;
         bool header, index, labels;
         // Columns come in the order index, label, X, Y, with the index counted from 0. An empty
         // label still gets its quotes, and a null Y keeps the separator before it, as in
         // "1;'';2;".
         std::string text;
      } const cases[] = {
         {'\t', "", false, false, false, "1\t20.5\r\n2\t\r\n3\t-0.125\r\n"},
         {';', "'", true, true, true, "'Index';'Label';'X';'Temp'\r\n0;'first';1;20.5\r\n1;'';2;\r\n2;'';3;-0.125\r\n"},
         {' ', "\"", false, true, false, "0 1 20.5\r\n1 2 \r\n2 3 -0.125\r\n"},
      };
      for(Case const &c: cases)
      {
         // Passing a series restricts the export to it; nullptr in the other tests takes all of
         // them.
         TSeriesDataText text(g.chart, &g.temp, c.separator, c.quotes);
         text.IncludeHeader = c.header;
         text.IncludeIndex = c.index;
         text.IncludeLabels = c.labels;
         EXPECT_EQ(text.SaveToString(), c.text) << "separator " << int(c.separator);
      }
   }

   // Numbers are written with just enough digits to read back as the same double, down to the
   // smallest denormal, -5e-324. NaN and infinity become the words NAN and INF, unlike a null
   // point, which is left blank. The three rows make one busy pass with a total of 3 that ends at
   // step 3.
   TEST(SeriesDataText, NumbersReadBackExactlyAndLongExportsShowProgress)
   {
      Chart::Chart chart;
      Chart::Series &series = chart.AddSeries(Chart::SeriesKind::Line);
      series.AddXY(0.1, 1.0 / 3);
      series.AddXY(1e300, std::numeric_limits<double>::quiet_NaN());
      series.AddXY(-5e-324, std::numeric_limits<double>::infinity());
      testsupport::plotwell::BusyLog busy;
      TSeriesDataText text(chart, nullptr, ',', "");
      text.IncludeHeader = false;
      std::string const out = text.SaveToString();
      EXPECT_EQ(out, "0.1,0.3333333333333333\r\n1e+300,NAN\r\n-5e-324,INF\r\n");
      EXPECT_EQ(std::stod("0.3333333333333333"), 1.0 / 3);
      EXPECT_EQ(busy.totals, std::vector<std::int64_t>{3});
      EXPECT_EQ(busy.steps.back(), 3);
      EXPECT_EQ(busy.ended, 1);
   }

   TEST(SeriesDataXML, ParsesBackWithTitlesPointsAndColours)
   {
      TwoSeries g;
      // The literal is split before the C because C is a hex digit and would be read as part of
      // the \xB0 escape.
      g.temp.Title = std::string("T<&>\x01 \xB0" "C");   // a control and a code page 1252 degree sign
      g.temp.Color = Chart::RGBColor(255, 0, 16);
      TSeriesDataXML xml(g.chart);
      xml.IncludeColors = true;
      xml.IncludeIndex = true;
      xml.IncludeLabels = true;
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_string(xml.SaveToString().c_str()));
      pugi::xml_node const chart = doc.child("chart");
      pugi::xml_node const first = chart.child("series");
      // XML 1.0 does not allow the control character 0x01, so U+FFFD (EF BF BD) stands in its
      // place, and the degree sign arrives as UTF-8. The markup characters are escaped in the file
      // and restored by the parser.
      EXPECT_STREQ(first.attribute("title").value(), "T<&>\xEF\xBF\xBD \xC2\xB0" "C");
      EXPECT_STREQ(first.attribute("kind").value(), "Line");
      // Two hex digits each for red, green and blue: 255, 0, 16 give ff, 00, 10.
      EXPECT_STREQ(first.attribute("color").value(), "#ff0010");
      pugi::xml_node const points = first.child("points");
      EXPECT_EQ(points.attribute("count").as_int(), 3);
      pugi::xml_node const p0 = points.child("point");
      EXPECT_EQ(p0.attribute("index").as_int(), 0);
      EXPECT_STREQ(p0.attribute("label").value(), "first");
      EXPECT_EQ(p0.attribute("X").as_double(), 1);
      EXPECT_EQ(p0.attribute("Y").as_double(), 20.5);
      pugi::xml_node const p1 = p0.next_sibling("point");
      // A null point is marked by its own attribute and carries no Y at all, so a reader cannot
      // mistake it for zero.
      EXPECT_STREQ(p1.attribute("null").value(), "true");
      EXPECT_TRUE(p1.attribute("Y").empty());
      EXPECT_STREQ(first.next_sibling("series").attribute("title").value(), "RH, \"%\"");
   }

   TEST(SeriesDataXML, WithoutHeaderAndColoursOnlyThePoints)
   {
      TwoSeries g;
      TSeriesDataXML xml(g.chart, &g.rh);
      xml.IncludeHeader = false;
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_string(xml.SaveToString().c_str()));
      pugi::xml_node const series = doc.child("chart").child("series");
      // pugixml returns an empty handle for an absent attribute, so these checks mean that title
      // and color were not written. IncludeColors is not set here, so colours are off by default.
      EXPECT_TRUE(series.attribute("title").empty());
      EXPECT_TRUE(series.attribute("color").empty());
      EXPECT_TRUE(series.next_sibling("series").empty()) << "one series asked for";
   }

   // A null point and a series that has run out look the same here: an empty cell, which keeps
   // each row at the width of the header.
   TEST(SeriesDataHTML, ATableOfTheSameColumnsWithTextsEscaped)
   {
      TwoSeries g;
      g.rh.Title = "<b>RH</b>";
      TSeriesDataHTML html(g.chart);
      EXPECT_EQ(html.SaveToString(),
         "<table border=\"1\">\r\n"
         "<tr><th>X</th><th>Temp</th><th>&lt;b&gt;RH&lt;/b&gt;</th></tr>\r\n"
         "<tr><td>1</td><td>20.5</td><td>55</td></tr>\r\n"
         "<tr><td>2</td><td></td><td></td></tr>\r\n"
         "<tr><td>3</td><td>-0.125</td><td></td></tr>\r\n"
         "</table>\r\n");
   }

   TEST(SeriesData, AnExportThatFailsLeavesTheEarlierFileAndSaysWhy)
   {
      TwoSeries g;
      // more than the 100 bytes after which the disk fills
      g.rh.Title = std::string(200, 'r');
      testsupport::ScratchDir dir;
      auto const file = dir / "data.csv";
      testsupport::write_file(file, "an earlier export\r\n");
      TSeriesDataText text(g.chart, nullptr, ',', "\"");
      // The callback reports the outcome of one save as text: the error's message, or an empty
      // string on success. Other exception types pass through. Both returns are std::string
      // because a lambda with a deduced return type needs them to agree.
      testsupport::expect_save_survives_faults(
         file,
         [&] {
            try
            {
               text.SaveToFile(file.string());
            }
            catch(EExportFileError const &error)
            {
               return std::string(error.what());
            }
            return std::string();
         },
         "the data export");
   }

   TEST(SeriesData, AFileThatCannotBeWrittenIsAnErrorAndAnEmptyChartExportsNoRows)
   {
      TwoSeries g;
      testsupport::ScratchDir dir;
      TSeriesDataHTML html(g.chart);
      // The missing folder is not created but reported, and the same exporter object can save
      // again afterwards.
      EXPECT_THROW(html.SaveToFile((dir.path() / "no such folder" / "x.htm").string()), EExportFileError);
      std::string const name = (dir.path() / "x.htm").string();
      html.SaveToFile(name);
      EXPECT_TRUE(std::filesystem::exists(name));

      Chart::Chart empty;
      // Without a series there is not even an X column, so what remains is an empty header line or
      // an empty table row.
      EXPECT_EQ(TSeriesDataText(empty, nullptr, ',', "\"").SaveToString(), "\r\n");
      EXPECT_EQ(TSeriesDataHTML(empty).SaveToString(), "<table border=\"1\">\r\n<tr></tr>\r\n</table>\r\n");
   }
}
