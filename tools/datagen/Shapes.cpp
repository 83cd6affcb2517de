/*
 * Keeps a catalogue of named test files and turns their names into ordinary command-line options.
 * The catalogue is a fixed table built on first use; shape_list prints it, and expand_shapes looks
 * names up in it and splices their options into the argument list where the name stood. Shapes are
 * therefore only shorthand: nothing here writes a file, and an entry can do no more than its
 * format's own options can. Expansion makes a single pass into a new list, which replaces the
 * caller's list only when every name has been accepted.
 */
#include "tools/datagen/Shapes.h"

#include <algorithm>
#include <cstring>

namespace Datagen
{
   namespace
   {
      // TOB1 records of 408 bytes over 98 columns (the three words, then
      // two texts and 93 four-byte numbers).
      std::string tob1_408_types()
      {
         // The sizes add up to the 408 bytes: 12 for the three words, 8 and 16 for the texts, and
         // 93 times 4, or 372, for the numbers. Changing a text length or the count breaks the
         // size that the shape's description promises.
         std::string types = "ASCII(8),ASCII(16)";
         char const *const numbers[] = {"IEEE4", "LONG", "ULONG"};
         // The three types take turns, so each of them appears 31 times.
         for(int k = 0; k < 93; ++k)
            types += std::string(",") + numbers[k % 3];
         return types;
      }

