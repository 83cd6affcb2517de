/*
 * Computes running statistics over a sliding interval of time-stamped values. A compute call first
 * puts its value into the window, which drops entries too old against the newest stamp, and then
 * works the result out afresh from what is left. The windows persist between calls, so the result
 * depends on earlier calls until reset clears them. For all but ValueAtTime, a number that is not
 * finite neither enters nor makes old entries leave, yet a result is still produced from the
 * window as it stands.
 */
#include "expression/TimeWindowStatistics.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Qel::Expression
{
   namespace
   {
      double const nan = std::numeric_limits<double>::quiet_NaN();

      // The extreme of the window's converted values: the first strictly
      // better than the start; false when none is.
      bool window_extreme(
         TimeWindow<OperandValue>::Entries const &entries, bool maximum, double &best, std::int64_t &stamp)
      {
         // Strict comparison over entries ordered by stamp keeps the oldest of equal values: for a
         // maximum over 3 at 10, 5 at 20 and 5 at 30, best is 5 and stamp 20. A NaN fails both
         // comparisons. When false is returned, stamp has not been written.
         bool found = false;
         best = maximum ? -DBL_MAX : DBL_MAX;
         for(auto const &[key, record]: entries)
         {
            double const x = record_double(record, true);
            if(maximum ? x > best : x < best)
            {
               best = x;
               stamp = key;
               found = true;
            }
         }
         return found;
      }

      double window_sum(TimeWindow<OperandValue>::Entries const &entries)
      {
         double sum = 0.0;
         for(auto const &entry: entries)
            sum += record_double(entry.second, false);
         return sum;
      }
   }

   void MedianRunOverTime::compute(Operand const *const *args, Operand &result)
   {
      double const x = args[0]->get_val_double();
      std::int64_t const stamp = args[1]->get_val_int8();
      std::int64_t const interval = args[2]->get_val_int8();
      if(std::isfinite(x))
         window.add(stamp, x, interval, false);
      // The window is ordered by stamp, not by number, so median_of gets a separate vector that it
      // may take over.
      std::vector<double> values;
      values.reserve(window.get_entries().size());
      for(auto const &entry: window.get_entries())
         values.push_back(entry.second);
      result.set_val_double(median_of(std::move(values)), args[0]->time_stamp_ref());
   }

   WindowArguments RecordWindowStatistic::add(Operand const *const *args)
   {
      WindowArguments rtn{ args[0]->get_val_double(), args[1]->get_val_int8(), args[2]->get_val_int8() };
      // The converted number only decides whether the record enters. What is stored is the full
      // value, which record_double converts at each later read.
      if(std::isfinite(rtn.number))
         window.add(rtn.stamp, args[0]->get_value(), rtn.interval, false);
      return rtn;
   }

   void AvgRunOverTime::compute(Operand const *const *args, Operand &result)
   {
      WindowArguments const given = add(args);
      auto const &entries = window.get_entries();
      // The window is empty until a first finite number has arrived, and the mean is then NaN.
      double const mean = entries.empty() ? nan : window_sum(entries) / static_cast<double>(entries.size());
      result.set_val_double(mean, LgrDate(given.stamp));
   }

   void TotalOverTime::compute(Operand const *const *args, Operand &result)
   {
      WindowArguments const given = add(args);
      auto const &entries = window.get_entries();
      result.set_val_double(entries.empty() ? nan : window_sum(entries), LgrDate(given.stamp));
   }

   void MaxRunOverTime::compute(Operand const *const *args, Operand &result)
   {
      WindowArguments const given = add(args);
      double best;
      std::int64_t stamp;
      // Only when an extreme was found may stamp be read; the other branch uses the stamp of the
      // current arguments.
      if(window_extreme(window.get_entries(), true, best, stamp))
         result.set_val_double(best, LgrDate(stamp));
      else
         result.set_val_double(nan, LgrDate(given.stamp));
   }

   void MinRunOverTime::compute(Operand const *const *args, Operand &result)
   {
      add(args);
      double best;
      std::int64_t stamp;
      if(window_extreme(window.get_entries(), false, best, stamp))
         result.set_val_double(best, LgrDate(stamp));
      else
         result.set_val_double(nan, args[0]->time_stamp_ref());
   }

   void StdDevOverTime::compute(Operand const *const *args, Operand &result)
   {
      double const x = args[0]->get_val_double();
      std::int64_t const stamp = args[1]->get_val_date();
      std::int64_t const interval = args[2]->get_val_int8();
      // The strict flag keeps an entry exactly one interval old: with interval 10 and stamps 5 and
      // 15, the entry at 5 stays here but would leave the other statistics.
      if(std::isfinite(x))
         window.add(stamp, x, interval, true);
      // Summing anew on each call keeps rounding errors from building up as entries leave.
      double sum = 0.0;
      double sum_squares = 0.0;
      for(auto const &entry: window.get_entries())
      {
         sum += entry.second;
         sum_squares += entry.second * entry.second;
      }
      result.set_val_double(population_deviation(sum, sum_squares, window.get_entries().size()), LgrDate(stamp));
   }

   void ValueAtTime::compute(Operand const *const *args, Operand &result)
   {
      Operand const &value = *args[0];
      std::int64_t const stamp = args[1]->get_val_int8();
      std::int64_t const interval = args[2]->get_val_int8();
      OperandValue const default_value = args[3]->get_value();
      // Assignment makes a repeated stamp replace its earlier value. There is no check for finite
      // numbers, so every value enters.
      window[stamp] = value.get_value();
      // This is the largest stamp held, which need not be the current one when values arrive out
      // of order.
      std::int64_t const newest = window.rbegin()->first;
      while(!window.empty())
      {
         std::int64_t const oldest = window.begin()->first;
         if(span_exceeds(newest, oldest, interval))
         {
            // Dropping an entry proves that the history reached back a full interval. With
            // interval 10 and stamps 0, 6 and 12, the first two calls give the default; the third
            // drops 0 and returns the value of 6, stamped 6. Only reset sets filling again.
            filling = false;
            window.erase(window.begin());
         }
         else
         {
            // An entry exactly one interval old also completes the history, but it stays and
            // becomes the result.
            if(span_reaches(newest, oldest, interval))
               filling = false;
            break;
         }
      }
      if(filling)
         result.set_value(default_value, value.time_stamp_ref());
      else if(window.empty())
         result.set_val_double(nan, value.time_stamp_ref());
      else
         result.set_value(window.begin()->second, LgrDate(window.begin()->first));
   }
}
