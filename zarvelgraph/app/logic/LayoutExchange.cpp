/*
 * Turns nodes and links into DOT text, and plain output into pixel positions and edge labels.
 * make_dot_attributes prepares the blocks that write_dot puts ahead of the nodes and links. On the
 * way back, read_plain cuts each line with split_plain_fields, converts the fields with the
 * leading_ helpers and keeps the records that are complete. A bad record is skipped without ending
 * the read, and only the first one's line number is kept. The graph record has to come before the
 * nodes, since their placement uses its width and height.
 */
#include "zarvelgraph/app/logic/LayoutExchange.h"
#include "core/Ascii.h"
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

namespace GraphLayout
{
   namespace
   {
      // Puts a backslash before each double quote and backslash, so that neither can end the
      // quoted DOT string early.
      StrAsc quoted(StrAsc const &text)
      {
         StrAsc rtn;
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            char const c = text[i];
            if(c == '"' || c == '\\')
               rtn += '\\';
            rtn += c;
         }
         return rtn;
      }

      // The stream's default precision keeps six significant digits: 1234.5678 is written as
      // 1234.57.
      StrAsc number_text(double value)
      {
         std::ostringstream out;
         out.imbue(std::locale::classic());
         out << value;
         return StrAsc(out.str().c_str());
      }

      // The leading number of a field as the C library's conversions take it
      // (blanks skipped, anything after the number ignored), in the classic
      // locale; nothing when the field does not begin with a finite number.
      std::optional<double> leading_double(StrAsc const &field)
      {
         char const *begin = field.c_str();
         char const *end = begin + field.length();
         // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
         // first.
         while(begin != end && Qel::Ascii::is_space(*begin))
            ++begin;
         if(begin != end && *begin == '+')
            ++begin;
         double value = 0;
         auto const [ptr, ec] = std::from_chars(begin, end, value);
         // from_chars reads "inf" and "nan" without an error, hence the second test; a number out
         // of range is caught by ec.
         if(ec != std::errc() || !std::isfinite(value))
            return std::nullopt;
         return value;
      }

      // Stops at the first character that is not a digit, so "3.7" gives 3; a value too large for
      // 64 bits gives nothing.
      std::optional<std::int64_t> leading_integer(StrAsc const &field)
      {
         char const *begin = field.c_str();
         char const *end = begin + field.length();
         while(begin != end && Qel::Ascii::is_space(*begin))
            ++begin;
         if(begin != end && *begin == '+')
            ++begin;
         std::int64_t value = 0;
         auto const [ptr, ec] = std::from_chars(begin, end, value);
         if(ec != std::errc())
            return std::nullopt;
         return value;
      }

      // random_below is called only with a positive size, as a remainder by 0 would be undefined.
      // The size is 0 while no graph record has been read.
      double place_negative(double value, int size, std::function<int(int)> const &random_below)
      {
         if(value >= 0)
            return value;
         if(size <= 0)
            return 0;
         return random_below(size);
      }

      int whole_pixels(double value)
      {
         // Written as a negation so that NaN ends here too; converting NaN or a value beyond int's
         // range to int is undefined.
         if(!(value > 0))
            return 0;
         if(value >= std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
         return static_cast<int>(value);
      }
   }

   DotAttributes make_dot_attributes(int point_size, StrAsc const &face)
   {
      StrAsc const size(std::to_string(point_size).c_str());
      StrAsc const font = "fontsize = \"" + size + "\"\nfontname = \"" + quoted(face) + "\"\n";
      DotAttributes rtn;
      rtn.graph =
         "graph [\n"
         "overlap = \"false\"\n"
         "orientation = \"portrait\"\n"
         "epsilon = \".001\"\n"
         "splines = \"false\"\n"
         "pack = \"false\"\n"
         "sep = \".25\"\n";
      rtn.node = "node [\n" + font + "shape = \"rectangle\"\n]\n";
      rtn.edge = "edge [\n" + font + "splines = \"false\"\n]\n";
      return rtn;
   }

   void write_dot(
      std::ostream &out,
      DotAttributes const &attributes,
      std::vector<DotNode> const &nodes,
      std::vector<DotLink> const &links)
   {
      // Closes the graph block that make_dot_attributes left open; the node and edge blocks bring
      // their own bracket.
      out << "graph \"g\" {\n" << attributes.graph << "]\n" << attributes.node << attributes.edge;
      for(auto const &node: nodes)
      {
         out << '"' << node.address << "\" [\n";
         out << "label = \"  " << node.address << "  ";
         if(node.has_device)
            out << quoted(node.device_name) << ' ';
         out << " \"\n";
         if(node.locked)
         {
            // In Graphviz the "!" after a position tells the engine to keep the node there; the
            // branch below leaves it out, so that position is only a start. A node both locked and
            // start is written as locked.
            out << "pos = \"" << number_text(node.x) << ',' << number_text(node.y) << "!\"\n";
            out << "pin = \"true\"\n";
         }
         else if(node.start)
            out << "pos = \"" << number_text(node.x) << ',' << number_text(node.y) << "\"\n";
         out << "];\n";
      }
      for(auto const &link: links)
      {
         out << '"' << link.a << "\" -- \"" << link.b << "\" [\n";
         out << "label = \"" << link.cost << "\"\n";
         out << "];\n";
      }
      out << "}\n";
   }

