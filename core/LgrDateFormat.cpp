/*
 * Turns a time stamp into text by walking a pattern of percent specifiers, with the same templates
 * serving narrow and wide streams. The pattern calls pass copies of the stamp and the pattern to
 * format_stamp, which settles the hour-24 rule by rewriting both and then lets a Formatter split
 * the stamp into fields once and write the result piece by piece. The string versions run the
 * stream versions on a temporary stream and append its text; the HTTP versions only supply a fixed
 * pattern. The comma-separated array form bypasses the patterns and applies the hour-24 rule by
 * itself.
 */
#include "core/LgrDate.h"

#include "core/OStrAscStream.h"
#include "core/OStrUniStream.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/Utf16.h"

#include <cstdio>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

// The patterns follow the Windows C runtime's strftime, whose "#" flag drops
// leading zeros and selects the long date forms; glibc gives that flag another
// meaning, so every specifier is produced here and only the names and the
// locale's own layouts come from the stream's locale.
namespace Qel
{
   namespace
   {
      // The cast through unsigned char keeps a byte above 0x7F at 128 to 255 when CharT is wide,
      // instead of letting it turn negative.
      template <class CharT>
      std::basic_string<CharT> widen_ascii(char const *text)
      {
         std::basic_string<CharT> rtn;
         for(; *text; ++text)
            rtn.push_back(CharT(static_cast<unsigned char>(*text)));
         return rtn;
      }

      // Position of the first "%#H", letter case ignored, or npos.
      template <class CharT>
      std::size_t find_end_of_day(std::basic_string<CharT> const &pattern)
      {
         // Adding to i instead of subtracting from size() keeps the test right for patterns
         // shorter than three characters, where size() - 2 would wrap to a huge number.
         for(std::size_t i = 0; i + 2 < pattern.size(); ++i)
         {
            if(pattern[i] == CharT('%') && pattern[i + 1] == CharT('#') &&
               (pattern[i + 2] == CharT('H') || pattern[i + 2] == CharT('h')))
               return i;
         }
         return std::basic_string<CharT>::npos;
      }

      // The fraction of a second without its trailing zeros: ".5", ".000001".
      std::string fraction_text(std::uint32_t nsec)
      {
         // Zero has to leave here, because ".000000000" would be stripped down to a lone point.
         // For other values the loop below stops at a non-zero digit: 500000000 becomes
         // ".500000000" and then ".5".
         if(nsec == 0)
            return std::string();
         char buffer[16];
         std::snprintf(buffer, sizeof(buffer), ".%09u", nsec);
         std::string rtn(buffer);
         while(rtn.back() == '0')
            rtn.pop_back();
         return rtn;
      }

      // Writes one stamp to one stream, which it holds by reference and must not outlive. The
      // nanoseconds are kept beside the std::tm because that structure has no room for a fraction.
      template <class CharT>
      class Formatter
      {
      public:
         Formatter(std::basic_ostream<CharT> &out_, LgrDate const &stamp):
            out(out_)
         {
            stamp.to_time(hour, minute, second, nsec);
            stamp.to_tm(tm);
         }

         // A character is literal unless the one before it is a '%' still waiting for its
         // specifier. That memory is local, so put_specifier can call walk again for the long
         // forms without disturbing the outer pattern. A '%' at the very end prints nothing.
         void walk(std::basic_string<CharT> const &pattern)
         {
            CharT previous = 0;
            bool has_previous = false;
            std::size_t const n = pattern.size();
            for(std::size_t i = 0; i < n; ++i)
            {
               CharT c = pattern[i];
               if(!has_previous || previous != CharT('%'))
               {
                  if(c != CharT('%'))
                     out.put(c);
                  previous = c;
                  has_previous = true;
                  continue;
               }
               bool flag = false;
               // A '#' that ends the pattern has nothing to modify; it stays in c and
               // put_specifier ignores it.
               if(c == CharT('#') && i + 1 < n)
               {
                  flag = true;
                  c = pattern[++i];
               }
               // Remembering the specifier in place of the '%' closes it, so the second d of "%dd"
               // is plain text.
               previous = c;
               if(c == CharT('%'))
               {
                  out.put(c);
                  // previous is '%' again at this point and would turn the next character into a
                  // specifier, so that character is dealt with here. "%%d" prints "%d", while in
                  // "%%%d" the third '%' is remembered and opens the day.
                  if(i + 1 < n)
                  {
                     CharT const next = pattern[++i];
                     if(next != CharT('%'))
                        out.put(next);
                     previous = next;
                  }
               }
               else if(c >= CharT('1') && c <= CharT('9'))
                  put_fraction_digits(unsigned(c - CharT('0')));
               else if(c == CharT('x'))
                  put_ascii(fraction_text(nsec).c_str());
               else if(c >= 0 && c < 0x80)
                  put_specifier(char(c), flag);
            }
         }

      private:
         void put_ascii(char const *text)
         {
            for(; *text; ++text)
               out.put(CharT(static_cast<unsigned char>(*text)));
         }

