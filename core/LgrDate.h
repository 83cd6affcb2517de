#ifndef CORE_LGRDATE_H
#define CORE_LGRDATE_H

#include <atomic>
#include <cstdint>
#include <ctime>
#include <iosfwd>

namespace Qel
{
   class StrAsc;
   class StrUni;

   // Floor division: the quotient rounds toward minus infinity and the remainder
   // lies in 0 to divisor - 1, so times before 1990 still split into a proper date
   // and a time of day.
   void floor_divide(std::int64_t dividend, std::int64_t divisor, std::int64_t &quotient, std::int64_t &remainder);

   // Month and day of a day of the year (1 for 1 January). A day past the end of
   // the year stays in December; a day below 1 gives 1 January.
   void day_of_year_to_date(std::int32_t day_of_year, std::int32_t year, std::uint32_t &month, std::uint32_t &day);

   // A time stamp: nanoseconds since 1990-01-01 00:00:00, no time zone attached.
   // A difference of two time stamps is a duration of the same type.
   class LgrDate
   {
   public:
      static constexpr std::int64_t nsec_per_sec = 1000000000LL;
      static constexpr std::int64_t nsec_per_min = 60 * nsec_per_sec;
      static constexpr std::int64_t nsec_per_day = 86400 * nsec_per_sec;

      // What system() reads: 1 local standard time, 2 local time, 3 UTC. Set once
      // during start-up.
      static std::atomic<int> system_clock_mode;

      LgrDate() = default;
      LgrDate(std::int64_t count): nsec_since_1990(count) {}
      // A year below 100 is a two-digit year: below 50 in the 2000s, else the 1900s.
      LgrDate(
         std::int32_t year, std::int32_t month, std::int32_t day,
         std::int32_t hour = 0, std::int32_t minute = 0, std::int32_t second = 0,
         std::uint32_t nsec = 0);
      virtual ~LgrDate() = default;
      LgrDate(LgrDate const &) = default;
      LgrDate &operator=(LgrDate const &) = default;

      std::int64_t ns_since_1990() const { return nsec_since_1990; }

      // Seconds since 1970 taken without any zone.
      static LgrDate from_time_t(std::uint32_t seconds);
      // Days since 1899-12-30, millisecond resolution. Throws std::invalid_argument
      // for a value that is not finite or lies outside the count's range.
      static LgrDate from_ole_date(double ole_date);
      // A year or day of year of 0 stands for the current local one.
      static LgrDate from_year_day(std::int32_t year, std::int32_t day_of_year, std::int32_t hour_minute, double seconds);
      // The compact form "YyyDdddThh:mm:ssC".
      static LgrDate from_ydt_text(char const *text, std::uint32_t length);

      // Arithmetic on the raw counts; overflow wraps. Dividing by zero throws
      // std::domain_error.
      LgrDate &operator+=(LgrDate const &other);
      LgrDate &operator-=(LgrDate const &other);
      LgrDate &operator*=(LgrDate const &other);
      LgrDate &operator/=(LgrDate const &other);
      LgrDate operator+(LgrDate const &other) const { LgrDate rtn(*this); return rtn += other; }
      LgrDate operator-(LgrDate const &other) const { LgrDate rtn(*this); return rtn -= other; }
      LgrDate operator*(LgrDate const &other) const { LgrDate rtn(*this); return rtn *= other; }
      LgrDate operator/(LgrDate const &other) const { LgrDate rtn(*this); return rtn /= other; }

      bool operator==(LgrDate const &other) const { return nsec_since_1990 == other.nsec_since_1990; }
      auto operator<=>(LgrDate const &other) const { return nsec_since_1990 <=> other.nsec_since_1990; }

      // Out-of-range parts are limited (year at least 1, month 1 to 12, day to the
      // month's length); the time of day is kept.
      void set_date(std::int32_t year, std::uint32_t month, std::uint32_t day);
      // Hour up to 24 (midnight at the end of the day), minute and second up to 59,
      // nsec up to 1,000,000,000; the date is kept.
      void set_time(std::uint32_t hour, std::uint32_t minute, std::uint32_t second, std::uint32_t nsec);
      void set_nsec(std::uint32_t nsec);

      void to_date(std::int32_t &year, std::uint32_t &month, std::uint32_t &day) const;
      void to_time(std::uint32_t &hour, std::uint32_t &minute, std::uint32_t &second, std::uint32_t &nsec) const;
      std::int32_t year() const;
      std::uint32_t month() const;
      std::uint32_t day() const;
      std::uint32_t hour() const;
      std::uint32_t minute() const;
      std::uint32_t second() const;
      std::uint32_t nsec() const;

      bool is_leap_year() const;
      std::uint32_t day_of_week() const; // 1 Sunday to 7 Saturday
      std::uint32_t day_of_year() const; // 1 for 1 January
      // tm_year is clamped at 1900; tm_isdst is -1.
      void to_tm(std::tm &tm) const;
      // The calendar fields read as local time.
      std::int64_t to_time_t() const;
      long double to_ole_date() const;

      static LgrDate local();
      static LgrDate gmt();
      // Local time without the daylight-saving shift.
      static LgrDate local_standard();
      static LgrDate system();

      // Formatting with strftime-like patterns as the Windows C runtime reads
      // them ("#" drops leading zeros; %#c and %#n are the long forms), names and
      // layouts from the stream's locale, and these extensions: %1 to %9 the first
      // digits of the fraction of a second, %x the fraction as ".5" (nothing when
      // 0), %n the locale's date, and %#H hour 24 of the day before at 00:00.
      std::ostream &format(std::ostream &out, StrAsc const &pattern) const;
      std::wostream &format(std::wostream &out, StrUni const &pattern) const;
      // Append to out and return its characters.
      char const *format(StrAsc &out, StrAsc const &pattern) const;
      wchar_t const *format(StrUni &out, StrUni const &pattern) const;
      std::ostream &format_http(std::ostream &out) const;
      std::wostream &format_http(std::wostream &out) const;
      char const *format_http(StrAsc &out) const;

      enum array_time_flags: std::uint32_t
      {
         array_seconds = 0x01,
         array_hour_minute = 0x02,
         array_day_of_year = 0x04,
         array_year = 0x08,
         array_end_of_day = 0x10
      };
      std::ostream &format_array_time(std::ostream &out, std::uint32_t flags) const;

      // Throw Qel::MsgExcept "Unknown date format" when no layout fits.
      static LgrDate from_str(char const *text);
      static LgrDate from_http_str(char const *text);

   private:
      std::int64_t nsec_since_1990 = 0;
   };

   // Moves the time stamp a day across midnight when two hours that lie outside 7
   // to 17 suggest a wrap: forward when hour_a < hour_b, else back.
   void adjust_date_for_hour_wrap(LgrDate &stamp, std::uint32_t hour_a, std::uint32_t hour_b);
}

#endif
