#include "plotwell/runtime/Formatter.h"

#include "plotwell/runtime/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace Plotwell
{
   namespace
   {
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

      void append_number(std::string &out, std::int64_t value, int digits)
      {
         std::string text = IntToStr(value < 0 ? -value : value);
         if(static_cast<int>(text.size()) < digits)
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
         if(value < 0)
            out += '-';
         out += text;
      }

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

      struct DateFormatter
      {
         TFormatSettings const &settings;
         TDateTime value;
         TDateParts parts;

         void format(std::string &out, std::string_view text, int depth)
         {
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
                  if(token == 'M' && last_token == 'H')
                     token = 'N';
                  last_token = token;
               }
               std::size_t const count = IsAsciiLetter(c) ? run_length(text, i) : 1;
               switch(token)
               {
               case 'Y':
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
                  if(twelve_hour_follows(text, i + count))
                  {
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
                  append_number(out, parts.MilliSecond, count < 3 ? 1 : 3);
                  i += count;
                  break;
               case 'T':
                  format(out, count == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat, depth + 1);
                  i += count;
                  break;
               case 'C':
                  format(out, settings.ShortDateFormat, depth + 1);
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
                  std::size_t const stop = end == std::string_view::npos ? text.size() : end;
                  out += text.substr(i + 1, stop - i - 1);
                  i = stop == text.size() ? stop : stop + 1;
                  break;
               }
               default:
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
            if(c == ';' && sections.size() < 2)
            {
               sections.push_back(format.substr(start, i - start));
               start = i + 1;
            }
         }
         sections.push_back(format.substr(start));
         return sections;
      }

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
                  if(c == '0')
                     layout.fraction_forced = layout.fraction_places;
               }
               else
               {
                  ++layout.integer_places;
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
               layout.exponent_digits = static_cast<int>(j - i - 2);
               if(layout.exponent_digits > 4)
                  layout.exponent_digits = 4;
               break;
            }
         }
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

      NumberDigits digits_of(double magnitude, NumberLayout const &layout)
      {
         NumberDigits digits;
         char buffer[512];
         if(layout.scientific)
         {
            int const before = std::clamp(layout.integer_places, 1, max_digits);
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
            std::size_t first = 0;
            while(first < digits.integer.size() && digits.integer[first] == '0')
               ++first;
            digits.integer.erase(0, first);
         }
         while(static_cast<int>(digits.fraction.size()) > layout.fraction_forced && !digits.fraction.empty()
            && digits.fraction.back() == '0')
            digits.fraction.pop_back();
         if(static_cast<int>(digits.integer.size()) < layout.integer_forced)
            digits.integer.insert(0, static_cast<std::size_t>(layout.integer_forced) - digits.integer.size(), '0');
         return digits;
      }

      bool all_zero(NumberDigits const &digits)
      {
         for(char c: digits.integer + digits.fraction)
            if(c != '0')
               return false;
         return true;
      }

      std::string render(std::string_view section, NumberLayout const &layout, NumberDigits const &digits,
         bool minus, TFormatSettings const &settings)
      {
         std::string out;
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
               if(integer_place == 0)
                  for(int k = 0; k < length - places; ++k)
                     emit_integer_digit(k);
               int const index = integer_place - (places - length);
               if(index >= 0)
                  emit_integer_digit(index);
               ++integer_place;
            }
            else if((c == '0' || c == '#') && after_point)
            {
               if(fraction_place < static_cast<int>(digits.fraction.size()))
                  out += digits.fraction[static_cast<std::size_t>(fraction_place)];
               ++fraction_place;
            }
            else if(c == '.' && !after_point)
            {
               after_point = true;
               if(places == 0 && length > 0)
                  for(int k = 0; k < length; ++k)
                     emit_integer_digit(k);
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
      if(value < 0 && sections.size() > 1 && !sections[1].empty())
      {
         section = sections[1];
         minus = false;
      }
      else if(value == 0 && sections.size() > 2 && !sections[2].empty())
         section = sections[2];
      NumberLayout const layout = layout_of(section);
      NumberDigits const digits = digits_of(std::fabs(value), layout);
      if(minus && all_zero(digits))
         minus = false;
      return render(section, layout, digits, minus, settings);
   }

   std::string FormatFloat(std::string_view format, double value)
   {
      return FormatFloat(format, value, FormatSettings());
   }
}