         // The width is a minimum: 5 at width 2 gives "05", or "5" without leading zeros, and a
         // longer number is printed in full.
         void put_number(long value, int width, bool no_leading_zeros)
         {
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%0*ld", no_leading_zeros ? 1 : width, value);
            put_ascii(buffer);
         }

         // The fraction is cut, not rounded: 987654321 ns with 3 digits is divided by 1000000 and
         // gives "987". Leading zeros stay because they carry the place value, so 50000000 ns with
         // 2 digits gives "05".
         void put_fraction_digits(unsigned digits)
         {
            std::uint32_t divisor = 1;
            for(unsigned i = digits; i < 9; ++i)
               divisor *= 10;
            put_number(long(nsec / divisor), int(digits), false);
         }

         // Names and layouts that belong to the stream's locale.
         void put_from_locale(char letter)
         {
            // The facet writes to a scratch stream so that put_converted can change the encoding
            // of wide text before it reaches out. The scratch stream takes over the locale of out,
            // since the facet may consult the stream it is given.
            std::basic_ostringstream<CharT> scratch;
            scratch.imbue(out.getloc());
            CharT const conversion[2] = {CharT('%'), CharT(letter)};
            std::use_facet<std::time_put<CharT>>(out.getloc()).put(
               std::ostreambuf_iterator<CharT>(scratch), scratch, scratch.widen(' '), &tm, conversion, conversion + 2);
            put_converted(scratch.str());
         }

         void put_converted(std::basic_string<CharT> const &text)
         {
            // A code point above 0xFFFF becomes two units, so the length written has to come from
            // the converted text.
            if constexpr(std::is_same_v<CharT, wchar_t>)
            {
               // the library's wide streams carry UTF-16 units
               std::wstring const units(code_points_to_utf16(text));
               out.write(units.data(), std::streamsize(units.size()));
            }
            else
               out.write(text.data(), std::streamsize(text.size()));
         }

         // The fields read as local time, with the zone's offset and name.
         std::tm local_reading() const
         {
            // mktime may change the fields it is given, for instance for a time skipped by a
            // daylight-saving change. Working on a copy keeps the stamp's own fields for the other
            // specifiers. With tm_isdst at -1, mktime works out itself whether daylight saving
            // applies.
            std::tm local = tm;
            std::mktime(&local);
            return local;
         }

         void put_zone_offset()
         {
            long offset = local_reading().tm_gmtoff;
            char sign = '+';
            // The sign is split off first so that the divisions see a positive number: -12600
            // seconds gives 3 hours and 30 minutes, printed as "-0330".
            if(offset < 0)
            {
               sign = '-';
               offset = -offset;
            }
            char buffer[40];
            std::snprintf(buffer, sizeof(buffer), "%c%02ld%02ld", sign, offset / 3600, (offset / 60) % 60);
            put_ascii(buffer);
         }

         void put_zone_name()
         {
            std::tm const local = local_reading();
            if(local.tm_zone)
               put_ascii(local.tm_zone);
         }

         // Only ASCII characters arrive here, because walk drops the others before narrowing to
         // char. One without a case of its own prints nothing.
         void put_specifier(char letter, bool flag)
         {
            // Renumbers the week as 0 Monday to 6 Sunday. Adding 6 instead of subtracting 1 keeps
            // Sunday from becoming negative.
            int const monday_based_wday = (tm.tm_wday + 6) % 7;
            switch(letter)
            {
            case 'a': case 'A': case 'b': case 'B': case 'p': case 'X':
               put_from_locale(letter);
               break;
            case 'c':
               if(flag)
                  walk(widen_ascii<CharT>("%A, %B %d, %Y, %H:%M:%S"));
               else
                  put_from_locale('c');
               break;
            case 'n':
               if(flag)
                  walk(widen_ascii<CharT>("%A, %B %d, %Y"));
               else
                  put_from_locale('x');
               break;
            case 'd':
               put_number(tm.tm_mday, 2, flag);
               break;
            case 'H':
               // the end-of-day hour has been dealt with before; otherwise "#"
               // changes nothing here
               put_number(tm.tm_hour, 2, false);
               break;
            case 'I':
               // Hours 0 and 12 both read as 12, and 13 reads as 1.
               put_number(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, 2, flag);
               break;
            case 'j':
               put_number(tm.tm_yday + 1, 3, flag);
               break;
            case 'm':
               put_number(tm.tm_mon + 1, 2, flag);
               break;
            case 'M':
               put_number(tm.tm_min, 2, flag);
               break;
            case 'S':
               put_number(tm.tm_sec, 2, flag);
               break;
            case 'U':
               // Days before the first Sunday fall in week 0. When 1 January is a Saturday it
               // gives (0 + 7 - 6) / 7 = 0, and the Sunday after it (1 + 7 - 0) / 7 = 1. %W works
               // alike with Monday as the first day.
               put_number((tm.tm_yday + 7 - tm.tm_wday) / 7, 2, flag);
               break;
            case 'W':
               put_number((tm.tm_yday + 7 - monday_based_wday) / 7, 2, flag);
               break;
            case 'w':
               put_number(tm.tm_wday, 1, flag);
               break;
            case 'y':
               put_number((tm.tm_year + 1900) % 100, 2, flag);
               break;
            case 'Y':
               put_number(tm.tm_year + 1900, 4, flag);
               break;
            case 'z':
               put_zone_offset();
               break;
            case 'Z':
               put_zone_name();
               break;
            default:
               break;
            }
         }

