/*
 * Keeps the finite values of the current hour, day, month or year and computes a sum, mean,
 * extreme or deviation from them. Evaluation first offers the new value to add_value, which lets
 * it join the window, start a new one or be dropped, and then calls compute on what the window
 * holds. The statistics are worked out afresh from the window each time, so the window is the only
 * state carried between evaluations.
 */
#include "expression/ResettingStatistics.h"

#include <cfloat>
#include <cmath>

namespace Qel::Expression
{
   namespace
   {
      // The shift never wraps: the smallest stamp stays the smallest key.
      std::int64_t key_of(LgrDate const &stamp)
      {
         // A stamp of 01:00:00 gets the key 00:59:59 and so counts to the hour that ends there.
         std::int64_t const nsec = stamp.ns_since_1990();
         return nsec < INT64_MIN + LgrDate::nsec_per_sec ? INT64_MIN : nsec - LgrDate::nsec_per_sec;
      }

      // The tests nest: option 4 compares the year alone, and each smaller option adds a finer
      // unit. March 2020 and March 2021 therefore differ under option 3.
      bool same_period(std::int64_t a, std::int64_t b, std::int64_t option)
      {
         LgrDate const first(a);
         LgrDate const second(b);
         std::int32_t year_a, year_b;
         std::uint32_t month_a, month_b, day_a, day_b;
         first.to_date(year_a, month_a, day_a);
         second.to_date(year_b, month_b, day_b);
         bool same = year_a == year_b;
         if(option <= 3)
            same = same && month_a == month_b;
         if(option <= 2)
            same = same && day_a == day_b;
         if(option == 1)
            same = same && first.hour() == second.hour();
         return same;
      }

      // The extreme of the window with the stamp of its value (its key plus
      // one second), or the starting value stamped 0 when none beats it.
      void window_extreme(ResettableBase::Window const &window, bool maximum, Operand &result)
      {
         // Leaves result as the caller set it up, which is NaN in evaluate.
         if(window.empty())
            return;
         double best = maximum ? -DBL_MAX : DBL_MAX;
         std::int64_t stamp = 0;
         bool found = false;
         for(auto const &[key, value]: window)
         {
            // The strict comparison keeps the first of equal values, and the window runs in key
            // order, so that is the oldest.
            if(maximum ? value > best : value < best)
            {
               best = value;
               stamp = key;
               found = true;
            }
         }
         result.set_val_double(best, found ? LgrDate(stamp) + LgrDate(LgrDate::nsec_per_sec) : LgrDate());
      }

      double window_sum(ResettableBase::Window const &window)
      {
         double sum = 0.0;
         for(auto const &entry: window)
            sum += entry.second;
         return sum;
      }
   }

   StrUni ResettableBase::get_argument_name(int index) const
   {
      static wchar_t const *const names[] = { L"number", L"valueTimestamp", L"resetOption" };
      if(index < 0 || index > 2)
         throw_invalid_argument_index();
      return StrUni(names[index]);
   }

   void ResettableBase::add_value(double value, LgrDate const &stamp, std::int64_t option)
   {
      std::int64_t const key = key_of(stamp);
      // A dropped NaN or infinity leaves the window as it was, and compute still reports on the
      // earlier values.
      if(!std::isfinite(value))
         return;
      if(window.empty())
      {
         window.emplace(key, value);
         return;
      }
      if(option < 1 || option > 4)
         return;
      // The highest key, not the last one added. With option 2 and a newest key on 5 May, a value
      // of 4 May is dropped and one of 6 May empties the window first.
      std::int64_t const newest = window.rbegin()->first;
      if(same_period(key, newest, option))
         window.emplace(key, value);
      else if(key > newest)
      {
         window.clear();
         window.emplace(key, value);
      }
   }

   void TotalOverTimeWithReset::compute(LgrDate const &stamp, Operand &result)
   {
      if(!window.empty())
         result.set_val_double(window_sum(window), stamp);
   }

   void AvgRunOverTimeWithReset::compute(LgrDate const &stamp, Operand &result)
   {
      if(!window.empty())
         result.set_val_double(window_sum(window) / static_cast<double>(window.size()), stamp);
   }

   void MaxRunOverTimeWithReset::compute(LgrDate const &, Operand &result)
   {
      window_extreme(window, true, result);
   }

   void MinRunOverTimeWithReset::compute(LgrDate const &, Operand &result)
   {
      window_extreme(window, false, result);
   }

   void StdDevOverTimeWithReset::compute(LgrDate const &stamp, Operand &result)
   {
      // Values 2 and 4 give the sums 6 and 20 with a count of 2, for a deviation of 1.
      double sum = 0.0;
      double sum_squares = 0.0;
      for(auto const &entry: window)
      {
         sum += entry.second;
         sum_squares += entry.second * entry.second;
      }
      result.set_val_double(population_deviation(sum, sum_squares, window.size()), stamp);
   }
}
