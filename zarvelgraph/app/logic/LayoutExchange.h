#ifndef ZARVELGRAPH_APP_LOGIC_LAYOUTEXCHANGE_H
#define ZARVELGRAPH_APP_LOGIC_LAYOUTEXCHANGE_H

#include "core/StrAsc.h"
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

// The graph view hands its nodes and links to the layout program as DOT text
// and reads the placed positions back from the program's plain output.
namespace GraphLayout
{
   using Qel::StrAsc;

   // The three attribute blocks of the DOT text, each line ending in a line
   // feed; the graph block is left open (the writer closes it).
   struct DotAttributes
   {
      StrAsc graph;
      StrAsc node;
      StrAsc edge;
   };

   // point_size and face are those of the view's font.
   DotAttributes make_dot_attributes(int point_size, StrAsc const &face);

   struct DotNode
   {
      std::uint32_t address = 0;
      bool has_device = false;
      StrAsc device_name;  // UTF-8
      bool locked = false;
      // For an engine that takes them: the place, in inches with y up, to
      // start from (locked: to keep).
      bool start = false;
      double x = 0;
      double y = 0;
   };

   struct DotLink
   {
      std::uint32_t a = 0;
      std::uint32_t b = 0;
      std::uint32_t cost = 0;
   };

   // Writes the whole description, numbers in the classic locale whatever
   // the program's is (a decimal comma would break the pos lines).
   void write_dot(
      std::ostream &out,
      DotAttributes const &attributes,
      std::vector<DotNode> const &nodes,
      std::vector<DotLink> const &links);

   // The fields of one plain-output line: blanks separate, double quotes
   // enclose a field that may hold blanks or be empty.
   std::vector<StrAsc> split_plain_fields(StrAsc const &line);

   struct PlacedNode
   {
      std::int64_t address = 0;
      double x = 0;  // pixels, y pointing down
      double y = 0;
   };

   struct EdgeLabel
   {
      std::int64_t tail = 0;
      std::int64_t head = 0;
      StrAsc label;
   };

   struct PlainLayout
   {
      bool has_graph = false;
      double scale = 0;
      int width = 0;   // pixels
      int height = 0;
      std::vector<PlacedNode> nodes;
      std::vector<EdgeLabel> edges;
      // The first record that lacked a field it needs, or line 1 when there
      // was no graph record at all.
      std::optional<std::size_t> unreadable_line;
   };

   // Reads records up to a "stop" line or the end; a last line without its
   // line feed is not used. Negative coordinates are replaced by random_below
   // (n) for n > 0, else 0. Numbers read in the classic locale; a field that
   // does not begin with a finite number counts as missing.
   PlainLayout read_plain(
      std::istream &in,
      double pixels_per_inch_x,
      double pixels_per_inch_y,
      std::function<int(int)> const &random_below);

   // read_plain on the file at path; nothing when it cannot be opened.
   std::optional<PlainLayout> read_plain_file(
      StrAsc const &path,
      double pixels_per_inch_x,
      double pixels_per_inch_y,
      std::function<int(int)> const &random_below);

   // The log line for PlainLayout::unreadable_line.
   StrAsc unreadable_text(std::size_t line);
}

#endif