         std::basic_ostream<CharT> &out;
         std::uint32_t hour = 0, minute = 0, second = 0, nsec = 0;
         std::tm tm{};
      };

      // Stamp and pattern are taken by value because both may be rewritten here, which must not
      // reach the caller.
      template <class CharT>
      void format_stamp(std::basic_ostream<CharT> &out, LgrDate stamp, std::basic_string<CharT> pattern)
      {
         // At 00:00 the first "%#H" reads as hour 24 of the day before.
         for(;;)
         {
            // Seconds are not looked at, so 00:00:30 still counts as the end of the day before.
            if(stamp.hour() != 0 || stamp.minute() != 0)
               break;
            std::size_t const pos = find_end_of_day(pattern);
            if(pos == std::basic_string<CharT>::npos)
               break;
            // The hour goes in as plain text, and the date specifiers then show the earlier day:
            // 1990-03-01 00:00 with "%d %#H" gives "28 24".
            pattern.replace(pos, 3, widen_ascii<CharT>("24"));
            stamp -= LgrDate(LgrDate::nsec_per_day);
         }
         out << std::dec;
         Formatter<CharT>(out, stamp).walk(pattern);
      }

      // GMT is literal text and no zone is converted, so the stamp must already be in UTC. The day
      // and month names follow the stream's locale.
      char const http_pattern[] = "%a, %d %b %Y %H:%M:%S GMT";
   }

   std::ostream &LgrDate::format(std::ostream &out, StrAsc const &pattern) const
   {
      format_stamp<char>(out, *this, std::string(pattern.c_str(), pattern.length()));
      return out;
   }

   std::wostream &LgrDate::format(std::wostream &out, StrUni const &pattern) const
   {
      format_stamp<wchar_t>(out, *this, std::wstring(pattern.contents(), pattern.length()));
      return out;
   }

   // The text is complete before out is touched, so out and pattern may be the same object. Names
   // come from the temporary stream's locale.
   char const *LgrDate::format(StrAsc &out, StrAsc const &pattern) const
   {
      OStrAscStream stream;
      format(stream, pattern);
      out += stream.str();
      return out.c_str();
   }

   wchar_t const *LgrDate::format(StrUni &out, StrUni const &pattern) const
   {
      OStrUniStream stream;
      format(stream, pattern);
      out += stream.str();
      return out.contents();
   }

   std::ostream &LgrDate::format_http(std::ostream &out) const
   { return format(out, StrAsc(http_pattern)); }

   std::wostream &LgrDate::format_http(std::wostream &out) const
   {
      std::wstring const pattern(widen_ascii<wchar_t>(http_pattern));
      return format(out, StrUni(pattern.c_str()));
   }

   char const *LgrDate::format_http(StrAsc &out) const
   { return format(out, StrAsc(http_pattern)); }

   // The fields come out in a fixed order, whichever flags are set. With all flags, 1993-01-01
   // 00:00:00 gives "1992,366,2400,0".
   std::ostream &LgrDate::format_array_time(std::ostream &out, std::uint32_t flags) const
   {
      std::int32_t year;
      std::uint32_t month, day, hour, minute, second, nsec;
      // The local variable already hides the method of the same name here, hence the explicit
      // this.
      std::int64_t day_of_year = this->day_of_year();
      to_date(year, month, day);
      to_time(hour, minute, second, nsec);
      if((flags & array_end_of_day) && hour == 0 && minute == 0)
      {
         hour = 24;
         // Going back from 1 January lands on day 0, which stands for the last day of the previous
         // year. Its number is 365 or 366, so it is asked of a real 31 December.
         if(--day_of_year == 0)
         {
            --year;
            LgrDate last_day;
            last_day.set_date(year, 12, 31);
            day_of_year = last_day.day_of_year();
         }
      }
      // All flags are replaced, not just the number base, so a showpos set by the caller cannot
      // leak into the fields. The caller's flags return at the end.
      std::ios_base::fmtflags const saved = out.flags();
      out.flags(std::ios_base::dec);
      bool first = true;
      auto separate = [&]() {
         if(!first)
            out << ',';
         first = false;
      };
      if(flags & array_year)
      {
         separate();
         out << year;
      }
      if(flags & array_day_of_year)
      {
         separate();
         out << day_of_year;
      }
      if(flags & array_hour_minute)
      {
         separate();
         // Hour and minute form one number, so only the minute is padded: 9:05 gives 905.
         out << hour << (minute < 10 ? "0" : "") << minute;
      }
      if(flags & array_seconds)
      {
         separate();
         out << second << fraction_text(nsec);
      }
      out.flags(saved);
      return out;
   }
}
