/*
 * Rounds doubles to decimal places and orders two doubles by their rounded values. Both functions
 * scale the magnitude, add one half, take the floor and then put the sign back, so halves move
 * away from zero on either side. round_to_places does this in long double with a table of powers,
 * while compare_rounded works in double with a computed power. Each falls back on the unrounded
 * input once the scaled magnitude no longer fits a signed 64-bit integer.
 */
#include "expression/Rounding.h"

#include "core/NumberText.h"

#include <cmath>
#include <limits>

namespace Qel
{
   namespace
   {
      long double const powers_of_ten[] = { 1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L, 100000.0L, 1000000.0L, 10000000.0L };

      // 2^63: the first magnitude a signed 64-bit integer cannot hold.
      long double const int64_limit = 9223372036854775808.0L;

      // 10^digits by repeated squaring; a negative count gives the reciprocal.
      double power_of_ten(std::int32_t digits)
      {
         // Widened before negating, because the smallest 32-bit value has no 32-bit negation.
         std::int64_t n = digits < 0 ? -std::int64_t(digits) : digits;
         double base = 10.0;
         double rtn = 1.0;
         // For 5 digits, binary 101, rtn takes in 10 and then 10^4.
         while(n > 0)
         {
            if(n & 1)
               rtn *= base;
            base *= base;
            n >>= 1;
         }
         return digits < 0 ? 1.0 / rtn : rtn;
      }

      std::int64_t saturating_difference(std::int64_t a, std::int64_t b)
      {
         std::int64_t rtn;
         // Overflow needs operands of opposite sign, so a < b means the true difference lies below
         // the range.
         if(__builtin_sub_overflow(a, b, &rtn))
            return a < b ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
         return rtn;
      }
   }

   double round_to_places(double x, std::int32_t places)
   {
      if(places < -7 || places > 7 || !is_finite(x))
         return x;
      long double const scale = powers_of_ten[places < 0 ? -places : places];
      long double const magnitude = std::fabs(static_cast<long double>(x));
      // With places -2, 1250 / 100 = 12.5 floors to 13 after the half is added, giving 1300.
      long double const scaled = places > 0 ? magnitude * scale : magnitude / scale;
      long double const n = std::floor(scaled + 0.5L);
      if(n >= int64_limit)
         return x;
      long double const whole = static_cast<long double>(static_cast<std::int64_t>(n));
      long double r = places > 0 ? whole / scale : whole * scale;
      if(x < 0 && r > 0)
         r = -r;
      return static_cast<double>(r);
   }

   std::int64_t compare_rounded(double a, double b, std::int32_t digits)
   {
      constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
      constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
      if(is_finite(a) && is_finite(b))
      {
         double const m = power_of_ten(digits);
         double const na = std::floor(std::fabs(a * m) + 0.5);
         double const nb = std::floor(std::fabs(b * m) + 0.5);
         // The negated tests also catch NaN, which 0 times an infinite m produces.
         if(!(na < int64_limit) || !(nb < int64_limit))
            return a < b ? -1 : (a > b ? 1 : 0);
         std::int64_t ia = static_cast<std::int64_t>(na);
         std::int64_t ib = static_cast<std::int64_t>(nb);
         if(a < 0)
            ia = -ia;
         if(b < 0)
            ib = -ib;
         return saturating_difference(ia, ib);
      }
      double const inf = std::numeric_limits<double>::infinity();
      if(a == inf)
         return b == inf ? 0 : largest;
      if(a == -inf)
         return b == -inf ? 0 : smallest;
      if(is_finite(a) && b == inf)
         return smallest;
      if(is_finite(a) && b == -inf)
         return largest;
      return 0;
   }
}
