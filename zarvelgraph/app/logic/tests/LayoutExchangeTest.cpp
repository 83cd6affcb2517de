/*
 * Checks both directions of the exchange with a graph layout program: the DOT text written for it
 * and the plain output read back. The writing tests compare text from write_dot, while the reading
 * tests feed short records through read() and look at the resulting nodes, edges, size and first
 * unreadable line. Positions arrive in inches with y pointing up and leave as pixels with y
 * pointing down. A fixed resolution and a predictable number generator make the expected pixels
 * exact.
 */
#include "zarvelgraph/app/logic/LayoutExchange.h"
#include <gtest/gtest.h>
#include <locale>
#include <sstream>

using namespace GraphLayout;

namespace
{
   DotAttributes attributes()
   {
      return make_dot_attributes(12, "Sans");
   }

   // The two resolutions differ so that swapped axes would show. The function passed last stands
   // in for a random choice below n; giving n - 1 makes the place of a node outside the graph
   // predictable.
   PlainLayout read(std::string const &text, double ppi_x = 96, double ppi_y = 72)
   {
      std::istringstream in(text);
      return read_plain(in, ppi_x, ppi_y, [](int n) { return n - 1; });
   }

   // Sets the global C++ locale for one test, when the system has it.
   class GlobalLocale
   {
   public:
      explicit GlobalLocale(char const *name):
         saved(std::locale())
      {
         // An unknown name makes the std::locale constructor throw before the global locale is
         // touched, so set stays false and nothing has changed.
         try
         {
            std::locale::global(std::locale(name));
            set = true;
         }
         catch(std::runtime_error const &)
         {
            // the system lacks the locale: available() says so and the test skips
         }
      }
      // Runs on a skip or a failed assertion too, so the changed locale cannot leak into later
      // tests. Without a change it puts back the same locale.
      ~GlobalLocale()
      { std::locale::global(saved); }
      bool available() const
      { return set; }

   private:
      std::locale saved;
      bool set = false;
   };
}

// Pins the whole text, order included. A locked node gets a position ending in an exclamation mark
// and a pin; the others get neither. Numbers have six significant digits, so 123456789 becomes
// 1.23457e+08, and quotes and backslashes in a name are escaped.
TEST(LayoutExchange, DotTextOfAFixedGraph)
{
   std::vector<DotNode> nodes(3);
   nodes[0].address = 12;
   nodes[0].has_device = true;
   nodes[0].device_name = "Station";
   nodes[1].address = 7;
   nodes[2].address = 1;
   nodes[2].has_device = true;
   nodes[2].device_name = "a \"b\" \\c";
   nodes[2].locked = true;
   nodes[2].x = 1.5;
   nodes[2].y = 123456789;
   std::vector<DotLink> links{{12, 7, 300}, {7, 1, 5}};
   std::ostringstream out;
   write_dot(out, attributes(), nodes, links);
   EXPECT_EQ(
      "graph \"g\" {\n"
      "graph [\n"
      "overlap = \"false\"\n"
      "orientation = \"portrait\"\n"
      "epsilon = \".001\"\n"
      "splines = \"false\"\n"
      "pack = \"false\"\n"
      "sep = \".25\"\n"
      "]\n"
      "node [\n"
      "fontsize = \"12\"\n"
      "fontname = \"Sans\"\n"
      "shape = \"rectangle\"\n"
      "]\n"
      "edge [\n"
      "fontsize = \"12\"\n"
      "fontname = \"Sans\"\n"
      "splines = \"false\"\n"
      "]\n"
      "\"12\" [\n"
      "label = \"  12  Station  \"\n"
      "];\n"
      "\"7\" [\n"
      "label = \"  7   \"\n"
      "];\n"
      "\"1\" [\n"
      "label = \"  1  a \\\"b\\\" \\\\c  \"\n"
      "pos = \"1.5,1.23457e+08!\"\n"
      "pin = \"true\"\n"
      "];\n"
      "\"12\" -- \"7\" [\n"
      "label = \"300\"\n"
      "];\n"
      "\"7\" -- \"1\" [\n"
      "label = \"5\"\n"
      "];\n"
      "}\n",
      out.str());
}

