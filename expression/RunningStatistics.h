#ifndef EXPRESSION_RUNNINGSTATISTICS_H
#define EXPRESSION_RUNNINGSTATISTICS_H

#include "expression/StatisticFunction.h"

#include <deque>
#include <limits>

namespace Qel::Expression
{
   // Total(number): the sum of the finite values seen, NaN until the first
   // one (0 after a reset).
   class Total: public StatisticFunction<Total>
   {
   public:
      static constexpr char const *name = "Total";
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static constexpr char const *stack_message = "Total(value) requires one parameter";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { total = 0.0; }

   private:
      double total = std::numeric_limits<double>::quiet_NaN();
   };

   // Last(value): the value of the evaluation before, of any kind, with its
   // stamp; the first evaluation gives its own value.
   class Last: public StatisticFunction<Last>
   {
   public:
      static constexpr char const *name = "Last";
      static constexpr wchar_t const *argument_names[] = { L"value" };
      static constexpr char const *stack_message = "Last requires one parameter";
      Last();
      void compute(Operand const *const *args, Operand &result);
      void reset() override;

   private:
      OperandValue previous;
      LgrDate previous_stamp;
      bool has_previous = false;
   };

   // The held extreme of MaxRun and MinRun: which incoming kinds may replace
   // which held ones, ties keeping the earlier.
   class RunExtreme
   {
   public:
      RunExtreme();
      // Takes the operand when it beats the held extreme (greater when
      // maximum, else less) and writes the extreme to result.
      void offer(Operand const &value, bool maximum, Operand &result);
      void clear();

   private:
      OperandValue extreme;
      LgrDate stamp;
   };

   // MaxRun(number): the largest value seen with the stamp it came with.
   class MaxRun: public StatisticFunction<MaxRun>
   {
   public:
      static constexpr char const *name = "MaxRun";
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static constexpr char const *stack_message = "MaxRun() requires one parameter";
      void compute(Operand const *const *args, Operand &result)
      { extreme.offer(*args[0], true, result); }
      void reset() override
      { extreme.clear(); }

   private:
      RunExtreme extreme;
   };

   // MinRun(number): the smallest value seen with the stamp it came with.
   class MinRun: public StatisticFunction<MinRun>
   {
   public:
      static constexpr char const *name = "MinRun";
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static constexpr char const *stack_message = "MinRun() requires one parameter";
      void compute(Operand const *const *args, Operand &result)
      { extreme.offer(*args[0], false, result); }
      void reset() override
      { extreme.clear(); }

   private:
      RunExtreme extreme;
   };

   // AvgRun(number, count): the mean of the finite values among the last
   // count values (the low 32 bits unsigned); NaN without one.
   class AvgRun: public StatisticFunction<AvgRun>
   {
   public:
      static constexpr char const *name = "AvgRun";
      static constexpr wchar_t const *argument_names[] = { L"number", L"count" };
      static constexpr char const *stack_message = "AvgRun() requires two parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }

   private:
      std::deque<double> window;
   };

   // MedianRun(number, count): the median of the last count finite values; a
   // count of 0 or less empties the window and gives NaN.
   class MedianRun: public StatisticFunction<MedianRun>
   {
   public:
      static constexpr char const *name = "MedianRun";
      static constexpr wchar_t const *argument_names[] = { L"number", L"count" };
      static constexpr char const *stack_message = "MedianRun() requires two parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }

   private:
      std::deque<double> window;
   };

   // StdDev(number, count): the population standard deviation of the last
   // count finite values; a negative count empties the window and gives NaN.
   class StdDev: public StatisticFunction<StdDev>
   {
   public:
      static constexpr char const *name = "StdDev";
      static constexpr wchar_t const *argument_names[] = { L"number", L"count" };
      static constexpr char const *stack_message = "StdDev(val, range) requires two argments";
      static constexpr bool invalid_argument = true;
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }

   private:
      std::deque<double> window;
   };
}

#endif
