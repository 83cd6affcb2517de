#ifndef TOOLS_DATAGEN_OPTIONS_H
#define TOOLS_DATAGEN_OPTIONS_H

#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/TextArrayWriters.h"
#include "tools/datagen/TextWriters.h"
#include "tools/datagen/Toa5Writer.h"
#include "tools/datagen/TobWriter.h"
#include "tools/datagen/TwdbWriter.h"

#include <string>
#include <vector>

namespace Datagen
{
   // What the command line asks for: a format, its shape and the file.
   struct Request
   {
      std::string format;   // "toa5", "toaci1", "csv", "tob1", "tob2", "tob3", "fsf", "fsl", "cdf", "pra" or "twdb"
      Toa5Options toa5;     // the shape; for toaci1 and csv the options they share
      TobOptions tob;       // the shape of tob1, tob2 and tob3
      FsfOptions fsf;
      FslOptions fsl;
      CdfOptions cdf;
      PraOptions pra;
      TwdbOptions twdb;     // one table, as the command line describes it
      char delimiter = ',';
      bool quoted_stamps = false;   // csv: the time stamps in double quotes
      bool quoted_names = false;    // csv: names in quotes with commas inside
      bool other_maker = false;     // csv: another maker's export
      bool record_numbers = false;  // csv: the first field counts records
      std::string path;
   };

   // Writes what the request asks for; returns the data lines written.
   std::uint64_t write_request(Request const &request);

   // Reads the arguments after the program name; on a bad command line
   // returns false with the reason in error.
   bool parse_arguments(std::vector<std::string> const &args, Request &request, std::string &error);

   std::string usage();
}

#endif