      // A name has to be unique, since the lookup takes the first match, and must not contain a
      // comma, since a list of names is split at commas. The format must be spelt exactly as the
      // first argument of the command line, because expand_shapes compares the two as text.
      std::vector<Shape> make_shapes()
      {
         // Each option and its value are separate elements, just as a shell would pass them, so a
         // value with blanks needs no quotes of its own. Intervals are in seconds even where a
         // unit follows: 1800 with MIN is the "30 MIN" of the description, and 86400 with HR is
         // "24 HR". Counts and intervals together give the spans described: 96 records at 900 s
         // are a day, 96 at 600 s are 16 hours. A text shape that names no size receives ten lines
         // from expand_shapes.
         return {
            // Line ends and lengths
            {"lf", "toa5", "lines that end in LF alone (files copied through other systems)", {}},
            {"crlf", "toa5", "lines that end in CR LF (the logger's own)", {"--crlf"}},
            {"no-final-line-end", "toa5", "the last record whole but without its line end", {"--flaw", "no_final_line_end"}},
            {"cut-mid-record", "toa5", "the file ends in the middle of a record", {"--flaw", "last_line_half"}},
            {"long-names", "toa5", "a field-name line of 1.5 kB (105 columns) over data lines less than half as long",
               {"--fields", "105", "--name-width", "14", "--short-numbers"}},
            {"names-most-of-file", "toa5", "four records under a names line that is most of the file",
               {"--lines", "4", "--fields", "105", "--name-width", "14", "--short-numbers"}},
            {"tiny", "toa5", "3 columns and 4 records, some 270 bytes", {"--lines", "4", "--fields", "1", "--short-numbers"}},
            {"header-only", "toa5", "the four header lines and no record", {"--flaw", "header_only"}},
            {"one-record", "toa5", "one record", {"--lines", "1"}},
            {"96-records", "toa5", "96 records (a day of quarter hours)", {"--lines", "96", "--interval", "900"}},
            {"bom", "toa5", "a UTF-8 byte-order mark before the first line", {"--bom"}},
            // Header lines
            {"odd-header", "toa5",
               "station and table names with blanks and non-English letters, a program without a drive, serial E11654",
               {"--station", "Weir North 2", "--table", "Stündlich Tabelle", "--program", "weir_north.CR1X", "--serial",
                  "E11654", "--model", "CR1000X"}},
            {"station-is-model", "toa5", "a station named as the logger's model, a model field of a family name",
               {"--station", "CR1000X", "--model", "CR1000*", "--os", "CR1000X.Std.07.02"}},
            {"odd-names", "toa5",
               "names with commas in quotes, array elements, a trailing underscore; units with ^ and /; codes WVc:, TMn, TMx",
               {"--odd-names", "--fields", "11"}},
            {"empty-units", "toa5", "units and processing lines of empty strings", {"--empty-units"}},
            {"no-record-column", "toa5", "TIMESTAMP then the values, no RECORD column", {"--no-record"}},
            // Values
            {"nan-columns", "toa5", "the last two columns \"NAN\" in every record, the first in about 3 records of 10",
               {"--nan-columns", "2", "--nan-some"}},
            {"nan-stamps", "toa5", "a whole TIMESTAMP column of \"NAN\" (a statistics file)", {"--nan-stamps"}},
            {"fractions-10hz", "toa5", "a 10 Hz table: stamps with one digit of fraction, none on whole seconds",
               {"--interval-us", "100000"}},
            {"fractions-2-and-4", "toa5", "stamps with fractions of up to 4 digits (.2704, .5408, .8112)", {"--interval-us", "270400"}},
            {"clock-1939", "toa5", "time stamps in 1939 (a clock never set)", {"--start-year", "1939"}},
            {"duplicate-stamps", "toa5", "two records with the same stamp", {"--duplicate-stamp"}},
            {"records-from-9.5m", "toa5", "record numbers that start near 9.5 million", {"--record-start", "9500000"}},
            {"records-after-restart", "toa5", "record numbers that start above 0 after a restart", {"--record-start", "17"}},
            {"short-numbers", "toa5", "numbers written .427 and -.037", {"--short-numbers"}},
            {"text-values", "toa5", "text values: codes, quoted digits, trailing blanks, empty strings, dashes, stamps",
               {"--text-values", "--fields", "4"}},
            {"process-outputs", "toa5",
               "16 hours of ten-minute process outputs: wind vector, histogram, 4-D histogram, rainflow, FFT, level crossing",
               {"--outputs", "--lines", "96", "--interval", "600"}},
            // Other text formats
            {"toaci1", "toaci1", "a TOACI1 file (CR LF)", {}},
            {"csv-bom-quoted-names", "csv", "a byte-order mark, names with commas and degree signs in quotes",
               {"--bom", "--quoted-names"}},
            {"csv-other-maker", "csv", "another maker's CSV: a title line, quoted names, dd/mm/yy dates, empty fields at the end",
               {"--other-maker"}},
            {"csv-counting", "csv", "a numeric CSV whose first column counts records (not an array file)",
               {"--record-numbers", "--fields", "8"}},
            // Binary files
            {"tob1-408", "tob1", "TOB1 records of 408 bytes: IEEE4, LONG, ULONG, ASCII(8), ASCII(16); 98 columns",
               {"--types", tob1_408_types()}},
            {"tob1-header-only", "tob1", "a TOB1 file of its five header lines and no record", {"--frames", "0"}},
            {"tob1-fp2", "tob1", "TOB1 of FP2 values", {"--types", "FP2,FP2,FP2"}},
            {"tob1-process-outputs", "tob1", "TOB1 of 16 hours of ten-minute process outputs as IEEE4 values",
               {"--outputs", "--frames", "96", "--records-per-frame", "1", "--interval", "600"}},
            {"tob3-ieee8b", "tob3", "TOB3 of IEEE8B besides IEEE4B and FP2", {"--types", "IEEE8B,IEEE4B,FP2"}},
            {"tob3-ring", "tob3", "a TOB3 ring that has wrapped", {"--frames", "20", "--wrapped", "7"}},
            {"tob3-minor", "tob3", "TOB3 with a slot of minor frames", {"--frames", "12", "--minor", "3,2", "--minor-after", "4"}},
            {"tob3-small-frames", "tob3", "TOB3 frames of one record", {"--records-per-frame", "1", "--frames", "40"}},
            {"tob3-big-frames", "tob3", "TOB3 frames of 1002 bytes", {"--records-per-frame", "83", "--types", "IEEE4,FP2,ULONG"}},
            {"tob3-30-min", "tob3", "TOB3 of a \"30 MIN\" interval", {"--interval", "1800", "--interval-unit", "MIN"}},
            {"tob3-24-hr", "tob3", "TOB3 of a \"24 HR\" interval", {"--interval", "86400", "--interval-unit", "HR"}},
            {"tob3-header-1024", "tob3", "a TOB3 header padded to 1024 bytes", {"--header-pad", "1024"}},
            {"tob3-header-4096", "tob3", "a TOB3 header padded with blanks to 4096 bytes, its last line ending in blanks",
               {"--header-pad", "4096"}},
            {"tob3-old-frames", "tob3", "a TOB3 ring holding frames left from an earlier table (other stamps)",
               {"--frames", "30", "--flaw", "bad_stamps"}},
            {"tob3-zero-tail", "tob3", "zero-filled frames at the end of a TOB3 file", {"--zero-frames", "6"}},
            {"tob3-erased", "tob3", "a TOB3 file most of whose frames are erased (all 0xFF bytes)",
               {"--frames", "30", "--erased", "20"}},
            {"tob3-far-record", "tob3", "a TOB3 file whose first frame begins at record 5,255,000",
               {"--first-record", "5255000"}},
            {"tob3-lived-ring", "tob3", "a TOB3 ring that has lived: wrapped, minor frames, erased frames and a zero tail",
               {"--frames", "24", "--wrapped", "9", "--minor", "3,2", "--minor-after", "14", "--erased", "3",
                  "--zero-frames", "2"}},
            // Array files
            {"fsf-one-id", "fsf", "a final-storage file of one array id (101)", {"--ids", "101"}},
            {"fsf-mixed", "fsf", "a final-storage file of mixed arrays (101, 102, 103)", {"--ids", "101,102,103"}},
            {"fsf-cut-last", "fsf", "a final-storage file whose last record is cut short", {"--flaw", "cut_word"}},
            {"cdf-one-id", "cdf", "a comma array file of one id (101)", {"--ids", "101"}},
            {"cdf-mixed", "cdf", "a comma array file of mixed arrays", {"--ids", "101,102,103"}},
            {"cdf-crlf", "cdf", "a comma array file with CR LF line ends", {"--ends", "crlf"}},
            {"cdf-cut-last", "cdf", "a comma array file whose last record has no final line end", {"--flaw", "cut_line"}},
            {"pra-one-id", "pra", "a printable-ASCII array file of one id", {"--ids", "101"}},
            // Database tables
            {"db-regular", "twdb", "a table of regular stamps", {"--shape", "regular"}},
            {"db-million", "twdb", "a table of a million rows", {"--rows", "1000000"}},
            {"db-duplicate-stamps", "twdb", "a table whose stamps repeat half-way", {"--shape", "duplicate_stamps"}},
            {"db-interval-change", "twdb", "a table whose interval changes half-way", {"--shape", "interval_change"}},
            {"db-event-driven", "twdb", "a table of irregular stamps", {"--shape", "event_driven"}},
            {"db-odd-name", "twdb", "a table name with an underscore, a quote, a backslash and a backtick",
               {"--table", "Weir_North's\\Tab`1"}},
            {"db-odd-stamps", "twdb", "NULL time stamps and stamps in the years 1000 and 9999", {"--odd-stamps"}},
         };
      }

