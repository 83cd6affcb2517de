/*
 * Keeps a time stamp as one signed count of nanoseconds since midnight on 1 January 1990 and
 * converts it to and from calendar fields and OLE dates, among others. set_date and set_time clamp
 * their fields and rewrite only their own part of the count; to_date and to_time split it with
 * floor_divide, so that stamps before 1990 work too. The 64 bits reach about 292 years either way,
 * and the operators wrap beyond that. Code that builds a stamp from fields sets the date before
 * the time, because a time of 24:00 moves the stamp into the next day.
 */
#include "core/LgrDate.h"

#include "platform/SystemTime.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Qel
{
   namespace
   {
      // The arithmetic of the counts wraps rather than overflowing into undefined
      // behaviour; years far outside the count's range simply do not fit.
      std::int64_t wrap_add(std::int64_t a, std::int64_t b)
      { return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b)); }
      std::int64_t wrap_sub(std::int64_t a, std::int64_t b)
      { return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)); }
      std::int64_t wrap_mul(std::int64_t a, std::int64_t b)
      { return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b)); }

      // Days from 30 December 1899, day 0 of OLE dates, to 1 January 1990.
      constexpr std::int64_t days_1899_to_1990 = 32874;

      bool is_leap(std::int64_t year)
      { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

      // Rounds down, so a count of -1 belongs to day -1, 31 December 1989, not to day 0.
      std::int64_t floor_days(std::int64_t count)
      {
         std::int64_t days, rem;
         floor_divide(count, LgrDate::nsec_per_day, days, rem);
         return days;
      }

      // Part of the count below one day, never negative.
      std::int64_t time_of_day(std::int64_t count)
      {
         std::int64_t days, rem;
         floor_divide(count, LgrDate::nsec_per_day, days, rem);
         return rem;
      }

      // Clamps a real to what a 32-bit signed field can hold; NaN gives 0.
      std::int32_t clamp_to_int32(double value)
      {
         if(std::isnan(value))
            return 0;
         if(value <= double(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
         if(value >= double(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
         return static_cast<std::int32_t>(value);
      }

      LgrDate from_system_time(platform::SystemTime const &st)
      {
         LgrDate rtn;
         rtn.set_date(st.year, std::uint32_t(st.month), std::uint32_t(st.day));
         rtn.set_time(
            std::uint32_t(st.hour), std::uint32_t(st.minute), std::uint32_t(st.second),
            std::uint32_t(st.milliseconds) * 1000000u);
         return rtn;
      }
   }

   std::atomic<int> LgrDate::system_clock_mode{1};

   // Gives a remainder with the divisor's sign: -1 by 7 gives -1 and 6, where plain division gives
   // 0 and -1. The divisor must not be 0. The dividend comes by value, so a caller may use one
   // variable for dividend and quotient, as to_time does.
   void floor_divide(std::int64_t dividend, std::int64_t divisor, std::int64_t &quotient, std::int64_t &remainder)
   {
      if(divisor == -1)
      {
         // the one quotient that overflows wraps instead
         quotient = wrap_sub(0, dividend);
         remainder = 0;
         return;
      }
      quotient = dividend / divisor;
      remainder = dividend % divisor;
      if(remainder != 0 && (remainder < 0) != (divisor < 0))
      {
         --quotient;
         remainder += divisor;
      }
   }

   // Counts the month starts that are not later than the day. Day 60 is 1 March in 1990 but 29
   // February in 2000, where the starts from March on shift by one. A day past the year's end
   // stays in December: 366 in 1990 gives December 32, which set_date cuts to 31.
   void day_of_year_to_date(std::int32_t day_of_year, std::int32_t year, std::uint32_t &month, std::uint32_t &day)
   {
      static std::int32_t const firsts[12] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
      if(day_of_year < 1)
      {
         month = 1;
         day = 1;
         return;
      }
      std::int32_t const leap_shift = is_leap(year) ? 1 : 0;
      auto first_of = [&](int m) { return firsts[m] + (m >= 2 ? leap_shift : 0); };
      int count = 0;
      while(count < 12 && first_of(count) <= day_of_year)
         ++count;
      month = std::uint32_t(count);
      day = std::uint32_t(day_of_year - first_of(count - 1) + 1);
   }

   LgrDate::LgrDate(
      std::int32_t year, std::int32_t month, std::int32_t day,
      std::int32_t hour, std::int32_t minute, std::int32_t second, std::uint32_t nsec)
   {
      // Short years take a century: 49 becomes 2049, 50 becomes 1950.
      if(year < 100)
         year += year < 50 ? 2000 : 1900;
      // Negative fields turn into huge unsigned values, so the setters clamp them to the upper
      // limit, not the lower: month -1 becomes 12.
      set_date(year, std::uint32_t(month), std::uint32_t(day));
      set_time(std::uint32_t(hour), std::uint32_t(minute), std::uint32_t(second), nsec);
   }

   // 631152000 is the 7305 days from 1970 to 1990 in seconds. Widening to 64 bits first lets
   // earlier times go negative, and the whole 32-bit range fits the count.
   LgrDate LgrDate::from_time_t(std::uint32_t seconds)
   { return LgrDate((std::int64_t(seconds) - 631152000) * nsec_per_sec); }

   LgrDate LgrDate::from_ole_date(double ole_date)
   {
      // the whole range of the count, in days, with room to spare for the offset
      double const limit = double(std::numeric_limits<std::int64_t>::max() / nsec_per_day);
      // Checked before the casts below, since turning NaN, infinity or a value outside 64 bits
      // into an integer is undefined.
      if(!std::isfinite(ole_date) || std::fabs(ole_date - days_1899_to_1990) >= limit)
         throw std::invalid_argument("OLE date out of range");
      double whole;
      double const fraction = std::modf(ole_date, &whole);
      std::int64_t count = (static_cast<std::int64_t>(whole) - days_1899_to_1990) * nsec_per_day;
      // The part below one day is taken in milliseconds: 32874.5 gives 0 days and 43200000 ms,
      // noon on 1 January 1990.
      double const ms_real = fraction * 86400000.0;
      double ms_whole;
      double const ms_fraction = std::modf(ms_real, &ms_whole);
      std::int64_t ms = static_cast<std::int64_t>(ms_whole);
      if(ms_fraction >= 0.5)
         ++ms;
      return LgrDate(wrap_add(count, ms * 1000000));
   }

   // Builds a stamp from a day number, an hour and minute packed as 1430 for 14:30, and seconds
   // whose fraction becomes nanoseconds: 12.25 gives 12 and 250000000.
   LgrDate LgrDate::from_year_day(std::int32_t year, std::int32_t day_of_year, std::int32_t hour_minute, double seconds)
   {
      if(year == 0 || day_of_year == 0)
      {
         // One reading of the clock serves both defaults, so that year and day cannot come from
         // different sides of midnight.
         LgrDate const now(local());
         if(year == 0)
            year = now.year();
         if(day_of_year == 0)
            day_of_year = std::int32_t(now.day_of_year());
      }
      std::uint32_t month, day;
      day_of_year_to_date(day_of_year, year, month, day);
      std::int32_t const whole_second = clamp_to_int32(seconds);
      double nsec_real = (seconds - double(whole_second)) * 1e9;
      // Written as a negation so that NaN lands here too.
      if(!(nsec_real >= 0))
         nsec_real = 0;
      else if(nsec_real > 1e9)
         nsec_real = 1e9;
      LgrDate rtn;
      rtn.set_date(year, month, day);
      rtn.set_time(
         std::uint32_t(hour_minute / 100), std::uint32_t(hour_minute % 100),
         std::uint32_t(whole_second), static_cast<std::uint32_t>(nsec_real));
      return rtn;
   }

   LgrDate &LgrDate::operator+=(LgrDate const &other)
   {
      nsec_since_1990 = wrap_add(nsec_since_1990, other.nsec_since_1990);
      return *this;
   }

   LgrDate &LgrDate::operator-=(LgrDate const &other)
   {
      nsec_since_1990 = wrap_sub(nsec_since_1990, other.nsec_since_1990);
      return *this;
   }

   LgrDate &LgrDate::operator*=(LgrDate const &other)
   {
      nsec_since_1990 = wrap_mul(nsec_since_1990, other.nsec_since_1990);
      return *this;
   }

   // Divides count by count and drops the fraction: a stamp divided by LgrDate(nsec_per_sec) holds
   // its number of whole seconds as the count.
   LgrDate &LgrDate::operator/=(LgrDate const &other)
   {
      if(other.nsec_since_1990 == 0)
         throw std::domain_error("division of a time stamp by zero");
      if(other.nsec_since_1990 == -1)
         nsec_since_1990 = wrap_sub(0, nsec_since_1990);
      else
         nsec_since_1990 /= other.nsec_since_1990;
      return *this;
   }

   // Replaces the date and keeps the time of day; fields out of range are clamped, so 31 April
   // becomes 30 April.
   void LgrDate::set_date(std::int32_t year, std::uint32_t month, std::uint32_t day)
   {
      static std::uint32_t const month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      bool const leap = is_leap(year);
      if(year < 1)
         year = 1;
      if(month == 0)
         month = 1;
      else if(month > 12)
         month = 12;
      std::uint32_t const length = month_days[month - 1] + (month == 2 && leap ? 1 : 0);
      if(day == 0)
         day = 1;
      else if(day > length)
         day = length;

      std::int64_t const kept = time_of_day(nsec_since_1990);
      std::int64_t y = year;
      std::int64_t m;
      // Years are counted from March here, so that the leap day comes last; January and February
      // belong to the year before.
      if(month > 2)
         m = std::int64_t(month) - 3;
      else
      {
         m = std::int64_t(month) + 9;
         --y;
      }
      // Adds the days of whole centuries, months, days and years; 726774 makes 1 January 1990 day
      // 0. For that date y is 1989 and m is 10: 693960 + 306 + 1 + 32507 - 726774 = 0.
      std::int64_t const days =
         ((y / 100) * 146097) / 4 + (m * 153 + 2) / 5 + std::int64_t(day) + ((y % 100) * 1461) / 4 - 726774;
      nsec_since_1990 = wrap_add(wrap_mul(days, nsec_per_day), kept);
   }

   // Replaces the time of day. The limits let hour 24 and 1000000000 nanoseconds through, which
   // carry into the next day or second: 24:00 on 31 December becomes 0:00 on 1 January.
   void LgrDate::set_time(std::uint32_t hour, std::uint32_t minute, std::uint32_t second, std::uint32_t nsec)
   {
      if(hour > 24)
         hour = 24;
      if(minute > 59)
         minute = 59;
      if(second > 59)
         second = 59;
      if(nsec > 1000000000u)
         nsec = 1000000000u;
      std::int64_t const start = wrap_sub(nsec_since_1990, time_of_day(nsec_since_1990));
      std::int64_t const offset =
         ((std::int64_t(hour) * 60 + minute) * 60 + second) * nsec_per_sec + std::int64_t(nsec);
      nsec_since_1990 = wrap_add(start, offset);
   }

   // Replaces the part below one second without clamping: 1500000000 ends up half a second into
   // the following second.
   void LgrDate::set_nsec(std::uint32_t nsec)
   {
      std::int64_t q, r;
      floor_divide(nsec_since_1990, nsec_per_sec, q, r);
      nsec_since_1990 = wrap_add(wrap_sub(nsec_since_1990, r), std::int64_t(nsec));
   }

   void LgrDate::to_date(std::int32_t &year, std::uint32_t &month, std::uint32_t &day) const
   {
      // the count's range keeps every intermediate value well inside 32 bits
      std::int32_t const days = static_cast<std::int32_t>(floor_days(nsec_since_1990));
      // Undoes the sum in set_date, again with years from March; the offset keeps j positive over
      // the whole range, so the divisions round down. For day 0, c is 19, y 89, m 10 and d 1,
      // which is January of the following year, 1990.
      std::int32_t const j = 4 * days + 2907096;
      std::int32_t const c = (j - 1) / 146097;
      std::int32_t const t = (j - 146097 * c - 1) / 4;
      std::int32_t const y = (4 * t + 3) / 1461;
      std::int32_t const v = (4 * t - 1461 * y + 7) / 4;
      std::int32_t const w = 5 * v;
      std::int32_t const m = (w - 3) / 153;
      std::int32_t const d = (w - 153 * m + 2) / 5;
      year = 100 * c + y;
      if(m < 10)
         month = std::uint32_t(m + 3);
      else
      {
         month = std::uint32_t(m - 9);
         ++year;
      }
      day = std::uint32_t(d);
   }

   void LgrDate::to_time(std::uint32_t &hour, std::uint32_t &minute, std::uint32_t &second, std::uint32_t &nsec) const
   {
      std::int64_t q, r;
      floor_divide(nsec_since_1990, nsec_per_sec, q, r);
      nsec = std::uint32_t(r);
      floor_divide(q, 60, q, r);
      second = std::uint32_t(r);
      floor_divide(q, 60, q, r);
      minute = std::uint32_t(r);
      // The quotient left after this is the day number, which only to_date needs.
      floor_divide(q, 24, q, r);
      hour = std::uint32_t(r);
   }

   namespace
   {
      struct date_parts
      {
         std::int32_t year;
         std::uint32_t month, day;
         explicit date_parts(LgrDate const &d) { d.to_date(year, month, day); }
      };

      struct time_parts
      {
         std::uint32_t hour, minute, second, nsec;
         explicit time_parts(LgrDate const &d) { d.to_time(hour, minute, second, nsec); }
      };
   }

   // Each of these getters decodes the whole date or time; to read several fields, call to_date or
   // to_time once.
   std::int32_t LgrDate::year() const { return date_parts(*this).year; }
   std::uint32_t LgrDate::month() const { return date_parts(*this).month; }
   std::uint32_t LgrDate::day() const { return date_parts(*this).day; }
   std::uint32_t LgrDate::hour() const { return time_parts(*this).hour; }
   std::uint32_t LgrDate::minute() const { return time_parts(*this).minute; }
   std::uint32_t LgrDate::second() const { return time_parts(*this).second; }
   std::uint32_t LgrDate::nsec() const { return time_parts(*this).nsec; }

   bool LgrDate::is_leap_year() const
   { return is_leap(year()); }

   // Runs from 1 for Sunday to 7 for Saturday. Day 0 was a Monday: 726776 leaves 1 when divided by
   // 7, so the result is 2.
   std::uint32_t LgrDate::day_of_week() const
   {
      std::int64_t q, r;
      floor_divide(floor_days(nsec_since_1990) + 726776, 7, q, r);
      return std::uint32_t(r + 1);
   }

   std::uint32_t LgrDate::day_of_year() const
   {
      LgrDate start;
      start.set_date(year(), 1, 1);
      // near the ends of the range the start of the year may not fit; the
      // wrapped difference is still right
      return std::uint32_t(wrap_sub(nsec_since_1990, start.nsec_since_1990) / nsec_per_day + 1);
   }

   void LgrDate::to_tm(std::tm &tm) const
   {
      std::int32_t y; std::uint32_t month, day;
      std::uint32_t hour, minute, second, nsec;
      to_date(y, month, day);
      to_time(hour, minute, second, nsec);
      tm = std::tm{};
      tm.tm_sec = int(second);
      tm.tm_min = int(minute);
      tm.tm_hour = int(hour);
      tm.tm_mday = int(day);
      tm.tm_mon = int(month) - 1;
      tm.tm_year = y - 1900 < 0 ? 0 : y - 1900;
      tm.tm_wday = int(day_of_week()) - 1;
      tm.tm_yday = int(day_of_year()) - 1;
      // Leaves it to mktime to find out whether daylight saving time applies.
      tm.tm_isdst = -1;
   }

   // mktime reads the fields as local time, whereas from_time_t does no zone conversion; parts of
   // a second are dropped.
   std::int64_t LgrDate::to_time_t() const
   {
      std::tm tm;
      to_tm(tm);
      return std::int64_t(std::mktime(&tm));
   }

   // Plain division suffices, since days and rem then share a sign and still add up: twelve hours
   // before 1990 gives 32874 - 0.5.
   long double LgrDate::to_ole_date() const
   {
      std::int64_t const days = nsec_since_1990 / nsec_per_day;
      std::int64_t const rem = nsec_since_1990 % nsec_per_day;
      return static_cast<long double>(days + days_1899_to_1990) +
         static_cast<long double>(rem) / static_cast<long double>(nsec_per_day);
   }

   LgrDate LgrDate::local()
   { return from_system_time(platform::read_local_clock().time); }

   LgrDate LgrDate::gmt()
   { return from_system_time(platform::read_utc_clock()); }

   // Applies the daylight bias only while daylight time is in force; a bias of -60 minutes moves
   // the stamp back an hour.
   LgrDate LgrDate::local_standard()
   {
      platform::LocalClock const clock = platform::read_local_clock();
      LgrDate rtn = from_system_time(clock.time);
      if(clock.daylight)
         rtn += LgrDate(std::int64_t(clock.daylight_bias) * nsec_per_min);
      return rtn;
   }

   LgrDate LgrDate::system()
   {
      switch(system_clock_mode.load())
      {
      case 1:
         return local_standard();
      case 2:
         return local();
      case 3:
         return gmt();
      // Any mode other than 1 to 3 gives a default-constructed stamp instead of a clock reading.
      default:
         return LgrDate();
      }
   }

   // Leaves the stamp alone when either hour lies from 7 to 17. Otherwise hours 1 and 23 move it
   // to the next day, and 23 and 1 to the day before.
   void adjust_date_for_hour_wrap(LgrDate &stamp, std::uint32_t hour_a, std::uint32_t hour_b)
   {
      auto in_day = [](std::uint32_t h) { return h >= 7 && h <= 17; };
      if(in_day(hour_a) || in_day(hour_b))
         return;
      if(hour_a < hour_b)
         stamp += LgrDate(LgrDate::nsec_per_day);
      else
         stamp -= LgrDate(LgrDate::nsec_per_day);
   }
}