TEST(LayoutExchange, AnEmptyGraphIsStillADescription)
{
   std::ostringstream out;
   write_dot(out, attributes(), {}, {});
   std::string const text = out.str();
   EXPECT_EQ(0u, text.find("graph \"g\" {\ngraph [\n"));
   EXPECT_NE(std::string::npos, text.find("sep = \".25\"\n]\nnode [\n"));
   // The last 22 characters are the end of the edge defaults and the closing brace: 18 for the
   // splines line, 2 for the bracket line and 2 for the brace line. Nothing may stand between them
   // when there are no nodes or links.
   EXPECT_EQ("splines = \"false\"\n]\n}\n", text.substr(text.size() - 22));
}

// Turkish formatting writes a decimal comma and groups thousands with a point, so 1.5 could turn
// into 1,5 and 1234 into 1.234. Either would break the DOT syntax or change the value.
TEST(LayoutExchange, NumbersIgnoreTheProgramsLocale)
{
   GlobalLocale turkish("tr_TR.UTF-8");
   if(!turkish.available())
      GTEST_SKIP() << "no tr_TR.UTF-8 locale";
   std::vector<DotNode> nodes(1);
   nodes[0].address = 3;
   nodes[0].locked = true;
   nodes[0].x = 1.5;
   nodes[0].y = 1234;
   std::ostringstream out;
   write_dot(out, make_dot_attributes(1000, "F"), nodes, {});
   EXPECT_NE(std::string::npos, out.str().find("pos = \"1.5,1234!\"\n"));
   EXPECT_NE(std::string::npos, out.str().find("fontsize = \"1000\"\n"));
   auto const layout = read("graph 1 2.5 2\nnode 3 1.5 0.5 x\nstop\n");
   ASSERT_EQ(1u, layout.nodes.size());
   // Reading must take the point as the decimal sign too: 1.5 inches at 96 pixels an inch is 144.
   EXPECT_EQ(144, layout.nodes[0].x);
}

TEST(LayoutExchange, FieldsSplitOnBlanksOutsideQuotes)
{
   struct Case
   {
      char const *line;
      std::vector<StrAsc> fields;
   } const cases[] = {
      {"", {}},
      {"   ", {}},
      {"node  12   1.5", {"node", "12", "1.5"}},
      {"edge 1 2 \"a b\" \"\" z", {"edge", "1", "2", "a b", "", "z"}},
      // an opening quote keeps what came before it in the field
      {"x\"in side\"y", {"xin side", "y"}},
      {"open \"never closed", {"open", "never closed"}},
      {"tab\tstays", {"tab\tstays"}},
   };
   for(auto const &c: cases)
      EXPECT_EQ(c.fields, split_plain_fields(c.line)) << c.line;
}

// The size is 4.5 * 96 = 432 by 2.25 * 72 = 162. Node 12 lies 0.5 * 72 = 36 above the bottom,
// hence 162 - 36 = 126 from the top. Record names match in either case, and the node after stop is
// not read.
TEST(LayoutExchange, PlainOutputPlacesNodesInPixelsWithYFlipped)
{
   auto const layout = read(
      "graph 1 4.5 2.25\n"
      "node 12 1 0.5 0.8 0.5 \"  12  Station  \" solid rectangle black lightgrey\n"
      "NODE 7 2.25 2 0.8 0.5 \"  7   \" solid rectangle black lightgrey\n"
      "edge 12 7 4 1 1 1.5 1.5 2 2 2.25 2 300 1.6 1.2 solid black\n"
      "stop\n"
      "node 99 1 1 1 1 x solid rectangle black lightgrey\n");
   EXPECT_TRUE(layout.has_graph);
   EXPECT_EQ(1, layout.scale);
   EXPECT_EQ(432, layout.width);
   EXPECT_EQ(162, layout.height);
   ASSERT_EQ(2u, layout.nodes.size());
   EXPECT_EQ(12, layout.nodes[0].address);
   EXPECT_EQ(96, layout.nodes[0].x);
   EXPECT_EQ(162 - 36, layout.nodes[0].y);
   EXPECT_EQ(7, layout.nodes[1].address);
   EXPECT_EQ(216, layout.nodes[1].x);
   EXPECT_EQ(162 - 144, layout.nodes[1].y);
   ASSERT_EQ(1u, layout.edges.size());
   EXPECT_EQ(12, layout.edges[0].tail);
   EXPECT_EQ(7, layout.edges[0].head);
   // The label's position in the record depends on the point count: after the 4 come eight
   // coordinates, and the ninth field is the label.
   EXPECT_EQ(StrAsc("300"), layout.edges[0].label);
   EXPECT_FALSE(layout.unreadable_line);
}