      // These names are values of the twdb format's own --shape option, which shares its spelling
      // with the catalogue's. They win over the catalogue, so a twdb entry given one of these four
      // names could not be reached; the catalogue's entries start with db- instead.
      bool twdb_own_shape(std::string const &name)
      {
         return name == "regular" || name == "interval_change" || name == "event_driven" || name == "duplicate_stamps";
      }
   }

   std::vector<std::string> split_list(std::string const &text)
   {
      // Starting with one part makes the number of parts one more than the number of commas.
      // Nothing is trimmed or dropped: "A,,B" gives three parts, the middle one empty, and "A,"
      // gives two.
      std::vector<std::string> parts(1);
      for(char c: text)
         if(c == ',')
            parts.emplace_back();
         else
            parts.back() += c;
      return parts;
   }

   std::vector<Shape> const &shapes()
   {
      // Built on the first call and kept until the program ends, so references and iterators into
      // it stay valid.
      static std::vector<Shape> const all = make_shapes();
      return all;
   }

   std::string shape_list()
   {
      // The longest name sets the width of the first column, so the whole catalogue is measured
      // before any line is made.
      std::size_t width = 0;
      for(Shape const &shape: shapes())
         width = std::max(width, std::strlen(shape.name));
      std::string list;
      for(Shape const &shape: shapes())
      {
         std::string const name = shape.name;
         // Names are padded to two blanks beyond the longest, formats to 8 characters. With a
         // longest name of 21 characters, "lf" is followed by 21 blanks, and "toa5" by 4. A format
         // name must not exceed 8 characters: the subtraction is unsigned and would wrap to a huge
         // count.
         list += name + std::string(width + 2 - name.size(), ' ') + shape.format + std::string(8 - std::strlen(shape.format), ' ')
            + shape.description + "\n";
      }
      return list;
   }

