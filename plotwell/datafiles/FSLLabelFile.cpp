/*
 * Turns the text of a label file into the column labels, interval and unit word of one array.
 * ReadFSLText fetches the text and says how the read ended. ParseFSLLabels then walks it line by
 * line through Lines, with read_header and element_label cutting fields off the front of a line.
 * FSLIntervalNanoseconds converts the interval and unit word that the parse left as they stood.
 * Failures come back as empty text, flags or 0, so a caller must look at the outcome before it
 * trusts an empty result.
 */
#include "plotwell/datafiles/FSLLabelFile.h"

#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TBusyScope.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::string_view header_text = "Final Storage Label File for";

      bool name_char(char c) noexcept
      {
         return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '+' || c == '-' || c == '.';
      }

      bool number_char(char c) noexcept
      {
         return IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
      }

      class Lines
      {
      public:
         explicit Lines(std::string_view text_): text(text_) {}

         // The next line without its end; false at the end of the text.
         bool Next(std::string_view &line)
         {
            // A text that ends in a line end gives no extra empty line: "a" and LF yields "a",
            // then false.
            if(at >= text.size())
               return false;
            std::size_t end = at;
            while(end < text.size() && text[end] != '\r' && text[end] != '\n')
               ++end;
            line = text.substr(at, end - at);
            // CR and then LF are passed together, so CR LF is one line end, while LF CR counts as
            // two and yields an empty line between them.
            if(end < text.size() && text[end] == '\r')
               ++end;
            if(end < text.size() && text[end] == '\n')
               ++end;
            at = end;
            return true;
         }

      private:
         std::string_view text;
         std::size_t at = 0;
      };

      std::string_view skip_blanks(std::string_view s) noexcept
      {
         std::size_t i = 0;
         while(i < s.size() && s[i] == ' ')
            ++i;
         return s.substr(i);
      }

      // Cuts the longest run of accepted characters off the front of s and returns it. The
      // caller's view moves on, so successive calls read successive fields; the part may be empty
      // and still points into the same text.
      std::string_view take(std::string_view &s, bool (*accept)(char) noexcept)
      {
         std::size_t i = 0;
         while(i < s.size() && accept(s[i]))
            ++i;
         std::string_view const part = s.substr(0, i);
         s.remove_prefix(i);
         return part;
      }

      bool element_line(std::string_view line) noexcept
      {
         std::string_view const rest = skip_blanks(line);
         return !rest.empty() && number_char(rest[0]);
      }

      // The header line: id, one character, name, blanks, interval, one
      // character, unit word. Id 0 (or none) ends the reading.
      bool read_header(std::string_view line, TFSLBlock &block)
      {
         line = skip_blanks(line);
         std::string_view const digits = take(line, [](char c) noexcept { return IsAsciiDigit(c); });
         std::int64_t id = 0;
         // Ten digits hold every 32-bit id and keep the number well inside 64 bits. The last test
         // then turns away ten-digit values above 4294967295.
         if(digits.empty() || digits.size() > 10 || !TryStrToInt64(digits, id) || id == 0
            || id > std::numeric_limits<std::uint32_t>::max())
            return false;
         block = TFSLBlock();
         block.ArrayID = static_cast<std::uint32_t>(id);
         // The separating character is dropped whatever it is, so a comma and a blank serve alike.
         if(!line.empty())
            line.remove_prefix(1);
         block.Name = std::string(take(line, name_char));
         line = skip_blanks(line);
         std::string_view const interval = take(line, number_char);
         double value = 0;
         // An interval that cannot be read leaves 0 in the block, and the block still counts.
         if(!interval.empty() && TryStrToFloat(interval, value) && std::isfinite(value))
            block.Interval = value;
         if(!line.empty())
            line.remove_prefix(1);
         block.Units = std::string(take(line, name_char));
         return true;
      }

      // An element line: number, label, resolution; the label is kept.
      std::string element_label(std::string_view line)
      {
         line = skip_blanks(line);
         take(line, name_char);
         line = skip_blanks(line);
         return std::string(take(line, name_char));
      }
   }

   // Blocks are read in file order until the wanted one is complete, so the first block with the
   // id wins over later ones. An early return or break leaves Found false, and HeaderOk tells a
   // foreign file from one that lacks the array.
   TFSLLabels ParseFSLLabels(std::string_view text, std::uint32_t array_id)
   {
      TFSLLabels labels;
      Lines lines(text);
      std::string_view line;
      bool have = false;
      while((have = lines.Next(line)) && line.empty())
      {
      }
      if(!have || line.substr(0, header_text.size()) != header_text)
         return labels;
      labels.HeaderOk = true;
      // The digit must be the line's very first character here, while the headers of later blocks
      // may have blanks before it.
      while((have = lines.Next(line)) && (line.empty() || !IsAsciiDigit(line[0])))
      {
      }
      while(have)
      {
         TFSLBlock block;
         if(!read_header(line, block))
            break;
         bool first = true;
         // When this loop ends, line holds the line that closed the block. It is looked at below
         // as a possible next header, so it must not be read past.
         while((have = lines.Next(line)) && element_line(line))
         {
            ++block.ElementLines;
            // The first element line is counted but gives no label: five element lines make
            // ElementLines 5 and four labels.
            if(!first)
               block.Labels.push_back(element_label(line));
            first = false;
         }
         if(block.ArrayID == array_id)
         {
            labels.Found = true;
            labels.Block = std::move(block);
            break;
         }
         while(have && skip_blanks(line).empty())
            have = lines.Next(line);
         if(have && !IsAsciiDigit(skip_blanks(line).empty() ? ' ' : skip_blanks(line)[0]))
            break;
      }
      return labels;
   }

   std::string ReadFSLText(std::string const &filename, TFSLRead &outcome)
   {
      // An exception below leaves this value in place, so an unreadable file ends as Read with
      // empty text.
      outcome = TFSLRead::Read;
      std::string text;
      try
      {
         TFileStream const stream(filename);
         std::uint64_t const size = stream.Size();
         if(size > FSLTextLimit)
         {
            outcome = TFSLRead::TooLarge;
            return text;
         }
         bool too_large = false;
         std::string const caption = "Reading " + std::filesystem::path(filename).filename().string();
         bool const ended = RunCancellable(caption, static_cast<std::int64_t>(size),
            [&](std::function<bool(std::uint64_t)> const &progress) {
               std::uint64_t at = 0;
               char chunk[65536];
               for(;;)
               {
                  std::size_t const got = stream.ReadAt(at, chunk, sizeof chunk);
                  if(got == 0)
                     break;
                  // It may grow while it is read.
                  if(at + got > FSLTextLimit)
                  {
                     too_large = true;
                     break;
                  }
                  text.append(chunk, got);
                  at += got;
                  if(!progress(at))
                     break;
               }
            });
         if(!ended || too_large)
         {
            // A stop outranks the size, and in both cases the part already read is thrown away, so
            // no caller parses half a file.
            outcome = ended ? TFSLRead::TooLarge : TFSLRead::Stopped;
            text.clear();
         }
      }
      catch(std::exception const &)
      {
         text.clear();
      }
      return text;
   }

   std::int64_t FSLIntervalNanoseconds(double interval, std::string_view units)
   {
      // Seconds are the default for an unknown or empty unit word. An interval of 500 with "MSec"
      // gives 500 * 1e6 = 500,000,000.
      double factor = 1e9;
      if(SameText(units, "MSec"))
         factor = 1e6;
      else if(SameText(units, "USec"))
         factor = 1e3;
      double const nanoseconds = std::nearbyint(interval * factor);
      // The bound lies a little below the largest 64-bit integer, about 9.22e18, so the cast that
      // follows is always in range.
      if(!std::isfinite(nanoseconds) || nanoseconds < 0 || nanoseconds >= 9.2e18)
         return 0;
      return static_cast<std::int64_t>(nanoseconds);
   }
}