   std::vector<StrAsc> split_plain_fields(StrAsc const &line)
   {
      std::vector<StrAsc> rtn;
      StrAsc field;
      bool in_quotes = false;
      for(std::uint32_t i = 0; i < line.length(); ++i)
      {
         char const c = line[i];
         if(c == '"')
         {
            if(in_quotes)
            {
               // Pushed even when empty, so that "" still counts as a field and those after it
               // keep their index. Blanks outside quotes, by contrast, never make an empty field.
               rtn.push_back(field);
               field.clear();
            }
            in_quotes = !in_quotes;
         }
         else if(c == ' ' && !in_quotes)
         {
            if(field.length() > 0)
            {
               rtn.push_back(field);
               field.clear();
            }
         }
         else
            field += c;
      }
      if(field.length() > 0)
         rtn.push_back(field);
      return rtn;
   }

   PlainLayout read_plain(
      std::istream &in,
      double pixels_per_inch_x,
      double pixels_per_inch_y,
      std::function<int(int)> const &random_below)
   {
      PlainLayout rtn;
      std::size_t line_no = 0;
      // Takes line_no by reference, so it records the line being read at the time of the call.
      auto skip = [&rtn, &line_no]() {
         if(!rtn.unreadable_line)
            rtn.unreadable_line = line_no;
      };
      StrAsc line;
      line.read_line(in);
      ++line_no;
      while(!in.eof() && line.compare("stop", false) != 0)
      {
         auto const fields = split_plain_fields(line);
         if(!fields.empty() && fields[0].compare("graph", false) == 0)
         {
            // These stay empty when the record is too short, so one test below covers missing and
            // unreadable fields alike.
            std::optional<double> scale, width, height;
            if(fields.size() >= 4)
            {
               scale = leading_double(fields[1]);
               width = leading_double(fields[2]);
               height = leading_double(fields[3]);
            }
            if(scale && width && height)
            {
               rtn.has_graph = true;
               rtn.scale = *scale;
               // Inches become whole pixels, the fraction dropped: 2.51 inches at 96 per inch is
               // 240.96 and gives 240.
               rtn.width = whole_pixels(*width * pixels_per_inch_x);
               rtn.height = whole_pixels(*height * pixels_per_inch_y);
            }
            else
               skip();
         }
         else if(!fields.empty() && fields[0].compare("node", false) == 0)
         {
            std::optional<std::int64_t> address;
            std::optional<double> x, y;
            if(fields.size() >= 4)
            {
               address = leading_integer(fields[1]);
               x = leading_double(fields[2]);
               y = leading_double(fields[3]);
            }
            if(address && x && y)
            {
               PlacedNode node;
               node.address = *address;
               node.x = place_negative(*x * pixels_per_inch_x, rtn.width, random_below);
               // Plain output measures y upward from the bottom, the view downward from the top.
               // With a height of 480 and 96 pixels per inch, y = 2 gives 480 - 192 = 288.
               node.y = place_negative(rtn.height - *y * pixels_per_inch_y, rtn.height, random_below);
               rtn.nodes.push_back(node);
            }
            else
               skip();
         }
         else if(!fields.empty() && fields[0].compare("edge", false) == 0)
         {
            // Set only when there are at least four fields. The test of them below comes first,
            // which keeps fields.size() - 4 from wrapping round.
            std::optional<std::int64_t> tail, head, count;
            if(fields.size() >= 4)
            {
               tail = leading_integer(fields[1]);
               head = leading_integer(fields[2]);
               count = leading_integer(fields[3]);
            }
            // n pairs of coordinates, then the label
            bool good = tail && head && count && *count >= 0 &&
               static_cast<std::uint64_t>(*count) <= (fields.size() - 4) / 2;
            std::size_t label_at = 0;
            if(good)
            {
               // The count has been checked against the fields present, so this cannot overflow.
               // With a count of 4, the coordinates fill fields 4 to 11 and the label is field 12,
               // so 13 fields are needed.
               label_at = 4 + 2 * static_cast<std::size_t>(*count);
               for(std::size_t i = 4; good && i < label_at; ++i)
                  good = leading_double(fields[i]).has_value();
               good = good && label_at < fields.size();
            }
            if(good)
               rtn.edges.push_back({*tail, *head, fields[label_at]});
            else
               skip();
         }
         line.read_line(in);
         ++line_no;
      }
      // Without a graph record there is no size to place anything by, so the result must report a
      // line; a bad record found earlier keeps its own number.
      if(!rtn.has_graph && !rtn.unreadable_line)
         rtn.unreadable_line = 1;
      return rtn;
   }

   std::optional<PlainLayout> read_plain_file(
      StrAsc const &path,
      double pixels_per_inch_x,
      double pixels_per_inch_y,
      std::function<int(int)> const &random_below)
   {
      std::ifstream in(path.c_str(), std::ios::binary);
      if(!in)
         return std::nullopt;
      // A file that opens but is empty still gives a layout, with has_graph false and
      // unreadable_line 1.
      return read_plain(in, pixels_per_inch_x, pixels_per_inch_y, random_below);
   }

   StrAsc unreadable_text(std::size_t line)
   {
      return "Layout output unreadable at line " + StrAsc(std::to_string(line).c_str());
   }
}