   bool expand_shapes(std::vector<std::string> &args, std::string &error)
   {
      if(args.empty())
         return true;
      std::string const &format = args[0];
      // The result is gathered apart from args, so a failure half-way leaves the caller's
      // arguments as they were. The first argument is the format and is copied without being
      // examined as an option.
      std::vector<std::string> out{format};
      bool expanded = false;
      for(std::size_t i = 1; i < args.size(); ++i)
      {
         // Three cases pass through unchanged: any other argument, a --shape at the very end with
         // no value, and twdb's own shape names. In the last case only "--shape" is copied now,
         // and its value follows on the next turn. The test looks at the whole value, so
         // "regular,db-million" is not twdb's own; it is split, and "regular" is then an unknown
         // shape.
         if(args[i] != "--shape" || i + 1 >= args.size() || (format == "twdb" && twdb_own_shape(args[i + 1])))
         {
            out.push_back(args[i]);
            continue;
         }
         // The increment steps over the value, which must not be copied as an argument too. An
         // empty part, as from a trailing comma, is looked up like any other and fails as unknown.
         for(std::string const &name: split_list(args[++i]))
         {
            auto const found = std::find_if(shapes().begin(), shapes().end(), [&](Shape const &s) { return name == s.name; });
            if(found == shapes().end())
            {
               error = "unknown shape " + name + " (datagen shapes lists them)";
               return false;
            }
            // A shape's options have meaning only for its own format, so a mismatch stops the
            // expansion.
            if(format != found->format)
            {
               error = "the shape " + name + " is of " + found->format + ", not " + format;
               return false;
            }
            // The options go straight to out and are not scanned again. That lets db-regular
            // expand to "--shape regular", which stays in the result for twdb itself. They also
            // keep the place of the original --shape, so options typed before or after it remain
            // before or after.
            out.insert(out.end(), found->options.begin(), found->options.end());
            expanded = true;
         }
      }
      // A shape is small unless asked otherwise: ten records of a text file.
      bool const text = format == "toa5" || format == "toaci1" || format == "csv";
      // Looks at the expanded list, so a size counts whether it was typed or came from a shape:
      // 96-records brings its own --lines and keeps it.
      bool const sized = std::any_of(out.begin(), out.end(),
         [](std::string const &a) { return a == "--lines" || a == "--records" || a == "--bytes"; });
      if(text && !sized && expanded)
         out.insert(out.begin() + 1, {"--lines", "10"});
      // Comes last because format refers to the first element of args, which this assignment
      // replaces.
      args = std::move(out);
      return true;
   }
}
