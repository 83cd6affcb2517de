#ifndef TOOLS_DATAGEN_OPTIONS_H
#define TOOLS_DATAGEN_OPTIONS_H

#include "tools/datagen/Toa5Writer.h"

#include <string>
#include <vector>

namespace Datagen
{
   // What the command line asks for: a format, its shape and the file.
   struct Request
   {
      std::string format;   // "toa5"
      Toa5Options toa5;
      std::string path;
   };

   // Reads the arguments after the program name; on a bad command line
   // returns false with the reason in error.
   bool parse_arguments(std::vector<std::string> const &args, Request &request, std::string &error);

   std::string usage();
}

#endif
