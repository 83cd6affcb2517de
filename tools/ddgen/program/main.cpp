// Writes generated device-description libraries and broken description
// files for tests, benchmarks, fuzz seeds and the demo.
#include "tools/ddgen/Generator.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
   // The kinds come from the same table that broken() searches, so a new kind shows up here
   // without a change to this text.
   std::string usage()
   {
      std::string rtn =
         "usage: ddgen library FOLDER [--files N] [--catalogs N] [--settings N] [--comps N]\n"
         "                     [--first-type N] [--model PREFIX] [--every-keyword] [--includes]\n"
         "                     [--repeat N] [--prefixes] [--os-config]\n"
         "       ddgen broken KIND FILE\n"
         "kinds:";
      for(auto const &kind: Ddgen::broken_kinds())
         rtn += " " + kind.first;
      return rtn + "\n";
   }

   // A whole decimal number of at most max; false for anything else.
   bool parse_count(std::string const &text, std::uint32_t max, std::uint32_t &out)
   {
      // Ten digits are enough for 4294967295, and even 9999999999 fits the 64-bit value, so the
      // sum below cannot overflow before it is compared with max. Leading zeros count towards the
      // ten.
      if(text.empty() || text.size() > 10)
         return false;
      std::uint64_t value = 0;
      for(char c: text)
      {
         if(c < '0' || c > '9')
            return false;
         value = value * 10 + std::uint64_t(c - '0');
      }
      // A refused number leaves out untouched.
      if(value > max)
         return false;
      out = std::uint32_t(value);
      return true;
   }

   // The folder comes first and the options follow in any order; a repeated option overrides the
   // earlier one. A bad option throws before write_library is called.
   int library(std::vector<std::string> const &args)
   {
      if(args.empty())
         throw std::invalid_argument("library: no folder given");
      Ddgen::Shape shape;
      for(std::size_t i = 1; i < args.size(); ++i)
      {
         std::string const &arg = args[i];
         // Takes the argument after the option and moves i onto it, so that the loop's own step
         // lands on the next option. With "--files 3 --includes", i goes from 1 to 2 here and to 3
         // in the loop.
         auto number = [&](std::uint32_t max) {
            std::uint32_t value = 0;
            if(i + 1 >= args.size() || !parse_count(args[i + 1], max, value))
               throw std::invalid_argument(arg + " wants a number up to " + std::to_string(max));
            ++i;
            return value;
         };
         // Each limit is checked before the value reaches shape; 65535 for --first-type means the
         // cast to 16 bits loses nothing.
         if(arg == "--files")
            shape.files = number(100000);
         else if(arg == "--catalogs")
            shape.catalogs = number(256);
         else if(arg == "--settings")
            shape.settings = number(65535);
         else if(arg == "--comps")
            shape.comps = number(1000);
         else if(arg == "--first-type")
            shape.first_device_type = std::uint16_t(number(65535));
         else if(arg == "--repeat")
            shape.repeat_count = number(1000000);
         else if(arg == "--model")
         {
            // The next argument is taken as it stands, so "--model --includes" sets the prefix to
            // "--includes".
            if(i + 1 >= args.size())
               throw std::invalid_argument("--model wants a text");
            shape.model_prefix = args[++i];
         }
         else if(arg == "--every-keyword")
            shape.every_keyword = true;
         else if(arg == "--includes")
            shape.includes = true;
         else if(arg == "--prefixes")
            shape.prefixes = true;
         else if(arg == "--os-config")
            shape.os_config = true;
         else
            throw std::invalid_argument("unknown option " + arg);
      }
      std::uint32_t const files = Ddgen::write_library(args[0], shape);
      std::cout << args[0] << ": " << files << " description files\n";
      return 0;
   }

   int broken(std::vector<std::string> const &args)
   {
      if(args.size() != 2)
         throw std::invalid_argument("broken wants a kind and a file");
      for(auto const &kind: Ddgen::broken_kinds())
      {
         if(kind.first != args[0])
            continue;
         std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
         out << Ddgen::broken_text(kind.second);
         // A stream that failed to open ignores the output and stays failed, so this test covers
         // the open as well.
         if(!out)
            throw std::runtime_error("cannot write " + args[1]);
         return 0;
      }
      // A matching kind has returned by now, so only an unmatched one gets here.
      throw std::invalid_argument("unknown kind " + args[0]);
   }
}

// Exit codes: 0 for success, 1 when the work itself fails, 2 for a wrong command line.
int main(int argc, char **argv)
{
   std::vector<std::string> args(argv + 1, argv + argc);
   if(args.empty() || args[0] == "--help" || args[0] == "-h")
   {
      std::cout << usage();
      return args.empty() ? 2 : 0;
   }
   try
   {
      std::string const command = args[0];
      // Without the command, args[0] is the folder or the kind that the two functions expect.
      args.erase(args.begin());
      if(command == "library")
         return library(args);
      if(command == "broken")
         return broken(args);
      throw std::invalid_argument("unknown command " + command);
   }
   catch(std::invalid_argument const &e)
   {
      // This handler has to stand before the one for std::exception, the base class, which would
      // otherwise take these errors and leave out the usage.
      std::cerr << "ddgen: " << e.what() << "\n" << usage();
      return 2;
   }
   catch(std::exception const &e)
   {
      std::cerr << "ddgen: " << e.what() << "\n";
      return 1;
   }
}
