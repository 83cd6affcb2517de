/*
 * Turns dates, floating-point numbers and printf-like argument lists into text under a
 * TFormatSettings. FormatDateTime decodes the value once and walks the pattern run by run,
 * recursing for patterns held in the settings. FormatFloat picks a section by the value's sign,
 * measures its placeholders, rounds the magnitude to fit them and walks the section again to
 * print, so the measuring and printing passes must read a pattern alike. Format parses each %
 * specifier and converts one argument for it. Digits come from std::to_chars, which ignores the
 * locale; the separators are put in afterwards.
 */
#include "plotwell/runtime/Formatter.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace Plotwell
{
   namespace
   {
      // The name tables are indexed by Month - 1 and DayOfWeek - 1, so the day tables must start
      // with Sunday, which is day 1.
      char const *const long_month_names[] = {"January", "February", "March", "April", "May", "June", "July",
         "August", "September", "October", "November", "December"};
      char const *const short_month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
         "Oct", "Nov", "Dec"};
      char const *const long_day_names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
         "Saturday"};
      char const *const short_day_names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

      // Nested formats (c, t, ddddd) go this deep at most.
      constexpr int max_format_depth = 3;

      // Digits a number format may ask for on either side of the point.
      constexpr int max_digits = 30;

      // Pads the digits, not the sign: 5 with two digits gives "05", -5 with four gives "-0005". A
      // longer number is never cut.
      void append_number(std::string &out, std::int64_t value, int digits)
      {
         std::string text = IntToStr(value < 0 ? -value : value);
         if(static_cast<int>(text.size()) < digits)
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
         if(value < 0)
            out += '-';
         out += text;
      }

      // The letter's case does not matter, so "Mm" is one run of two. start must lie inside the
      // format, since its character is read unchecked.
      std::size_t run_length(std::string_view format, std::size_t start)
      {
         char const letter = AsciiUpper(format[start]);
         std::size_t end = start;
         while(end < format.size() && AsciiUpper(format[end]) == letter)
            ++end;
         return end - start;
      }

      // Follows quoted text through a format: each character is either
      // outside quotes, a quote mark, or quoted text.
      enum class Quoted
      {
         no,
         mark,
         text
      };
      // Feed it each character in order, starting outside quotes. Only the mark that opened a
      // quote closes it, so the apostrophe in "o'clock" within double quotes is plain text.
      struct QuoteTracker
      {
         char open = 0;
         Quoted classify(char c) noexcept
         {
            if(open != 0)
            {
               if(c != open)
                  return Quoted::text;
               open = 0;
               return Quoted::mark;
            }
            if(c == '\'' || c == '"')
            {
               open = c;
               return Quoted::mark;
            }
            return Quoted::no;
         }
      };

      // Whether an AM/PM specifier follows in the format (quoted text aside).
      bool twelve_hour_follows(std::string_view format, std::size_t from)
      {
         QuoteTracker quotes;
         for(std::size_t i = from; i < format.size(); ++i)
         {
            char const c = format[i];
            if(quotes.classify(c) != Quoted::no)
               continue;
            if(AsciiUpper(c) == 'A')
            {
               std::string_view const rest = format.substr(i);
               if(StartsText("AM/PM", rest) || StartsText("A/P", rest) || StartsText("AMPM", rest))
                  return true;
            }
         }
         return false;
      }

      // One FormatDateTime call's state. The settings are held by reference and must outlive it;
      // parts is value already decoded, so nested patterns need not decode it again.
      struct DateFormatter
      {
         TFormatSettings const &settings;
         TDateTime value;
         TDateParts parts;

         void format(std::string &out, std::string_view text, int depth)
         {
            // The settings' own patterns may name themselves, as a ShortDateFormat containing
            // "ddddd" would. Beyond the limit a nested pattern adds nothing, which ends the
            // recursion.
            if(depth > max_format_depth)
               return;
            char last_token = ' ';
            std::size_t i = 0;
            while(i < text.size())
            {
               char const c = text[i];
               char token = AsciiUpper(c);
               if(IsAsciiLetter(c))
               {
                  // "m" means month except straight after an hour, where it means minutes: in
                  // "hh:mm" the colon is not a letter and leaves last_token at H. Once taken as N,
                  // a following "m" run is a month again.
                  if(token == 'M' && last_token == 'H')
                     token = 'N';
                  last_token = token;
               }
               // Counted on the letter as written, not on token, which may have become N for a run
               // of "m".
               std::size_t const count = IsAsciiLetter(c) ? run_length(text, i) : 1;
               switch(token)
               {
               case 'Y':
                  // The remainder is brought into 0 to 99 even for a negative year: 2024 gives 24,
                  // and -5 gives 95.
                  if(count <= 2)
                     append_number(out, ((parts.Year % 100) + 100) % 100, 2);
                  else
                     append_number(out, parts.Year, 4);
                  i += count;
                  break;
               case 'M':
                  if(count <= 2)
                     append_number(out, parts.Month, static_cast<int>(count));
                  else if(parts.Month >= 1 && parts.Month <= 12)
                     out += count == 3 ? short_month_names[parts.Month - 1] : long_month_names[parts.Month - 1];
                  i += count;
                  break;
               case 'D':
                  if(count <= 2)
                     append_number(out, parts.Day, static_cast<int>(count));
                  else if(count == 3)
                     out += short_day_names[parts.DayOfWeek - 1];
                  else if(count == 4)
                     out += long_day_names[parts.DayOfWeek - 1];
                  else
                     format(out, count == 5 ? settings.ShortDateFormat : settings.LongDateFormat, depth + 1);
                  i += count;
                  break;
               case 'H':
               {
                  int hour = parts.Hour;
                  // Only the rest of this pattern is searched, so a marker before the hour or in
                  // an enclosing pattern does not switch it to twelve hours.
                  if(twelve_hour_follows(text, i + count))
                  {
                     // Midnight and noon both read 12 on a twelve-hour clock: 0 becomes 12, 13
                     // becomes 1 and 12 stays.
                     hour %= 12;
                     if(hour == 0)
                        hour = 12;
                  }
                  append_number(out, hour, count > 2 ? 2 : static_cast<int>(count));
                  i += count;
                  break;
               }
               case 'N':
                  append_number(out, parts.Minute, count > 2 ? 2 : static_cast<int>(count));
                  i += count;
                  break;
               case 'S':
                  append_number(out, parts.Second, count > 2 ? 2 : static_cast<int>(count));
                  i += count;
                  break;
               case 'Z':
                  // One or two letters give the plain number, three or more pad it to three
                  // digits: 7 ms is "7" or "007".
                  append_number(out, parts.MilliSecond, count < 3 ? 1 : 3);
                  i += count;
                  break;
               case 'T':
                  format(out, count == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat, depth + 1);
                  i += count;
                  break;
               case 'C':
                  format(out, settings.ShortDateFormat, depth + 1);
                  // The time is left out at exactly midnight, so a value that holds only a date
                  // shows as a date.
                  if(DateTimeToTimeStamp(value).Time != 0)
                  {
                     out += ' ';
                     format(out, settings.LongTimeFormat, depth + 1);
                  }
                  i += count;
                  break;
               case 'A':
               {
                  std::string_view const rest = text.substr(i);
                  bool const afternoon = parts.Hour >= 12;
                  if(StartsText("AM/PM", rest))
                  {
                     // The marker is copied from the pattern itself and so keeps its case: "am/pm"
                     // in the afternoon gives "pm", cut from position 3. Only the "AMPM" form
                     // below takes its words from the settings.
                     out += rest.substr(afternoon ? 3 : 0, 2);
                     i += 5;
                  }
                  else if(StartsText("A/P", rest))
                  {
                     out += rest[afternoon ? 2 : 0];
                     i += 3;
                  }
                  else if(StartsText("AMPM", rest))
                  {
                     out += afternoon ? settings.TimePMString : settings.TimeAMString;
                     i += 4;
                  }
                  else
                  {
                     out += c;
                     ++i;
                  }
                  break;
               }
               case '/':
                  if(settings.DateSeparator != 0)
                     out += settings.DateSeparator;
                  ++i;
                  break;
               case ':':
                  if(settings.TimeSeparator != 0)
                     out += settings.TimeSeparator;
                  ++i;
                  break;
               case '\'':
               case '"':
               {
                  std::size_t const end = text.find(c, i + 1);
                  // A quote that is never closed runs to the end of the pattern. The step after it
                  // passes the closing mark only where there is one, so i cannot go beyond the
                  // size.
                  std::size_t const stop = end == std::string_view::npos ? text.size() : end;
                  out += text.substr(i + 1, stop - i - 1);
                  i = stop == text.size() ? stop : stop + 1;
                  break;
               }
               default:
                  // Letters without a meaning are copied as a whole run, in the case they were
                  // written.
                  out += text.substr(i, count);
                  i += count;
                  break;
               }
            }
         }
      };

      // The sections of a number format, split at ";" outside quotes.
      std::vector<std::string_view> sections_of(std::string_view format)
      {
         std::vector<std::string_view> sections;
         QuoteTracker quotes;
         std::size_t start = 0;
         for(std::size_t i = 0; i < format.size(); ++i)
         {
            char const c = format[i];
            if(quotes.classify(c) != Quoted::no)
               continue;
            // Stops splitting after two cuts, so there are one to three sections and a further ";"
            // stays in the third as text. The last push below runs even for an empty format, which
            // is why a caller may read the first section unchecked.
            if(c == ';' && sections.size() < 2)
            {
               sections.push_back(format.substr(start, i - start));
               start = i + 1;
            }
         }
         sections.push_back(format.substr(start));
         return sections;
      }

      // What one section asks for, counted before any digit is produced: digits_of rounds and pads
      // by these numbers, and render lines the digits up with the placeholders.
      struct NumberLayout
      {
         int integer_places = 0;     // 0 and # before the point
         int integer_forced = 0;     // places from the first 0 before the point on
         int fraction_places = 0;    // 0 and # after the point
         int fraction_forced = 0;    // places up to the last 0 after the point
         bool thousands = false;
         bool scientific = false;
         bool exponent_sign_always = false;
         int exponent_digits = 0;
      };

      NumberLayout layout_of(std::string_view section)
      {
         NumberLayout layout;
         bool after_point = false;
         QuoteTracker quotes;
         for(std::size_t i = 0; i < section.size(); ++i)
         {
            char const c = section[i];
            if(quotes.classify(c) != Quoted::no)
               continue;
            if(c == '0' || c == '#')
            {
               if(after_point)
               {
                  ++layout.fraction_places;
                  // Moved up at each 0, so it ends as the position of the last one: "0.0#0#" has
                  // four places, three of them forced.
                  if(c == '0')
                     layout.fraction_forced = layout.fraction_places;
               }
               else
               {
                  ++layout.integer_places;
                  // The final number of places is not known yet, so the position of the first 0 is
                  // stored as a negative number; that also marks it as found and keeps later zeros
                  // from replacing it.
                  if(c == '0' && layout.integer_forced == 0)
                     layout.integer_forced = -layout.integer_places;   // settled below
               }
            }
            else if(c == '.' && !after_point)
               after_point = true;
            else if(c == ',' && !after_point)
               layout.thousands = true;
            else if((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-'))
            {
               layout.scientific = true;
               layout.exponent_sign_always = section[i + 1] == '+';
               std::size_t j = i + 2;
               while(j < section.size() && section[j] == '0')
                  ++j;
               // Counts the zeros after the sign: "E+00" asks for two exponent digits. Nothing
               // after them is measured, because render prints the rest of the section as text.
               layout.exponent_digits = static_cast<int>(j - i - 2);
               if(layout.exponent_digits > 4)
                  layout.exponent_digits = 4;
               break;
            }
         }
         // Everything from the first 0 to the point is forced: in "#,##0" it is place 4 of 4, so
         // -4 becomes 4 - 4 + 1 = 1, and in "#00#" place 2 of 4 gives 3.
         if(layout.integer_forced < 0)
            layout.integer_forced = layout.integer_places + layout.integer_forced + 1;
         return layout;
      }

      // Digits of a magnitude rounded for the layout: integer digits (no
      // leading zeros) and fraction digits (trailing ones beyond the forced
      // places dropped), and for scientific notation the exponent.
      struct NumberDigits
      {
         std::string integer;
         std::string fraction;
         int exponent = 0;
      };

      // Expects a finite magnitude without a sign. FormatFloat deals with NaN and infinity first,
      // as their text has no "e" for the scientific branch to find.
      NumberDigits digits_of(double magnitude, NumberLayout const &layout)
      {
         NumberDigits digits;
         char buffer[512];
         if(layout.scientific)
         {
            // At least one digit must stand before the point in scientific form, even when the
            // section has no placeholder there.
            int const before = std::clamp(layout.integer_places, 1, max_digits);
            // One digit always precedes the point in to_chars' scientific text, so the other
            // integer places are asked for as fraction digits. For "00.0E+0" and 12345 the
            // precision is 2 and the text "1.23e+04".
            int const precision = before - 1 + std::min(layout.fraction_places, max_digits);
            auto const result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision);
            std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
            std::size_t const e = text.find('e');
            std::string mantissa;
            for(char c: text.substr(0, e))
               if(c != '.')
                  mantissa += c;
            std::int32_t exponent = 0;
            TryStrToInt(text.substr(e + 1 + (text[e + 1] == '+' ? 1 : 0)), exponent);
            // Moving the point right by before - 1 places lowers the exponent as much: 1.23e+04
            // with two integer digits becomes 12.3 and exponent 3. Zero keeps exponent 0 instead
            // of a negative one.
            digits.exponent = magnitude == 0 ? 0 : exponent - (before - 1);
            digits.integer = mantissa.substr(0, static_cast<std::size_t>(before));
            digits.fraction = mantissa.substr(static_cast<std::size_t>(before));
         }
         else
         {
            auto const result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
               std::min(layout.fraction_places, max_digits));
            std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
            std::size_t const point = text.find('.');
            digits.integer = std::string(text.substr(0, point));
            if(point != std::string_view::npos)
               digits.fraction = std::string(text.substr(point + 1));
            // Leading zeros go, even the single one of "0.5", so that "#.##" prints ".5"; a forced
            // place puts it back further down.
            std::size_t first = 0;
            while(first < digits.integer.size() && digits.integer[first] == '0')
               ++first;
            digits.integer.erase(0, first);
         }
         // Only zeros beyond the last forced place are dropped: 1.5 under "0.0##" is rounded to
         // "500" and cut to "5", while under "0.00" the "50" stays.
         while(static_cast<int>(digits.fraction.size()) > layout.fraction_forced && !digits.fraction.empty()
            && digits.fraction.back() == '0')
            digits.fraction.pop_back();
         if(static_cast<int>(digits.integer.size()) < layout.integer_forced)
            digits.integer.insert(0, static_cast<std::size_t>(layout.integer_forced) - digits.integer.size(), '0');
         return digits;
      }

      // Looks at the rounded digits, not at the value, and also holds when there are none at all.
      bool all_zero(NumberDigits const &digits)
      {
         for(char c: digits.integer + digits.fraction)
            if(c != '0')
               return false;
         return true;
      }

      // Second pass over the section. The literals, quoted text and placeholders are met in the
      // order layout_of counted them, and each placeholder is swapped for its digit from
      // digits_of.
      std::string render(std::string_view section, NumberLayout const &layout, NumberDigits const &digits,
         bool minus, TFormatSettings const &settings)
      {
         std::string out;
         // The sign goes ahead of everything, literals included: -5 under "$0.00" gives "-$5.00".
         if(minus)
            out += '-';
         int const places = layout.integer_places;
         int const length = static_cast<int>(digits.integer.size());
         int integer_place = 0, fraction_place = 0;
         bool after_point = false;
         bool after_exponent = false;
         auto emit_integer_digit = [&](int index) {
            if(index < 0 || index >= length)
               return;
            out += digits.integer[static_cast<std::size_t>(index)];
            // Grouping counts the digits still to come, not the placeholders, so 1234567 gets a
            // mark after the 1 and after the 4. Requiring at least one remaining digit keeps a
            // mark from trailing the number.
            int const remaining = length - 1 - index;
            if(layout.thousands && remaining > 0 && remaining % 3 == 0 && settings.ThousandSeparator != 0)
               out += settings.ThousandSeparator;
         };
         QuoteTracker quotes;
         for(std::size_t i = 0; i < section.size(); ++i)
         {
            char const c = section[i];
            Quoted const quoted = quotes.classify(c);
            if(quoted == Quoted::text)
               out += c;
            if(quoted != Quoted::no)
               continue;
            if(after_exponent)
               out += c;   // what follows the exponent is text
            else if((c == '0' || c == '#') && !after_point)
            {
               // A number longer than its placeholders puts the surplus out at the first one:
               // 1234567 under "#,##0" has seven digits for four places, so "1,23" comes here and
               // the four places supply the rest.
               if(integer_place == 0)
                  for(int k = 0; k < length - places; ++k)
                     emit_integer_digit(k);
               // Aligns digits and places at the right. With two digits for four places the first
               // two indexes are -2 and -1 and print nothing; forced zeros are already part of the
               // digits.
               int const index = integer_place - (places - length);
               if(index >= 0)
                  emit_integer_digit(index);
               ++integer_place;
            }
            else if((c == '0' || c == '#') && after_point)
            {
               // Places whose digits were dropped or never produced print nothing, so 1.5 under
               // "0.0##" ends after the 5.
               if(fraction_place < static_cast<int>(digits.fraction.size()))
                  out += digits.fraction[static_cast<std::size_t>(fraction_place)];
               ++fraction_place;
            }
            else if(c == '.' && !after_point)
            {
               after_point = true;
               // With no placeholder before the point the integer digits have nowhere else to go:
               // 12.5 under ".00" gives "12.50".
               if(places == 0 && length > 0)
                  for(int k = 0; k < length; ++k)
                     emit_integer_digit(k);
               // No fraction digits means no separator: 3 under "0.##" is "3", not "3.".
               if(!digits.fraction.empty())
                  out += settings.DecimalSeparator;
            }
            else if(c == ',' && !after_point)
               continue;
            else if(layout.scientific && (c == 'E' || c == 'e') && i + 1 < section.size()
               && (section[i + 1] == '+' || section[i + 1] == '-'))
            {
               out += c;
               if(digits.exponent < 0)
                  out += '-';
               else if(layout.exponent_sign_always)
                  out += '+';
               std::string exponent = IntToStr(digits.exponent < 0 ? -digits.exponent : digits.exponent);
               if(static_cast<int>(exponent.size()) < layout.exponent_digits)
                  exponent.insert(0, static_cast<std::size_t>(layout.exponent_digits) - exponent.size(), '0');
               out += exponent;
               // Steps over the sign and then over every zero, including those past the four that
               // count, so none is printed as text. Neither can be a quote mark, so the tracker
               // misses nothing.
               i += 1;
               while(i + 1 < section.size() && section[i + 1] == '0')
                  ++i;
               after_exponent = true;
            }
            else
               out += c;
         }
         return out;
      }

      // Up to 15 significant digits, with the exponent form chosen by to_chars and then rewritten:
      // no plus sign and no leading zeros, so "1e+20" becomes "1E20" and "1e-07" becomes "1E-7".
      std::string general_form(double value, TFormatSettings const &settings)
      {
         char buffer[64];
         auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
         std::string text(buffer, result.ptr);
         std::string out;
         for(std::size_t i = 0; i < text.size(); ++i)
         {
            char const c = text[i];
            if(c == '.')
               out += settings.DecimalSeparator;
            else if(c == 'e')
            {
               out += 'E';
               std::size_t j = i + 1;
               if(text[j] == '-')
                  out += '-';
               if(text[j] == '+' || text[j] == '-')
                  ++j;
               // Leaves at least one digit, so an exponent of zeros alone would still show a 0.
               while(j + 1 < text.size() && text[j] == '0')
                  ++j;
               out += text.substr(j);
               break;
            }
            else
               out += c;
         }
         return out;
      }
   }

   std::string FormatDateTime(std::string_view format, TDateTime value, TFormatSettings const &settings)
   {
      DateFormatter formatter{settings, value, DecodeDateTime(value)};
      std::string out;
      // An empty pattern stands for "c", the short date followed by the time when there is one.
      formatter.format(out, format.empty() ? std::string_view("c") : format, 0);
      return out;
   }

   std::string FormatDateTime(std::string_view format, TDateTime value)
   {
      return FormatDateTime(format, value, FormatSettings());
   }

   std::string FormatFloat(std::string_view format, double value, TFormatSettings const &settings)
   {
      if(std::isnan(value))
         return "NAN";
      if(std::isinf(value))
         return value > 0 ? "INF" : "-INF";
      if(format.empty())
         return general_form(value, settings);
      std::vector<std::string_view> const sections = sections_of(format);
      std::string_view section = sections[0];
      bool minus = value < 0;
      // The second section carries its own sign, so -1.5 under "0.00;(0.00)" gives "(1.50)" with
      // no minus. An empty section falls back to the first, with the minus kept.
      if(value < 0 && sections.size() > 1 && !sections[1].empty())
      {
         section = sections[1];
         minus = false;
      }
      else if(value == 0 && sections.size() > 2 && !sections[2].empty())
         section = sections[2];
      NumberLayout const layout = layout_of(section);
      NumberDigits const digits = digits_of(std::fabs(value), layout);
      // Drops the minus once rounding has left only zeros: -0.001 under "0.00" shows "0.00". The
      // section was chosen before rounding and stays as it is.
      if(minus && all_zero(digits))
         minus = false;
      return render(section, layout, digits, minus, settings);
   }

   std::string FormatFloat(std::string_view format, double value)
   {
      return FormatFloat(format, value, FormatSettings());
   }

   namespace
   {
      // The bound on index, width and precision alike. It also keeps the decimals within what the
      // buffer in fixed_text can take.
      constexpr int max_format_field = 1000;

      [[noreturn]] void format_error(std::string_view format)
      {
         throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
      }

      std::string with_separator(std::string text, char separator)
      {
         if(separator != '.')
            for(char &c: text)
               if(c == '.')
                  c = separator;
         return text;
      }

      // Thousands separators into the integer digits of a fixed text.
      std::string grouped(std::string const &text, char separator)
      {
         if(separator == 0)
            return text;
         std::size_t const start = !text.empty() && text[0] == '-' ? 1 : 0;
         std::size_t end = text.find('.');
         if(end == std::string::npos)
            end = text.size();
         std::string out = text.substr(0, start);
         // Works from the left by counting what remains up to the point: "-1234567.8" becomes
         // "-1,234,567.8", with the sign and the fraction copied untouched.
         for(std::size_t i = start; i < end; ++i)
         {
            out += text[i];
            std::size_t const remaining = end - i - 1;
            if(remaining > 0 && remaining % 3 == 0)
               out += separator;
         }
         out += text.substr(end);
         return out;
      }

      std::string fixed_text(double value, int decimals)
      {
         char buffer[1400];   // 309 integer digits and 1000 decimals at most
         auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
         std::string text(buffer, result.ptr);
         // No minus for a value that shows as zero.
         if(!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
            text.erase(0, 1);
         return text;
      }

      // Mantissa digits (digits - 1 after the point) and the decimal exponent.
      void scientific_parts(double value, int digits, std::string &mantissa, int &exponent)
      {
         char buffer[128];
         auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
         std::string_view const text(buffer, static_cast<std::size_t>(result.ptr - buffer));
         std::size_t const e = text.find('e');
         mantissa = std::string(text.substr(0, e));
         std::int32_t parsed = 0;
         std::string_view exponent_text = text.substr(e + 1);
         if(!exponent_text.empty() && exponent_text[0] == '+')
            exponent_text.remove_prefix(1);
         TryStrToInt(exponent_text, parsed);
         exponent = parsed;
      }

      std::string exponent_suffix(int exponent)
      {
         std::string digits = IntToStr(exponent < 0 ? -exponent : exponent);
         // At least three exponent digits and always a sign: 5 gives "E+005" and -12 gives
         // "E-012".
         if(digits.size() < 3)
            digits.insert(0, 3 - digits.size(), '0');
         return std::string("E") + (exponent < 0 ? '-' : '+') + digits;
      }

      void trim_fraction(std::string &text)
      {
         // Without this test the zeros of a whole number such as "100" would be stripped as well.
         // With a point, "1.50" becomes "1.5" and "2.00" becomes "2".
         if(text.find('.') == std::string::npos)
            return;
         while(!text.empty() && text.back() == '0')
            text.pop_back();
         if(!text.empty() && text.back() == '.')
            text.pop_back();
      }

      // Converts for the F, N, E and G specifiers. A negative precision means none was given: F
      // and N then use 2 decimals, E and G 15 significant digits.
      std::string float_text(char type, double value, int precision, TFormatSettings const &settings)
      {
         if(std::isnan(value))
            return "NAN";
         if(std::isinf(value))
            return value > 0 ? "INF" : "-INF";
         // Negative zero compares equal to 0, so the assignment replaces it with the positive one.
         if(value == 0)
            value = 0;   // no "-0"
         switch(type)
         {
         case 'F':
            return with_separator(fixed_text(value, precision < 0 ? 2 : precision), settings.DecimalSeparator);
         case 'N':
         {
            // Grouped with a mark first, so that the settings' separators
            // may be any characters, the point included.
            std::string const plain = grouped(fixed_text(value, precision < 0 ? 2 : precision), '\x01');
            std::string out;
            for(char c: plain)
               if(c == '\x01')
               {
                  if(settings.ThousandSeparator != 0)
                     out += settings.ThousandSeparator;
               }
               else
                  out += c == '.' ? settings.DecimalSeparator : c;
            return out;
         }
         case 'E':
         {
            int const digits = std::clamp(precision < 0 ? 15 : precision, 1, 30);
            std::string mantissa;
            int exponent = 0;
            scientific_parts(value, digits, mantissa, exponent);
            return with_separator(mantissa, settings.DecimalSeparator) + exponent_suffix(exponent);
         }
         default:
         {
            int const digits = std::clamp(precision < 0 ? 15 : precision, 1, 30);
            std::string mantissa;
            int exponent = 0;
            scientific_parts(value, digits, mantissa, exponent);
            // Exponents from -4 up to digits - 1 print in plain form: with 15 digits, 1e14 is
            // "100000000000000" and 1e15 is "1E+015".
            if(exponent < -4 || exponent >= digits)
            {
               trim_fraction(mantissa);
               return with_separator(mantissa, settings.DecimalSeparator) + exponent_suffix(exponent);
            }
            // Turns significant digits into decimals: 0.0001234 has exponent -4, so 15 digits need
            // 15 - 1 + 4 = 18 decimals, and the trim then leaves "0.0001234".
            std::string text = fixed_text(value, std::max(0, digits - 1 - exponent));
            trim_fraction(text);
            return with_separator(text, settings.DecimalSeparator);
         }
         }
      }

      // A run of digits of a format, bounded; -1 when there is none.
      int field_number(std::string_view format, std::size_t &i)
      {
         if(i >= format.size() || !IsAsciiDigit(format[i]))
            return -1;
         int value = 0;
         while(i < format.size() && IsAsciiDigit(format[i]))
         {
            value = value * 10 + (format[i] - '0');
            // Checked after each digit, so value never exceeds 1000 when it is multiplied and the
            // int cannot overflow however long the run is.
            if(value > max_format_field)
               format_error(format);
            ++i;
         }
         return value;
      }
   }

   // Each specifier reads %[index:][-][width][.precision]type, its type letter in either case. A
   // malformed one, a missing argument or an argument of the wrong kind throws EConvertError.
   std::string Format(std::string_view format, std::initializer_list<TFormatArg> args, TFormatSettings const &settings)
   {
      std::vector<TFormatArg const *> const list = [&] {
         std::vector<TFormatArg const *> pointers;
         for(TFormatArg const &arg: args)
            pointers.push_back(&arg);
         return pointers;
      }();
      std::string out;
      std::size_t next_arg = 0;
      std::size_t i = 0;
      while(i < format.size())
      {
         char const c = format[i++];
         if(c != '%')
         {
            out += c;
            continue;
         }
         if(i < format.size() && format[i] == '%')
         {
            out += '%';
            ++i;
            continue;
         }
         // A leading number may be an index or a width, and only the ":" after it tells which. In
         // "%1:-8.2f" the 1 is an index; in "%8d" the 8 is kept and becomes the width below.
         int number = field_number(format, i);
         if(number >= 0 && i < format.size() && format[i] == ':')
         {
            // Counting goes on from the index given: after "%1:s" a plain "%s" takes argument 2.
            next_arg = static_cast<std::size_t>(number);
            ++i;
            number = -1;
         }
         bool left = false;
         if(number < 0 && i < format.size() && format[i] == '-')
         {
            left = true;
            ++i;
         }
         int const width = number >= 0 ? number : field_number(format, i);
         int precision = -1;
         if(i < format.size() && format[i] == '.')
         {
            ++i;
            // A point with no digits after it means precision 0, not the default, so
            // field_number's -1 is raised to 0.
            precision = std::max(0, field_number(format, i));
         }
         // Reached by a format that ends inside a specifier, a lone final "%" included, and by an
         // index or a count beyond the arguments.
         if(i >= format.size() || next_arg >= list.size())
            format_error(format);
         char const type = AsciiUpper(format[i++]);
         TFormatArg const &arg = *list[next_arg++];
         bool const whole = arg.Kind() == TFormatArg::TKind::Integer || arg.Kind() == TFormatArg::TKind::Unsigned;
         std::string text;
         switch(type)
         {
         case 'D':
         case 'X':
         {
            if(!whole)
               format_error(format);
            // Unsigned subtraction gives the magnitude of every negative number, the smallest
            // 64-bit one included, whose negation would overflow as a signed value.
            bool const negative = arg.Kind() == TFormatArg::TKind::Integer && arg.Integer() < 0;
            std::uint64_t const magnitude = arg.Kind() == TFormatArg::TKind::Unsigned ? arg.Whole()
               : negative ? 0 - static_cast<std::uint64_t>(arg.Integer())
                          : static_cast<std::uint64_t>(arg.Integer());
            char buffer[32];
            auto const result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, type == 'X' ? 16 : 10);
            std::string digits(buffer, result.ptr);
            if(type == 'X')
               digits = UpperCase(digits);
            // For whole numbers the precision is a minimum of digits with the sign not counted:
            // "%.5d" of -42 gives "-00042".
            if(precision > static_cast<int>(digits.size()))
               digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            text = (negative ? "-" : "") + digits;
            break;
         }
         case 'S':
            if(arg.Kind() != TFormatArg::TKind::Text)
               format_error(format);
            text = std::string(arg.Text());
            // For text the precision is a maximum instead: "%.3s" of "abcdef" gives "abc". Without
            // one the text stays whole.
            if(precision >= 0 && text.size() > static_cast<std::size_t>(precision))
               text.resize(static_cast<std::size_t>(precision));
            break;
         case 'F':
         case 'N':
         case 'E':
         case 'G':
         {
            if(arg.Kind() == TFormatArg::TKind::Text)
               format_error(format);
            // Whole numbers are accepted here and converted, so "%f" of 3 gives "3.00"; the D and
            // X branch takes no floating-point argument in return.
            double const value = arg.Kind() == TFormatArg::TKind::Float ? arg.Real()
               : arg.Kind() == TFormatArg::TKind::Unsigned             ? static_cast<double>(arg.Whole())
                                                                        : static_cast<double>(arg.Integer());
            text = float_text(type, value, precision, settings);
            break;
         }
         default:
            format_error(format);
         }
         // The width only pads, on the left unless "-" was given, and never cuts. A missing width
         // is -1 and so never pads; comparing as int keeps it from turning into a huge unsigned
         // number.
         if(width > static_cast<int>(text.size()))
         {
            std::size_t const pad = static_cast<std::size_t>(width) - text.size();
            if(left)
               text.append(pad, ' ');
            else
               text.insert(0, pad, ' ');
         }
         out += text;
      }
      return out;
   }

   std::string Format(std::string_view format, std::initializer_list<TFormatArg> args)
   {
      // Fixed separators, so this overload does not follow FormatSettings() as the short forms of
      // FormatDateTime and FormatFloat do. These two fields are the only ones float_text reads.
      TFormatSettings classic;
      classic.DecimalSeparator = '.';
      classic.ThousandSeparator = ',';
      return Format(format, args, classic);
   }
}
