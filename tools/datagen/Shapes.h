#ifndef TOOLS_DATAGEN_SHAPES_H
#define TOOLS_DATAGEN_SHAPES_H

#include <string>
#include <vector>

namespace Datagen
{
   // A named shape of the files users have: the format it is of, one line
   // that says what it is, and the options of that format that make it.
   struct Shape
   {
      char const *name;
      char const *format;
      char const *description;
      std::vector<std::string> options;
   };

   std::vector<Shape> const &shapes();

   // "A,B,C" as its parts; "" is one empty part.
   std::vector<std::string> split_list(std::string const &text);

   // "datagen shapes": one line a shape.
   std::string shape_list();

   // Replaces each "--shape A,B" among args with the options of A then B;
   // false, with the reason, for a shape unknown or of another format. A
   // twdb table's own shape names pass through as they are.
   bool expand_shapes(std::vector<std::string> &args, std::string &error);
}

#endif
