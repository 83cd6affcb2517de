#include "tools/datagen/Options.h"

#include <charconv>

namespace Datagen
{
   namespace
   {
      bool number(std::string const &text, std::uint64_t &value)
      {
         auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
         return error == std::errc() && end == text.data() + text.size() && !text.empty();
      }
   }

   std::string usage()
   {
      return "usage: datagen toa5|toaci1|csv [--lines N | --bytes N] [--crlf] [--varying] [--fields N] [--seed N]\n"
             "                    [--interval SECONDS] [--delimiter C] [--flaw NAME] FILE\n"
             "(--flaw for toa5 only; toaci1 files end lines with CR LF)\n"
             "flaws: none header_commas_missing last_line_cut last_line_half bom long_lines empty\n"
             "       header_only no_line_end\n";
   }

   bool parse_arguments(std::vector<std::string> const &args, Request &request, std::string &error)
   {
      if(args.empty() || (args[0] != "toa5" && args[0] != "toaci1" && args[0] != "csv"))
      {
         error = "the first argument names the format (toa5, toaci1 or csv)";
         return false;
      }
      request.format = args[0];
      for(std::size_t i = 1; i < args.size(); ++i)
      {
         std::string const &arg = args[i];
         auto value = [&](std::uint64_t &out, std::uint64_t limit) {
            if(i + 1 >= args.size() || !number(args[i + 1], out) || out > limit)
            {
               error = arg + " takes a number up to " + std::to_string(limit);
               return false;
            }
            ++i;
            return true;
         };
         std::uint64_t n = 0;
         if(arg == "--lines")
         {
            if(!value(request.toa5.lines, 1ull << 40))
               return false;
         }
         else if(arg == "--bytes")
         {
            if(!value(request.toa5.bytes, 1ull << 44))
               return false;
         }
         else if(arg == "--fields")
         {
            if(!value(n, 10000))
               return false;
            request.toa5.fields = static_cast<int>(n);
         }
         else if(arg == "--seed")
         {
            if(!value(n, 0xFFFFFFFFu))
               return false;
            request.toa5.seed = static_cast<std::uint32_t>(n);
         }
         else if(arg == "--interval")
         {
            if(!value(n, 86400))
               return false;
            request.toa5.interval_seconds = static_cast<std::uint32_t>(n);
         }
         else if(arg == "--delimiter")
         {
            if(i + 1 >= args.size() || args[i + 1].size() != 1 || args[i + 1][0] == '\r' || args[i + 1][0] == '\n')
            {
               error = "--delimiter takes one character";
               return false;
            }
            request.delimiter = args[++i][0];
         }
         else if(arg == "--crlf")
            request.toa5.crlf = true;
         else if(arg == "--varying")
            request.toa5.varying = true;
         else if(arg == "--flaw")
         {
            if(i + 1 >= args.size() || !toa5_flaw_from_name(args[i + 1], request.toa5.flaw))
            {
               error = "--flaw takes a flaw's name";
               return false;
            }
            ++i;
         }
         else if(!arg.empty() && arg[0] == '-')
         {
            error = "unknown option " + arg;
            return false;
         }
         else if(request.path.empty())
            request.path = arg;
         else
         {
            error = "one file only";
            return false;
         }
      }
      if(request.path.empty())
      {
         error = "no file named";
         return false;
      }
      return true;
   }

   std::uint64_t write_request(Request const &request)
   {
      Toa5Options const &shape = request.toa5;
      if(request.format == "toaci1")
      {
         Toaci1Options options;
         options.lines = shape.lines;
         options.bytes = shape.bytes;
         options.varying = shape.varying;
         options.fields = shape.fields;
         options.seed = shape.seed;
         options.interval_seconds = shape.interval_seconds;
         return write_toaci1(request.path, options);
      }
      if(request.format == "csv")
      {
         CsvOptions options;
         options.lines = shape.lines;
         options.bytes = shape.bytes;
         options.crlf = shape.crlf;
         options.varying = shape.varying;
         options.fields = shape.fields;
         options.seed = shape.seed;
         options.interval_seconds = shape.interval_seconds;
         options.delimiter = request.delimiter;
         return write_csv(request.path, options);
      }
      return write_toa5(request.path, shape);
   }
}