// A coordinate that comes out below 0 is replaced by a generated one within the graph. Node 1 has
// x = -48 on a width of 96, giving 95; node 2 has y = 72 - 108 = -36 on a height of 72, giving 71.
TEST(LayoutExchange, NegativeCoordinatesLandInsideTheGraph)
{
   // the test's generator gives size - 1
   auto const layout = read("graph 1 1 1\nnode 1 -0.5 0.5\nnode 2 0.5 1.5\n\n");
   ASSERT_EQ(2u, layout.nodes.size());
   EXPECT_EQ(95, layout.nodes[0].x);
   EXPECT_EQ(36, layout.nodes[0].y);
   EXPECT_EQ(48, layout.nodes[1].x);
   EXPECT_EQ(71, layout.nodes[1].y);
   // before any graph record the size is 0
   auto const early = read("node 1 -1 1\ngraph 1 1 1\n\n");
   ASSERT_EQ(1u, early.nodes.size());
   // With a size of 0 the result is 0, not the -1 that the test's generator would return for 0.
   EXPECT_EQ(0, early.nodes[0].x);
   EXPECT_EQ(0, early.nodes[0].y);
}

TEST(LayoutExchange, TheEndOfTheRecords)
{
   // no stop: read to the end, but a last line without its line feed is not used
   auto const open_end = read("graph 1 1 1\nnode 1 1 1\nnode 2 1 1");
   ASSERT_EQ(1u, open_end.nodes.size());
   EXPECT_EQ(1, open_end.nodes[0].address);
   // "stop" in any case ends the reading
   EXPECT_TRUE(read("graph 1 1 1\nSTOP\nnode 1 1 1\n").nodes.empty());
   EXPECT_TRUE(read("").nodes.empty());
}

// The line number counts from 1 and names the first bad record, even when later ones are bad as
// well. Reading goes on after it. A node without a usable graph record before it is still kept,
// though a line is reported.
TEST(LayoutExchange, RecordsLackingAFieldAreSkippedAndReported)
{
   struct Case
   {
      char const *text;
      std::size_t nodes;
      std::size_t edges;
      // Empty when every record could be used. Unknown records such as legend do not count as
      // unreadable.
      std::optional<std::size_t> unreadable;
   } const cases[] = {
      {"graph 1 1 1\nnode 1 1 1\nedge 1 2 0 lbl\nstop\n", 1, 1, std::nullopt},
      {"node 1 1 1\nstop\n", 1, 0, 1},
      {"graph 1 1\nnode 1 1 1\nstop\n", 1, 0, 1},
      {"graph 1 1 1\nnode 1 1\nnode 2 1 1\nstop\n", 1, 0, 2},
      {"graph 1 1 1\nnode x 1 1\nnode 2 nan 1\nnode 3 1 inf\nstop\n", 0, 0, 2},
      {"graph 1 1 1\nnode 1 1 1 \nedge 1 2 2 1 1 1\nstop\n", 1, 0, 3},
      {"graph 1 1 1\nedge 1 2 -1 x\nedge 1 2 99999999999 x\nstop\n", 0, 0, 2},
      {"graph 1 1 1\nedge 1 2 1 1 x lbl\nstop\n", 0, 0, 2},
      {"graph 1 1 1\nedge 1 2 1 1 1 lbl\nstop\n", 0, 1, std::nullopt},
      // trailing garbage after a number is ignored, as the C conversions do
      {"graph 1 1in 1\nnode 4x 1.5y 1\nstop\n", 1, 0, std::nullopt},
      {"graph 1 1 1\nlegend whatever\n\nstop\n", 0, 0, std::nullopt},
   };
   for(auto const &c: cases)
   {
      auto const layout = read(c.text);
      EXPECT_EQ(c.nodes, layout.nodes.size()) << c.text;
      EXPECT_EQ(c.edges, layout.edges.size()) << c.text;
      EXPECT_EQ(c.unreadable, layout.unreadable_line) << c.text;
   }
   EXPECT_EQ(StrAsc("Layout output unreadable at line 12"), unreadable_text(12));
}
