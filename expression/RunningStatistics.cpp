/*
 * Computes statistics that carry state from one evaluation to the next. Each compute reads its
 * operands, updates the state held in the object and writes a result, so the outcome depends on
 * the order of calls since construction or the last reset. Total, Last and RunExtreme keep a
 * single running record, while AvgRun, MedianRun and StdDev keep a window of doubles and work
 * their figure out afresh from it on each call. The window length arrives as an argument every
 * time and may change between calls.
 */
#include "expression/RunningStatistics.h"

#include <cmath>

namespace Qel::Expression
{
   namespace
   {
      using V = OperandValue;

      OperandValue nan_record()
      {
         OperandValue rtn;
         rtn.double_value = std::numeric_limits<double>::quiet_NaN();
         return rtn;
      }

      bool beats(double incoming, double held, bool maximum)
      { return maximum ? incoming > held : incoming < held; }

      bool beats(std::int64_t incoming, std::int64_t held, bool maximum)
      { return maximum ? incoming > held : incoming < held; }

      bool beats(StrAsc const &incoming, StrAsc const &held, bool maximum)
      {
         int const order = incoming.compare(held, false);
         return maximum ? order > 0 : order < 0;
      }

      constexpr std::uint64_t beyond_32_bits = std::uint64_t(1) << 32;
   }

   void Total::compute(Operand const *const *args, Operand &result)
   {
      double const x = args[0]->get_val_double();
      if(std::isfinite(x))
      {
         // Covers both the NaN start and a sum that overflowed; either way adding begins again
         // from zero.
         if(!std::isfinite(total))
            total = 0.0;
         total += x;
      }
      result.set_val_double(total, args[0]->time_stamp_ref());
   }

   Last::Last():
      previous(nan_record())
   { }

   // The held value goes out before the new one is stored, or each call would echo its own
   // argument. Inputs 4, 7, 9 give 4, 4, 7.
   void Last::compute(Operand const *const *args, Operand &result)
   {
      Operand const &value = *args[0];
      if(has_previous)
         result.set_value(previous, previous_stamp);
      else
      {
         result.set_value(value.get_value(), value.time_stamp_ref());
         has_previous = true;
      }
      previous = value.get_value();
      previous_stamp = value.time_stamp_ref();
   }

   void Last::reset()
   {
      previous.type = V::value_double;
      previous.double_value = std::numeric_limits<double>::quiet_NaN();
      // previous_stamp can stay as it is: with this flag false, the next call overwrites the stamp
      // before reading it.
      has_previous = false;
   }

   RunExtreme::RunExtreme():
      extreme(nan_record())
   { }

   void RunExtreme::clear()
   {
      extreme = nan_record();
      stamp = LgrDate();
   }

   // The held kind decides who may compete. A double only challenges a held double; an integer
   // challenges any held kind, by text against a string; a string replaces any held number
   // outright and then competes by text. Once an integer is held, later doubles are therefore
   // ignored.
   void RunExtreme::offer(Operand const &value, bool maximum, Operand &result)
   {
      bool take = false;
      switch(value.get_value_type())
      {
      case V::value_double:
      {
         double const x = value.get_val_double();
         take = extreme.type == V::value_double && std::isfinite(x) &&
            (!std::isfinite(extreme.double_value) || beats(x, extreme.double_value, maximum));
         break;
      }
      case V::value_int8:
         if(extreme.type == V::value_double)
            take = !std::isfinite(extreme.double_value) ||
               beats(static_cast<double>(value.get_val_int8()), extreme.double_value, maximum);
         else if(extreme.type == V::value_int8)
            take = beats(value.get_val_int8(), extreme.int_value, maximum);
         else if(extreme.type == V::value_string)
            take = beats(value.get_val_string(), extreme.string_value, maximum);
         break;
      case V::value_string:
         take = extreme.type != V::value_string || beats(value.get_val_string(), extreme.string_value, maximum);
         break;
      default:
         break;
      }
      if(take)
      {
         extreme = value.get_value();
         stamp = value.time_stamp_ref();
      }
      result.set_value(extreme, stamp);
   }

   void AvgRun::compute(Operand const *const *args, Operand &result)
   {
      double const x = args[0]->get_val_double();
      auto const limit = static_cast<std::uint32_t>(args[1]->get_val_int8());
      // Values that are not finite use up a place here, unlike in the other two windows: with a
      // count of 2, the inputs 4, NaN, 6 leave NaN and 6, and the mean is 6.
      window.push_back(x);
      while(window.size() > limit)
         window.pop_front();
      std::size_t counted = 0;
      double sum = 0.0;
      for(double value: window)
      {
         if(!std::isfinite(value))
            continue;
         // Starting from the first value instead of adding it to 0.0 preserves the sign of a
         // negative zero.
         sum = counted == 0 ? value : sum + value;
         ++counted;
      }
      double const mean = counted == 0 ? std::numeric_limits<double>::quiet_NaN() : sum / static_cast<double>(counted);
      result.set_val_double(mean, args[0]->time_stamp_ref());
   }

   void MedianRun::compute(Operand const *const *args, Operand &result)
   {
      double const x = args[0]->get_val_double();
      std::int64_t const limit = args[1]->get_val_int8();
      // Zero must be caught here, since size() >= 0 also holds for an empty window and the loop
      // below would pop from it.
      if(limit <= 0)
         window.clear();
      else if(std::isfinite(x))
      {
         if(static_cast<std::uint64_t>(limit) < beyond_32_bits)
         {
            while(window.size() >= static_cast<std::uint64_t>(limit))
               window.pop_front();
         }
         window.push_back(x);
      }
      // The median is taken from a copy, so the window stays in arrival order, which dropping the
      // oldest from the front relies on.
      result.set_val_double(median_of(std::vector<double>(window.begin(), window.end())), args[0]->time_stamp_ref());
   }

   void StdDev::compute(Operand const *const *args, Operand &result)
   {
      double const x = args[0]->get_val_double();
      std::int64_t const limit = args[1]->get_val_int8();
      if(limit < 0)
         window.clear();
      else if(std::isfinite(x))
      {
         // Pushing before trimming lets a limit of 0 work: the loop removes the new value too and
         // stops at an empty window.
         window.push_back(x);
         if(static_cast<std::uint64_t>(limit) < beyond_32_bits)
         {
            while(window.size() > static_cast<std::uint64_t>(limit))
               window.pop_front();
         }
      }
      // Summing anew on each call keeps rounding errors of dropped values from piling up. A window
      // of 1 and 3 passes on 4, 10 and 2.
      double sum = 0.0;
      double sum_squares = 0.0;
      for(double value: window)
      {
         sum += value;
         sum_squares += value * value;
      }
      result.set_val_double(population_deviation(sum, sum_squares, window.size()), args[0]->time_stamp_ref());
   }
}
