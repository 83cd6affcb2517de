#ifndef EXPRESSION_ROUNDING_H
#define EXPRESSION_ROUNDING_H

#include <cmath>
#include <cstdint>

namespace Qel
{
   // x rounded half away from zero to places decimal places (a negative count
   // rounds to tens, hundreds and so on); places outside -7 to 7, a value that
   // is not finite and one whose scaled magnitude reaches 2^63 come back
   // unrounded. A negative x that rounds to nothing gives +0.
   double round_to_places(double x, std::int32_t places);

   // Negative, 0 or positive as a orders against b once both are rounded to
   // digits decimal places; only the sign means anything. A NaN compares as
   // 0; the infinities order at the 64-bit limits. Once a scaled value
   // reaches 2^63 the unrounded values are compared instead.
   std::int64_t compare_rounded(double a, double b, std::int32_t digits);

   // The sign of compare_rounded (a, b, 7): -1, 0 or 1. Rounding never turns
   // an order round, so values further apart than the rounding and the
   // products' errors can close (2 units of 10^-7 plus 2^-53 of each
   // magnitude; here twice that) are ordered without rounding them.
   inline int order_rounded_7(double a, double b)
   {
      double const difference = a - b;
      if(std::fabs(difference) > 4e-7 + (std::fabs(a) + std::fabs(b)) * 0x1p-50)
         return difference > 0 ? 1 : -1;
      std::int64_t const order = compare_rounded(a, b, 7);
      return (order > 0) - (order < 0);
   }
}

#endif
