/*
 * Turns a command line into a filled Request and then writes the file which that request
 * describes. parse_arguments expands the shapes, stores the format and hands the list to one of
 * five parsers, which walk it with an index that takes one extra step past an option's value. A
 * parser stops at the first bad argument, returns false and leaves the reason in the shared error
 * string; that string has to be empty at the start, because several helpers read an empty one as
 * success. Checks that need more than one option run after the loop. write_request then picks the
 * writer by the same format name.
 */
#include "tools/datagen/Options.h"

#include "tools/datagen/ProcessOutputs.h"
#include "tools/datagen/Shapes.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace Datagen
{
   namespace
   {
      bool number(std::string const &text, std::uint64_t &value)
      {
         // For an unsigned type from_chars takes plain decimal digits, and the end check refuses
         // leftovers: "12" gives 12, while "+12", "-1", " 12" and "12x" fail, as does a number too
         // large for 64 bits. A failure can still change value, since "12x" stores 12 before the
         // end check, so a false result promises nothing about it.
         auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
         return error == std::errc() && end == text.data() + text.size() && !text.empty();
      }

      // parse_tob_arguments depends on this exact set, because it reads the fourth character as
      // the format's digit.
      bool is_tob(std::string const &format)
      {
         return format == "tob1" || format == "tob2" || format == "tob3";
      }

      bool tob_type(std::string const &name)
      {
         // Spelling and case must match exactly. The set is built once, on the first call.
         static std::set<std::string> const names{"IEEE4", "IEEE4L", "IEEE4B", "FP2", "SHORT", "USHORT", "INT2",
            "UINT2", "INT4", "UINT4", "ULONG", "LONG", "SecNano", "NSec", "ASCII", "BOOL8", "BOOL4", "BOOL2", "BOOL",
            "IEEE8", "IEEE8B"};
         std::uint64_t n = 0;
         // A text type can carry its length: "ASCII(12)" has 9 characters, so substr(6, 2) gives
         // "12", and lengths from 1 to 4096 pass. The size test makes sure that at least one
         // character stands between the brackets; "ASCII()" has 7, falls through to the set and is
         // refused there. Plain "ASCII" is a member of the set.
         if(name.size() > 7 && name.rfind("ASCII(", 0) == 0 && name.back() == ')')
            return number(name.substr(6, name.size() - 7), n) && n >= 1 && n <= 4096;
         return names.count(name) != 0;
      }

      // Leaves flaw as it was when no name matches. A new flaw needs an entry in this table before
      // the command line can name it.
      bool tob_flaw_from_name(std::string const &name, TobFlaw &flaw)
      {
         static std::pair<char const *, TobFlaw> const flaws[] = {{"none", TobFlaw::none},
            {"header_cut", TobFlaw::header_cut}, {"unknown_type", TobFlaw::unknown_type},
            {"fewer_types", TobFlaw::fewer_types}, {"last_frame_cut", TobFlaw::last_frame_cut},
            {"bad_stamps", TobFlaw::bad_stamps}};
         for(auto const &[text, value]: flaws)
            if(name == text)
            {
               flaw = value;
               return true;
            }
         return false;
      }
   }

   namespace
   {
      // An argument no option took: an unknown option (the format's, with
      // its name in the reason), else the one file.
      bool take_rest(std::string const &arg, std::string const &format, Request &request, std::string &error)
      {
         // A lone "-" counts as an option too. An empty argument is stored as an empty path, which
         // names_file refuses later unless another argument names the file. With an empty format
         // the reason ends after the option, as in "unknown option --x".
         if(!arg.empty() && arg[0] == '-')
            error = "unknown option " + arg + (format.empty() ? "" : " for " + format);
         else if(!request.path.empty())
            error = "one file only";
         else
            request.path = arg;
         // Success is read from error, so text left in it from before would make a good file name
         // fail.
         return error.empty();
      }

      // Called after the parsers' loops, since the file may stand before, between or after the
      // options.
      bool names_file(Request const &request, std::string &error)
      {
         if(request.path.empty())
            error = "no file named";
         return error.empty();
      }

      // Duplicates are kept, so "7,7" gives two entries. An empty result is not refused here;
      // parse_array_arguments tests for that at its end.
      bool id_list(std::string const &text, std::vector<std::uint8_t> &ids)
      {
         std::vector<std::string> const parts = split_list(text);
         if(parts.size() > 256)
            return false;
         // The list replaces the ids that were there, defaults included. A bad part leaves the ids
         // read so far in place, and the caller then gives up the whole request.
         ids.clear();
         for(std::string const &part: parts)
         {
            std::uint64_t n = 0;
            // The range is tested before the cast, because 256 narrowed to 8 bits would quietly
            // become 0.
            if(!number(part, n) || n > 255)
               return false;
            ids.push_back(static_cast<std::uint8_t>(n));
         }
         return true;
      }

      // The options of fsf and fsl after the format.
      bool parse_array_arguments(std::vector<std::string> const &args, Request &request, std::string &error)
      {
         // Chooses the options struct that the shared options write to. An option of the other
         // format matches no branch and ends in take_rest, so --records with fsl gives "unknown
         // option --records for fsl".
         bool const fsf = request.format == "fsf";
         for(std::size_t i = 1; i < args.size(); ++i)
         {
            std::string const &arg = args[i];
            bool const has_value = i + 1 < args.size();
            // Empty both for a missing value and for an empty one; has_value tells the two apart.
            std::string const next = has_value ? args[i + 1] : std::string();
            std::uint64_t n = 0;
            // The limit itself is accepted. On success n holds the number and i stands on the
            // value, so the loop's own step reaches the next option: in "fsf --values 5 out", i
            // goes from 1 to 2 here and to 3 in the loop.
            auto const value = [&](std::uint64_t limit) {
               if(!has_value || !number(next, n) || n > limit)
               {
                  error = arg + " takes a number up to " + std::to_string(limit);
                  return false;
               }
               ++i;
               return true;
            };
            if(arg == "--ids")
            {
               if(!has_value || !id_list(next, fsf ? request.fsf.ids : request.fsl.ids))
               {
                  error = "--ids takes up to 256 ids from 0 to 255";
                  return false;
               }
               ++i;
            }
            else if(arg == "--values")
            {
               if(!value(1000))
                  return false;
               (fsf ? request.fsf.values : request.fsl.values) = static_cast<int>(n);
            }
            else if(fsf && arg == "--records")
            {
               if(!value(1ull << 32))
                  return false;
               request.fsf.records = n;
            }
            else if(fsf && arg == "--bytes")
            {
               if(!value(1ull << 40))
                  return false;
               request.fsf.bytes = n;
               // A size takes the place of the record count, the default count included. The two
               // options act in the order given: a later --records sets a count again and leaves
               // the size set as well.
               request.fsf.records = 0;
            }
            else if(fsf && arg == "--no-text-runs")
               request.fsf.text_runs = false;
            else if(!fsf && arg == "--real-time")
               request.fsl.real_time = true;
            else if(!fsf && arg == "--blank-lines")
            {
               if(!value(100))
                  return false;
               request.fsl.blank_lines = static_cast<int>(n);
            }
            else if(!fsf && arg == "--interval")
            {
               if(!value(86400))
                  return false;
               request.fsl.interval = static_cast<double>(n);
            }
            else if(!fsf && arg == "--units")
            {
               if(!has_value || next.empty() || next.size() > 16)
               {
                  error = "--units takes a word";
                  return false;
               }
               // The step comes before the read, so this both fetches the value and leaves i on
               // it.
               request.fsl.units = args[++i];
            }
            else if(arg == "--flaw")
            {
               // The lookup stores the flaw itself when it knows the name, which leaves just the
               // index to move.
               if(!has_value || !(fsf ? fsf_flaw_from_name(next, request.fsf.flaw) : fsl_flaw_from_name(next, request.fsl.flaw)))
               {
                  error = "--flaw takes a flaw's name";
                  return false;
               }
               ++i;
            }
            else if(!take_rest(arg, request.format, request, error))
               return false;
         }
         if(!names_file(request, error))
            return false;
         // Tested after the loop, so it covers the ids however they came to be set.
         if((fsf ? request.fsf.ids : request.fsl.ids).empty())
         {
            error = "--ids takes at least one id";
            return false;
         }
         return true;
      }
   }

   // The text is not built from the parsers' tables, so an option, flaw or limit changed in a
   // parser has to be changed here by hand. Adjacent literals join into one string, which is why
   // the lines carry their own line ends.
   std::string usage()
   {
      return "usage: datagen shapes   (lists the named shapes; --shape NAME[,NAME...] makes them)\n"
             "       datagen toa5|toaci1|csv [--shape NAME,...] [--lines N | --records N | --bytes N] [--crlf] [--varying]\n"
             "                    [--fields N] [--seed N]\n"
             "                    [--interval SECONDS] [--delimiter C] [--quoted-stamps] [--flaw NAME]\n"
             "                    [--name-width N] FILE\n"
             "(--flaw and --name-width for toa5 only: --name-width makes each value field's name N\n"
             " characters long, for a field-name line longer than the data lines; --quoted-stamps\n"
             " for csv only: the time stamps in double quotes;\n"
             " toaci1 files end lines with CR LF)\n"
             "toa5 field shapes: [--bom] [--no-record] [--nan-columns N] [--nan-some] [--nan-stamps]\n"
             "       [--interval-us N] [--start-year Y] [--record-start N] [--duplicate-stamp] [--short-numbers]\n"
             "       [--text-values] [--odd-names] [--empty-units] [--station|--model|--serial|--os|--program|--table TEXT]\n"
             "       [--outputs]   (the columns are process outputs: wind vector, histograms, rainflow, FFT,\n"
             "                      level crossing)\n"
             "csv shapes: [--bom] [--quoted-names] [--other-maker] [--record-numbers]\n"
             "flaws: none header_commas_missing last_line_cut last_line_half bom long_lines empty\n"
             "       header_only no_line_end no_final_line_end\n"
             "       datagen tob1|tob2|tob3 [--frames N | --bytes N] [--records-per-frame N] [--spare N] [--types T,T,...]\n"
             "                    [--stamp N] [--wrapped N] [--minor N,N,... --minor-after N] [--interval SECONDS]\n"
             "                    [--header-pad BYTES] [--interval-unit SEC|MIN|HR] [--erased N] [--zero-frames N]\n"
             "                    [--first-record N] [--outputs] [--flaw NAME] FILE\n"
             "(tob1: frames x records-per-frame records) tob flaws: none header_cut unknown_type fewer_types\n"
             "       last_frame_cut bad_stamps\n"
             "       datagen fsf [--records N | --bytes N] [--ids ID,ID,...] [--values N] [--no-text-runs]\n"
             "                   [--flaw NAME] FILE\n"
             "(records of each id, interleaved) fsf flaws: none long_record cut_word open_run empty\n"
             "       datagen fsl [--ids ID,ID,...] [--values N] [--real-time] [--blank-lines N] [--interval N]\n"
             "                   [--units WORD] [--flaw NAME] FILE\n"
             "fsl flaws: none bad_header missing_first\n"
             "       datagen cdf [--records N | --bytes N] [--ids ID,ID,...] [--values N] [--ends lf|cr|crlf|mixed]\n"
             "                   [--no-empty-fields] [--flaw NAME] FILE\n"
             "cdf flaws: none cut_line blank_lines junk_line empty\n"
             "       datagen pra [--records N | --bytes N] [--ids ID,ID,...] [--values N] [--crlf] [--flaw NAME] FILE\n"
             "pra flaws: none gaps wide cut_token junk empty\n"
             "       datagen twdb [--rows N] [--interval SECONDS] [--table NAME] [--shape NAME] [--odd-stamps] FILE\n"
             "(the SQL text of a TWDB schema with one table) shapes: regular interval_change event_driven\n"
             "       duplicate_stamps (the change or the duplicate half-way)\n";
   }

   namespace
   {
      // The arguments after the format, one at a time: the option at i, its
      // value after it.
      struct Arguments
      {
         // Neither reference owns anything: args is the expanded list inside parse_arguments and
         // error is its caller's string, so both must outlive this struct.
         std::vector<std::string> const &args;
         std::string &error;
         // Index 0 is the format name; the parsers set i to 1 before they read an option.
         std::size_t i = 0;

         // Refers to the element in the list and not to the index, so a reference taken before i
         // moves still names the option afterwards.
         std::string const &arg() const { return args[i]; }
         bool has_value() const { return i + 1 < args.size(); }

         // The option's number up to limit, taken; otherwise its error.
         bool value(std::uint64_t &out, std::uint64_t limit)
         {
            // The limit is inclusive. After a failure out may hold the refused number, or its old
            // value when no digits were read, so a caller has to look at the result or at error
            // first.
            if(!has_value() || !number(args[i + 1], out) || out > limit)
            {
               error = arg() + " takes a number up to " + std::to_string(limit);
               return false;
            }
            // i moves on success alone; until then arg() is the option, which the message above
            // needs.
            ++i;
            return true;
         }
      };

      // --types or --minor with its list.
      bool parse_tob_list(Arguments &in, TobOptions &tob)
      {
         std::string const &arg = in.arg();
         if(!in.has_value())
         {
            in.error = arg + " takes a list";
            return false;
         }
         // Moving i here does not disturb arg, which stays bound to the option, so the test for
         // --types below still works.
         std::vector<std::string> const parts = split_list(in.args[++in.i]);
         if(parts.size() > 1000)
         {
            in.error = arg + " takes at most 1000 entries";
            return false;
         }
         if(arg == "--types")
         {
            // The whole list is tested before it is stored, so a bad entry leaves tob.types
            // unchanged.
            for(std::string const &part: parts)
               if(!tob_type(part))
               {
                  in.error = "unknown type " + part;
                  return false;
               }
            tob.types = parts;
            return true;
         }
         // The caller passes --types or --minor, so this point means --minor. Clearing first makes
         // a second --minor replace the first and not extend it.
         tob.minor_records.clear();
         for(std::string const &part: parts)
         {
            std::uint64_t n = 0;
            if(!number(part, n) || n == 0 || n > 4096)
            {
               in.error = "--minor takes record counts from 1 to 4096";
               return false;
            }
            tob.minor_records.push_back(static_cast<std::uint32_t>(n));
         }
         return true;
      }

      // The options of tob1, tob2 and tob3 after the format.
      bool parse_tob_arguments(Arguments &in, Request &request)
      {
         TobOptions &tob = request.tob;
         // Needs a name that is_tob accepts: for "tob2", '2' - '0' gives 2.
         tob.format = request.format[3] - '0';
         // Held back until the loop ends, because turning a size into frames needs the final
         // types, records per frame and spare bytes.
         std::uint64_t bytes = 0;
         for(in.i = 1; in.i < in.args.size(); ++in.i)
         {
            std::string const &arg = in.arg();
            std::uint64_t n = 0;
            if(arg == "--frames")
            {
               // 64-bit fields are filled directly. Narrower ones go through n, so that the limit
               // is checked before the cast.
               if(!in.value(tob.frames, 1ull << 32))
                  return false;
            }
            else if(arg == "--bytes")
            {
               if(!in.value(bytes, 1ull << 50))
                  return false;
            }
            else if(arg == "--records-per-frame")
            {
               // value() knows no lower limit, so zero is tested here. The new text replaces
               // value()'s own, which would name the upper limit and not the 1.
               if(!in.value(n, 65535) || n == 0)
               {
                  in.error = "--records-per-frame takes a number from 1 to 65535";
                  return false;
               }
               tob.records_per_frame = static_cast<std::uint32_t>(n);
            }
            else if(arg == "--spare")
            {
               if(!in.value(n, 65536))
                  return false;
               tob.spare_bytes = static_cast<std::uint32_t>(n);
            }
            else if(arg == "--stamp")
            {
               if(!in.value(n, 65535))
                  return false;
               tob.stamp = static_cast<std::uint16_t>(n);
            }
            else if(arg == "--wrapped")
            {
               if(!in.value(tob.wrapped, 1ull << 32))
                  return false;
            }
            else if(arg == "--minor-after")
            {
               if(!in.value(tob.minor_after, 1ull << 32))
                  return false;
            }
            else if(arg == "--types" || arg == "--minor")
            {
               if(!parse_tob_list(in, tob))
                  return false;
            }
            else if(arg == "--outputs")
               tob.process_outputs = true;
            else if(arg == "--flaw")
            {
               if(!in.has_value() || !tob_flaw_from_name(in.args[in.i + 1], tob.flaw))
               {
                  in.error = "--flaw takes a flaw's name";
                  return false;
               }
               ++in.i;
            }
            else if(arg == "--interval")
            {
               if(!in.value(n, 86400))
                  return false;
               tob.interval_seconds = static_cast<std::uint32_t>(n);
            }
            else if(arg == "--header-pad")
            {
               if(!in.value(n, 65536))
                  return false;
               tob.header_pad = static_cast<std::uint32_t>(n);
            }
            else if(arg == "--interval-unit")
            {
               std::string const unit = in.has_value() ? in.args[in.i + 1] : "";
               // A missing value leaves unit empty, which fails this test as well, so the read of
               // the next argument below happens only when there is one.
               if(unit != "SEC" && unit != "MIN" && unit != "HR")
               {
                  in.error = "--interval-unit takes SEC, MIN or HR";
                  return false;
               }
               tob.interval_unit = in.args[++in.i];
            }
            else if(arg == "--erased")
            {
               if(!in.value(tob.erased_frames, 1ull << 32))
                  return false;
            }
            else if(arg == "--zero-frames")
            {
               if(!in.value(tob.zero_frames, 1ull << 32))
                  return false;
            }
            else if(arg == "--first-record")
            {
               if(!in.value(tob.first_record, 0xFFFFFFFFu))
                  return false;
            }
            else if(!take_rest(arg, request.format, request, in.error))
               return false;
         }
         if(!names_file(request, in.error))
            return false;
         // Runs after the loop, so --outputs wins over --types wherever the two stand. It gives
         // one IEEE4 for each output column, and it has to come before the sizes below, which are
         // worked out from tob.
         if(tob.process_outputs)
            tob.types.assign(output_columns().size(), "IEEE4");
         // The record size is widened to 64 bits before the product, so that a large frame is seen
         // and not wrapped: 40000 bytes a record times 65535 records is 2621400000, above the
         // limit of 2147483647, and is refused.
         std::uint64_t const frame = std::uint64_t(tob_record_size(tob)) * tob.records_per_frame + tob.spare_bytes + 16;
         if(frame > 0x7FFFFFFF)
         {
            in.error = "a frame of more than 2 GiB";
            return false;
         }
         // A size asks for frames enough to reach it; a file of no frame stays so.
         if(bytes > 0 && tob.frames > 0)
         {
            // For tob1 the spare bytes are left out and the record bytes alone count towards the
            // size; the other two formats use what tob_frame_size reports.
            std::uint64_t const per_frame = tob.format == 1 ? std::uint64_t(tob_record_size(tob)) * tob.records_per_frame
                                                           : std::uint64_t(tob_frame_size(tob));
            // The division rounds up: 1000 bytes at 300 a frame give (1000 + 299) / 300 = 4
            // frames, or 1200 bytes. A size can raise the frame count but not lower it, so where
            // 10 frames are already set they stay 10.
            tob.frames = std::max(tob.frames, (bytes + per_frame - 1) / per_frame);
         }
         return true;
      }

      // A TOA5 field shape's option: true when arg is one (in.error then
      // says whether its value was bad).
      bool parse_toa5_trait(Arguments &in, Toa5Options &shape)
      {
         std::string const &arg = in.arg();
         std::uint64_t n = 0;
         // The entry with a null member is the one switch that clears its field; the others set
         // theirs to true. A further switch that sets a field needs just a new entry.
         std::pair<char const *, bool Toa5Options::*> const flags[] = {{"--no-record", nullptr},
            {"--nan-some", &Toa5Options::nan_some}, {"--nan-stamps", &Toa5Options::nan_stamps},
            {"--duplicate-stamp", &Toa5Options::duplicate_stamp}, {"--short-numbers", &Toa5Options::short_numbers},
            {"--text-values", &Toa5Options::text_values}, {"--odd-names", &Toa5Options::odd_names},
            {"--empty-units", &Toa5Options::empty_units}, {"--outputs", &Toa5Options::process_outputs}};
         for(auto const &[name, member]: flags)
            if(arg == name)
            {
               if(member == nullptr)
                  shape.record_column = false;
               else
                  shape.*member = true;
               return true;
            }
         std::pair<char const *, std::string Toa5Station::*> const texts[] = {{"--station", &Toa5Station::station},
            {"--model", &Toa5Station::model}, {"--serial", &Toa5Station::serial}, {"--os", &Toa5Station::os},
            {"--program", &Toa5Station::program}, {"--table", &Toa5Station::table}};
         for(auto const &[name, member]: texts)
            if(arg == name)
            {
               // A null pointer stands for a missing value, which keeps it apart from an empty
               // text; the empty text is accepted.
               std::string const *const next = in.has_value() ? &in.args[in.i + 1] : nullptr;
               if(next == nullptr || next->size() > 256 || next->find_first_of("\"\r\n") != std::string::npos)
                  in.error = arg + " takes a text of at most 256 bytes without quotes or line ends";
               else
                  shape.station.*member = in.args[++in.i];
               // Returned for a bad value too. False would send the option on through the caller's
               // other branches to take_rest, which would replace the reason with "unknown
               // option".
               return true;
            }
         if(arg == "--nan-columns")
         {
            if(in.value(n, 10000))
               shape.nan_columns = static_cast<int>(n);
            return true;
         }
         if(arg == "--interval-us")
         {
            // If value() fails, the test for zero is skipped and its own message stays.
            if(in.value(n, 86400000000ull) && n == 0)
               in.error = "--interval-us takes a number from 1";
            // The field has 32 bits, so the number is clamped for the cast and a clamped one is
            // then refused: 5000000000 passes the first limit, is stored as 4294967295 and sets
            // the error below. The largest interval that gets through is therefore 4294967295.
            shape.interval_us = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0xFFFFFFFFu));
            if(n > 0xFFFFFFFFu)
               in.error = "--interval-us takes a number up to 4294967295";
            return true;
         }
         if(arg == "--start-year")
         {
            // The lower bound is tested only for a number that value() took. A refused year such
            // as 500 is still stored below, but the caller stops on the error.
            if(in.value(n, 9999) && n < 1000)
               in.error = "--start-year takes a year from 1000 to 9999";
            shape.start_year = static_cast<int>(n);
            return true;
         }
         if(arg == "--record-start")
         {
            // The result can be dropped because a failure has already filled in.error, which the
            // caller tests.
            in.value(shape.record_start, 1ull << 40);
            return true;
         }
         return false;
      }

      // The options of toa5, toaci1 and csv after the format.
      bool parse_text_arguments(Arguments &in, Request &request)
      {
         // The three text formats share this struct for their common settings, and write_request
         // later copies them into the toaci1 or csv options. Settings without a field here, such
         // as the delimiter, go straight into request.
         Toa5Options &shape = request.toa5;
         for(in.i = 1; in.i < in.args.size(); ++in.i)
         {
            std::string const &arg = in.arg();
            std::uint64_t n = 0;
            bool const toa5 = request.format == "toa5", csv = request.format == "csv";
            if(arg == "--lines" || arg == "--records")
            {
               // Two names for the same count; the later one given wins.
               if(!in.value(shape.lines, 1ull << 40))
                  return false;
            }
            else if(toa5 && parse_toa5_trait(in, shape))
            {
               // parse_toa5_trait returns true for a bad value as well, so error is the one sign
               // of failure here.
               if(!in.error.empty())
                  return false;
            }
            else if((toa5 || csv) && arg == "--bom")
               shape.bom = true;
            else if(csv && arg == "--quoted-names")
               request.quoted_names = true;
            else if(csv && arg == "--other-maker")
               request.other_maker = true;
            else if(csv && arg == "--record-numbers")
               request.record_numbers = true;
            else if(arg == "--bytes")
            {
               // The line count is left alone, unlike the record count in the array formats, so
               // the writer receives both numbers.
               if(!in.value(shape.bytes, 1ull << 44))
                  return false;
            }
            else if(arg == "--fields")
            {
               if(!in.value(n, 10000))
                  return false;
               shape.fields = static_cast<int>(n);
            }
            else if(arg == "--seed")
            {
               if(!in.value(n, 0xFFFFFFFFu))
                  return false;
               shape.seed = static_cast<std::uint32_t>(n);
            }
            else if(arg == "--name-width" && request.format == "toa5")
            {
               if(!in.value(n, 1000))
                  return false;
               shape.name_width = static_cast<int>(n);
            }
            else if(arg == "--interval")
            {
               if(!in.value(n, 86400))
                  return false;
               shape.interval_seconds = static_cast<std::uint32_t>(n);
            }
            else if(arg == "--delimiter")
            {
               std::string const *const next = in.has_value() ? &in.args[in.i + 1] : nullptr;
               // The size counts bytes, so a character that takes several bytes in UTF-8 is
               // refused. A tab passes; a line end does not, since it could not be told from the
               // end of a row.
               if(next == nullptr || next->size() != 1 || (*next)[0] == '\r' || (*next)[0] == '\n')
               {
                  in.error = "--delimiter takes one character";
                  return false;
               }
               request.delimiter = in.args[++in.i][0];
            }
            else if(arg == "--crlf")
               shape.crlf = true;
            else if(arg == "--varying")
               shape.varying = true;
            else if(arg == "--quoted-stamps" && request.format == "csv")
               request.quoted_stamps = true;
            else if(arg == "--flaw")
            {
               if(!in.has_value() || !toa5_flaw_from_name(in.args[in.i + 1], shape.flaw))
               {
                  in.error = "--flaw takes a flaw's name";
                  return false;
               }
               ++in.i;
            }
            else if(!take_rest(arg, "", request, in.error))
               return false;
         }
         return names_file(request, in.error);
      }
   }

   namespace
   {
      // The options of cdf and pra after the format.
      bool parse_text_array_arguments(Arguments &in, Request &request)
      {
         bool const cdf = request.format == "cdf";
         // These three references bind to the chosen format's fields once, so that the shared
         // branches below write into request directly.
         std::uint64_t &records = cdf ? request.cdf.records : request.pra.records;
         std::uint64_t &bytes = cdf ? request.cdf.bytes : request.pra.bytes;
         std::vector<std::uint32_t> &ids = cdf ? request.cdf.ids : request.pra.ids;
         // The cdf limit is the largest signed 32-bit number. Both limits fit the 32-bit ids, so
         // the cast below loses nothing.
         std::uint64_t const id_limit = cdf ? 2147483647 : 9999;
         for(in.i = 1; in.i < in.args.size(); ++in.i)
         {
            std::string const &arg = in.arg();
            std::string const next = in.has_value() ? in.args[in.i + 1] : std::string();
            std::uint64_t n = 0;
            if(arg == "--ids")
            {
               // A missing value gives no parts, which leaves ids empty and so ends in the error
               // below.
               std::vector<std::string> const parts = in.has_value() ? split_list(next) : std::vector<std::string>();
               ids.clear();
               // Bad parts are skipped here and found afterwards by comparing the counts: "1,x,3"
               // stores 2 ids for 3 parts and is refused. With more than 1000 parts nothing is
               // stored, and the test for an empty list catches it.
               for(std::string const &part: parts)
                  if(number(part, n) && n <= id_limit && parts.size() <= 1000)
                     ids.push_back(static_cast<std::uint32_t>(n));
               if(ids.empty() || ids.size() != parts.size())
               {
                  in.error = "--ids takes up to 1000 ids from 0 to " + std::to_string(id_limit);
                  return false;
               }
               ++in.i;
            }
            else if(arg == "--values")
            {
               if(!in.value(n, 1000))
                  return false;
               (cdf ? request.cdf.values : request.pra.values) = static_cast<int>(n);
            }
            else if(arg == "--records")
            {
               if(!in.value(records, 1ull << 32))
                  return false;
            }
            else if(arg == "--bytes")
            {
               if(!in.value(bytes, 1ull << 40))
                  return false;
               // Drops the record count, default or given, in favour of the size. A --records that
               // comes later sets a count again.
               records = 0;
            }
            else if(cdf && arg == "--ends")
            {
               if(!in.has_value() || !cdf_ends_from_name(next, request.cdf.ends))
               {
                  in.error = "--ends takes lf, cr, crlf or mixed";
                  return false;
               }
               ++in.i;
            }
            else if(cdf && arg == "--no-empty-fields")
               request.cdf.empty_fields = false;
            else if(!cdf && arg == "--crlf")
               request.pra.crlf = true;
            else if(arg == "--flaw")
            {
               if(!in.has_value()
                  || !(cdf ? cdf_flaw_from_name(next, request.cdf.flaw) : pra_flaw_from_name(next, request.pra.flaw)))
               {
                  in.error = "--flaw takes a flaw's name";
                  return false;
               }
               ++in.i;
            }
            else if(!take_rest(arg, request.format, request, in.error))
               return false;
         }
         return names_file(request, in.error);
      }
   }

   namespace
   {
      // The options of twdb after the format: one table.
      bool parse_twdb_arguments(Arguments &in, Request &request)
      {
         // Filled separately, starting from its defaults, and put into the request after the loop.
         TwdbTable table;
         for(in.i = 1; in.i < in.args.size(); ++in.i)
         {
            std::string const &arg = in.arg();
            std::uint64_t n = 0;
            if(arg == "--rows")
            {
               if(!in.value(n, 100000000))
                  return false;
               table.rows = n;
            }
            else if(arg == "--interval")
            {
               if(!in.value(n, 86400))
                  return false;
               table.interval_seconds = static_cast<std::uint32_t>(n);
            }
            else if(arg == "--table")
            {
               // has_value() has to be tested first, because the argument read after it would lie
               // past the end of the list. The name is 1 to 64 bytes long.
               if(!in.has_value() || in.args[in.i + 1].empty() || in.args[in.i + 1].size() > 64)
               {
                  in.error = "--table takes a name";
                  return false;
               }
               table.name = in.args[++in.i];
            }
            else if(arg == "--odd-stamps")
               table.odd_stamps = true;
            else if(arg == "--shape")
            {
               if(!in.has_value() || !twdb_shape_from_name(in.args[in.i + 1], table.shape))
               {
                  in.error = "--shape takes a shape's name";
                  return false;
               }
               ++in.i;
            }
            else if(!take_rest(arg, request.format, request, in.error))
               return false;
         }
         // Worked out after the loop, since --rows may be the last option and the default row
         // count needs halving too. The division drops the remainder: 101 rows give 50, and a
         // single row gives 0.
         table.change_at = table.rows / 2;
         table.duplicate_at = table.rows / 2;
         // Replaces whatever tables the request held, so the file gets this one table.
         request.twdb.tables = {table};
         return names_file(request, in.error);
      }
   }

   // When this returns false, request may be partly filled and should not be passed to
   // write_request.
   bool parse_arguments(std::vector<std::string> const &given, Request &request, std::string &error)
   {
      // A copy, so that expand_shapes can work on the list while the caller's stays as it was. It
      // lives until the parser returns, which the reference inside Arguments needs.
      std::vector<std::string> args = given;
      if(!expand_shapes(args, error))
         return false;
      if(!args.empty() && args[0] == "twdb")
      {
         // Stored before the parser runs, here and in the branches below, because the parsers read
         // it to choose fields and to name the format in their messages.
         request.format = args[0];
         Arguments in{args, error};
         return parse_twdb_arguments(in, request);
      }
      if(!args.empty() && (args[0] == "fsf" || args[0] == "fsl"))
      {
         request.format = args[0];
         return parse_array_arguments(args, request, error);
      }
      if(!args.empty() && (args[0] == "cdf" || args[0] == "pra"))
      {
         request.format = args[0];
         Arguments in{args, error};
         return parse_text_array_arguments(in, request);
      }
      // The test for an empty list comes first, as there is no args[0] to compare then. Names
      // handled by the branches above do not reach this point, which is why they are missing from
      // the condition though the message lists them.
      if(args.empty() || (args[0] != "toa5" && args[0] != "toaci1" && args[0] != "csv" && !is_tob(args[0])))
      {
         error = "the first argument names the format (toa5, toaci1, csv, tob1, tob2, tob3, fsf, fsl, cdf, pra or twdb)";
         return false;
      }
      request.format = args[0];
      Arguments in{args, error};
      return is_tob(request.format) ? parse_tob_arguments(in, request) : parse_text_arguments(in, request);
   }

   // Expects a request that parse_arguments accepted. The format is not checked again, and a name
   // without a branch here is written as toa5.
   std::uint64_t write_request(Request const &request)
   {
      if(request.format == "twdb")
         return write_twdb(request.path, request.twdb);
      if(is_tob(request.format))
         return write_tob(request.path, request.tob);
      if(request.format == "fsf")
         return write_fsf(request.path, request.fsf);
      if(request.format == "cdf")
         return write_cdf(request.path, request.cdf);
      if(request.format == "pra")
         return write_pra(request.path, request.pra);
      if(request.format == "fsl")
      {
         write_fsl(request.path, request.fsl);
         // The number of ids serves as the result for fsl, where the other branches pass on their
         // writer's own number.
         return request.fsl.ids.size();
      }
      Toa5Options const &shape = request.toa5;
      if(request.format == "toaci1")
      {
         // Settings that are not copied keep their defaults, so an option added to the shared
         // struct has no effect on toaci1 files until it is copied here.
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
         // Draws on two places: the common settings from the shared struct, and the csv settings
         // that parse_text_arguments put into request itself.
         CsvOptions options;
         options.lines = shape.lines;
         options.bytes = shape.bytes;
         options.crlf = shape.crlf;
         options.varying = shape.varying;
         options.fields = shape.fields;
         options.seed = shape.seed;
         options.interval_seconds = shape.interval_seconds;
         options.delimiter = request.delimiter;
         options.quoted_stamps = request.quoted_stamps;
         options.bom = shape.bom;
         options.quoted_names = request.quoted_names;
         options.other_maker = request.other_maker;
         // Turned round on purpose: the option asks for record numbers, while the field says
         // whether there are time stamps, so they stay on unless --record-numbers is given.
         options.time_stamps = !request.record_numbers;
         return write_csv(request.path, options);
      }
      return write_toa5(request.path, shape);
   }
}
