/*
 * Does the arithmetic that the statistics functions share: a stored record becomes a double, sums
 * become a deviation, a list gives its median, and the distance of two 64-bit values is held
 * against an interval. No state is kept between calls.
 */
#include "expression/StatisticFunction.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>

namespace Qel::Expression
{
   double record_double(OperandValue const &record, bool dates_count)
   {
      switch(record.type)
      {
      case OperandValue::value_double:
         return record.double_value;
      case OperandValue::value_int8:
         return static_cast<double>(record.int_value);
      case OperandValue::value_string:
         return parse_double(record.string_value.c_str(), std::locale::classic(), false);
      case OperandValue::value_date:
         return dates_count ? static_cast<double>(record.int_value) : 0.0;
      default:
         return 0.0;
      }
   }

   double population_deviation(double sum, double sum_squares, std::size_t n)
   {
      if(n == 0)
         return std::numeric_limits<double>::quiet_NaN();
      double const count = static_cast<double>(n);
      // For the values 1 and 3 the sum is 4 and the sum of squares 10, so (10 - 16 / 2) / 2 = 1
      // and the root is 1.
      return std::sqrt((sum_squares - sum * sum / count) / count);
   }

   double median_of(std::vector<double> values)
   {
      if(values.empty())
         return std::numeric_limits<double>::quiet_NaN();
      std::sort(values.begin(), values.end());
      // Four sorted values give m = 2, and the median is the mean of values[1] and values[2].
      std::size_t const m = values.size() / 2;
      if(values.size() % 2 == 1)
         return values[m];
      return (values[m] + values[m - 1]) * 0.5;
   }

   bool span_reaches(std::int64_t newest, std::int64_t oldest, std::int64_t interval)
   {
      // Widened before subtracting, since the difference of two 64-bit values may need 65 bits.
      return static_cast<__int128>(newest) - oldest >= interval;
   }

   bool span_exceeds(std::int64_t newest, std::int64_t oldest, std::int64_t interval)
   {
      return static_cast<__int128>(newest) - oldest > interval;
   }
}
