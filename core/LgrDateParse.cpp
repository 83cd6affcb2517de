/*
 * Reads time stamps from text in two ways. from_str and from_http_str cut the text into tokens
 * plus a string of the separators, then pick a layout by the count, size and kind of the tokens;
 * from_http_str first tries exact separator patterns and leaves the rest to from_str.
 * from_ydt_text runs a small state machine over its compact form instead, and fills in missing
 * parts where the token layouts would throw. Two-digit years get their century from the LgrDate
 * constructor in the token layouts, but from_ydt_text adds its own.
 */
#include "core/LgrDate.h"

#include "core/Ascii.h"
#include "core/ListOf.h"
#include "core/MsgExcept.h"
#include "core/StrAsc.h"
#include "platform/DateOrder.h"

#include <cstring>
#include <limits>
#include <string>

namespace Qel
{
   namespace
   {
      // These must stay in lower case and calendar order: month_of lowers only its input and
      // derives the month from the index.
      char const *const month_names[12] = {
         "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

      // Each separator closes the token at the same index, so separators is as long as tokens, or
      // one shorter when the text ends in a token.
      struct token_list
      {
         ListOf<StrAsc> tokens;
         StrAsc separators;
      };

      // A comma is dropped without ending the token, so "Jan 5, 1990" is split by its two spaces
      // alone.
      void tokenize(token_list &list, char const *text, bool t_separates)
      {
         StrAsc token;
         char previous = 0;
         for(char const *p = text; *p; previous = *p++)
         {
            char const c = *p;
            // A run of spaces counts as one separator, so a day padded with a space adds no empty
            // token. Other neighbouring separators, such as "- ", do add one.
            if(c == ' ' && previous == ' ')
               continue;
            if(c == ',')
               continue;
            if(c == '/' || c == '-' || c == ' ' || c == ';' || c == ':' || c == '.' || (t_separates && c == 'T'))
            {
               list.tokens.add(token);
               list.separators.append_char(c);
               token.clear();
            }
            else
               token.append_char(c);
         }
         if(token.length() > 0)
            list.tokens.add(token);
      }

      // An empty token passes as numeric and later reads as 0.
      bool is_numeric(StrAsc const &token)
      {
         for(std::uint32_t i = 0; i < token.length(); ++i)
         {
            char const c = token.c_str()[i];
            if(c < '0' || c > '9')
               return false;
         }
         return true;
      }

      // The month (1 to 12) of a three-letter month name, else 0.
      std::int32_t month_of(StrAsc const &token)
      {
         if(token.length() != 3)
            return 0;
         for(int i = 0; i < 12; ++i)
         {
            bool same = true;
            for(int j = 0; j < 3 && same; ++j)
               same = Ascii::to_lower(token.c_str()[j]) == month_names[i][j];
            if(same)
               return i + 1;
         }
         return 0;
      }

      // As atol: leading digits after an optional sign; saturates instead of
      // overflowing.
      std::int64_t read_number(char const *text)
      {
         char const *p = text;
         while(*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;
         bool negative = false;
         if(*p == '+' || *p == '-')
            negative = *p++ == '-';
         std::int64_t value = 0;
         // One above the largest 32-bit value, so that -2147483648 can be reached; a positive
         // result is lowered by one at the end. Capping after each digit keeps value * 10 far
         // inside 64 bits.
         std::int64_t const cap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
         for(; *p >= '0' && *p <= '9'; ++p)
         {
            value = value * 10 + (*p - '0');
            if(value > cap)
               value = cap;
         }
         if(negative)
            value = -value;
         if(value > std::numeric_limits<std::int32_t>::max())
            value = std::numeric_limits<std::int32_t>::max();
         return value;
      }

      // number and month accept any index and give 0 past the end, whereas token needs an index
      // below count().
      class token_reader
      {
      public:
         explicit token_reader(token_list &list_): list(list_) {}

         std::uint32_t count() const { return list.tokens.size(); }
         StrAsc const &token(std::uint32_t i) { return list.tokens.seekToIndex(i); }
         // A token that is not there reads as 0.
         std::int32_t number(std::uint32_t i)
         { return i < count() ? std::int32_t(read_number(token(i).c_str())) : 0; }
         std::int32_t month(std::uint32_t i)
         { return i < count() ? month_of(token(i)) : 0; }

         struct time_fields
         {
            std::int32_t hour = 0, minute = 0, second = 0;
            std::uint32_t nsec = 0;
         };

         // Hour, minute, second and fraction from the given token on.
         time_fields time_from(std::uint32_t first)
         {
            time_fields rtn;
            rtn.hour = number(first);
            rtn.minute = number(first + 1);
            rtn.second = number(first + 2);
            if(first + 3 < count())
            {
               char const *fraction = token(first + 3).c_str();
               if(*fraction == '.')
                  ++fraction;
               // At most nine digits are copied, so the tenth byte stays the terminator, which
               // strncpy does not add to longer text. "25" reads as 25 and is multiplied by ten
               // seven times, giving 250000000 ns.
               char digits[10] = {};
               std::strncpy(digits, fraction, 9);
               std::int64_t value = read_number(digits);
               for(std::size_t n = std::strlen(digits); n < 9; ++n)
                  value *= 10;
               // a value outside the second is limited by the time setter
               rtn.nsec = value < 0 || value > 1000000000 ? 1000000000u : std::uint32_t(value);
            }
            return rtn;
         }

      private:
         token_list &list;
      };

      LgrDate make_stamp(std::int32_t year, std::int32_t month, std::int32_t day, token_reader::time_fields const &t)
      { return LgrDate(year, month, day, t.hour, t.minute, t.second, t.nsec); }

      [[noreturn]] void unknown_format()
      { throw MsgExcept("Unknown date format"); }

      // The first layout that fits wins, so the order of the tests is part of the rules. Text
      // without tokens fits none and throws.
      LgrDate parse_tokens(token_list &list)
      {
         token_reader r(list);
         std::uint32_t const n = r.count();
         // Neither helper checks its index, so each condition below has to test n first.
         auto numeric = [&](std::uint32_t i) { return is_numeric(r.token(i)); };
         auto size = [&](std::uint32_t i) { return r.token(i).length(); };

         // Two short numbers in front do not tell day from month, so the user's setting decides:
         // '0' puts the month first, '1' the day.
         if(n >= 2 && numeric(0) && size(0) <= 2 && numeric(1) && size(1) <= 2)
         {
            switch(platform::user_date_order())
            {
            case '0':
               return make_stamp(r.number(2), r.number(0), r.number(1), r.time_from(3));
            case '1':
               return make_stamp(r.number(2), r.number(1), r.number(0), r.time_from(3));
            default:
               unknown_format();
            }
         }
         if(n >= 1 && numeric(0) && (size(0) == 6 || size(0) == 8))
         {
            // Splits the digits by place: 19900105 gives 1990, 1 and 5, while 900105 gives year
            // 90, which the constructor reads as 1990.
            std::int64_t const value = read_number(r.token(0).c_str());
            return make_stamp(
               std::int32_t(value / 10000), std::int32_t((value / 100) % 100), std::int32_t(value % 100),
               r.time_from(1));
         }
         if(n >= 3 && numeric(0) && size(0) == 4 && numeric(1) && numeric(2))
            return make_stamp(r.number(0), r.number(1), r.number(2), r.time_from(3));
         // A missing year reads as 0, which the constructor takes as 2000.
         if(n >= 2 && r.month(0) != 0)
            return make_stamp(r.number(2), r.month(0), r.number(1), r.time_from(3));
         // This has to come before the plain number case, which would take the day of "5 Jan 1990"
         // for an hour.
         if(n >= 2 && r.month(1) != 0)
            return make_stamp(r.number(2), r.month(1), r.number(0), r.time_from(3));
         // A lone "14", for example, gets this far and is read as an hour.
         if(n >= 1 && numeric(0))
            return make_stamp(0, 0, 0, r.time_from(0));
         unknown_format();
      }
   }

   // "Y93D032T06:30:15C" gives 1993-02-01 06:30:15. Null or empty text gives 2000-01-01 00:00:00.
   LgrDate LgrDate::from_ydt_text(char const *text, std::uint32_t length)
   {
      if(!text)
         length = 0;
      enum field_type { year_field, day_field, hour_field, minute_field, second_field, done };
      std::int32_t values[5] = {0, 0, 0, 0, 0};
      int field = year_field;
      std::string collected;
      auto finish = [&](int next) {
         // A field gets its value only when its end mark arrives, so text that stops early leaves
         // the field it was in at 0. The loop ends at done, which keeps the index inside values.
         values[field] = std::int32_t(read_number(collected.c_str()));
         collected.clear();
         field = next;
      };
      for(std::uint32_t i = 0; i < length && field != done; ++i)
      {
         // A mark counts only in its turn; out of turn it is dropped, while other characters are
         // collected for the current field.
         char const c = text[i];
         if(c == 'D' && field == year_field)
            finish(day_field);
         else if(c == 'T' && field == day_field)
            finish(hour_field);
         else if(c == ':' && field == hour_field)
            finish(minute_field);
         else if(c == ':' && field == minute_field)
            finish(second_field);
         else if(c == 'C' && field == second_field)
            finish(done);
         else if(c != 'Y' && c != 'D' && c != 'T' && c != 'C' && c != ':')
            collected.push_back(c);
      }
      // a year far out of range gets no century rather than overflowing
      std::int32_t year = values[year_field];
      if(year < 50)
         year += 2000;
      else if(year <= std::numeric_limits<std::int32_t>::max() - 1900)
         year += 1900;
      std::int32_t day_of_year = values[day_field];
      if(day_of_year == 0)
         day_of_year = 1;
      // The century must be settled by now, because day 60 is 29 February in a leap year and 1
      // March otherwise.
      std::uint32_t month, day;
      day_of_year_to_date(day_of_year, year, month, day);
      LgrDate rtn;
      rtn.set_date(year, month, day);
      rtn.set_time(
         std::uint32_t(values[hour_field]), std::uint32_t(values[minute_field]),
         std::uint32_t(values[second_field]), 0);
      return rtn;
   }

   LgrDate LgrDate::from_str(char const *text)
   {
      token_list list;
      tokenize(list, text ? text : "", true);
      return parse_tokens(list);
   }

   LgrDate LgrDate::from_http_str(char const *text)
   {
      if(!text)
         text = "";
      token_list list;
      // A 'T' must not split here, or "Tue" and "GMT" would break up and the separators would
      // match no layout.
      tokenize(list, text, false);
      token_reader r(list);
      StrAsc const &separators = list.separators;
      // Fits "Mon, 05 Feb 1990 10:20:30 GMT" and "Monday, 05-Feb-90 10:20:30 GMT". time_from takes
      // the zone name for the fraction, where it reads as 0.
      if(r.count() == 8 && (separators == "    :: " || separators == " -- :: "))
         return make_stamp(r.number(3), r.month(2), r.number(1), r.time_from(4));
      if(r.count() == 7 && separators == "   :: ")
      {
         // The year comes last here, as in "Mon Feb  5 10:20:30 1990", and time_from would read it
         // as a fraction, so the fields are filled one by one.
         token_reader::time_fields t;
         t.hour = r.number(3);
         t.minute = r.number(4);
         t.second = r.number(5);
         return make_stamp(r.number(6), r.month(1), r.number(2), t);
      }
      return from_str(text);
   }
}
