#ifndef EXPRESSION_RESETTINGSTATISTICS_H
#define EXPRESSION_RESETTINGSTATISTICS_H

#include "expression/StatisticFunction.h"

#include <limits>
#include <map>

namespace Qel::Expression
{
   // The base of the statistics over the current hour, day, month or year
   // (option 1 to 4): the window keys each finite value by its stamp less
   // one second, so a value stamped on a boundary closes the period before.
   class ResettableBase: public Function
   {
   public:
      using Window = std::multimap<std::int64_t, double>;

      bool is_stateful() const override
      { return true; }
      void reset() override
      { window.clear(); }
      StrAsc get_javascript_file() const override
      { return "QelResettableBase.js"; }
      void get_javascript_constructor(std::ostream &out) const override
      { out << "new QelResettableBase()"; }
      int get_category() const override
      { return 13; }
      int get_argument_count() const override
      { return 3; }
      // "number", "valueTimestamp", "resetOption".
      StrUni get_argument_name(int index) const override;

      // A value of the newest period joins it; one of a later period starts
      // a new one; one of an earlier period, or any but the first value with
      // an option outside 1 to 4, is dropped.
      void add_value(double value, LgrDate const &stamp, std::int64_t option);

      Window const &get_window() const
      { return window; }

   protected:
      Window window;
   };

   // The frame of the five: pops number, valueTimestamp (a date) and
   // resetOption, adds the value, and computes from the window.
   template <class Self>
   class ResettingStatistic: public ResettableBase
   {
   public:
      void evaluate(Stack &stack, ExpressionHandler &) override
      {
         SharedPtr<Token> held[3];
         Operand const *args[3];
         pop_operands(stack, 3, Self::stack_message, Self::invalid_argument, held, args);
         double const number = args[0]->get_val_double();
         LgrDate const stamp(args[1]->get_val_date());
         std::int64_t const option = args[2]->get_val_int8();
         SharedPtr<Operand> result(new Constant(std::numeric_limits<double>::quiet_NaN(), StrUni(), 0));
         add_value(number, stamp, option);
         static_cast<Self *>(this)->compute(stamp, *result);
         stack.push_back(result);
      }
      void format(std::ostream &out) const override
      { out << Self::name; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Self); }
      StrAsc get_javascript_file() const override
      { return script_file_of(Self::name); }
      void get_javascript_constructor(std::ostream &out) const override
      { write_script_constructor(out, Self::name); }

      static constexpr bool invalid_argument = false;
   };

   // The sum of the period stamped with valueTimestamp; NaN stamped 0 when
   // empty.
   class TotalOverTimeWithReset: public ResettingStatistic<TotalOverTimeWithReset>
   {
   public:
      static constexpr char const *name = "TotalOverTimeWithReset";
      static constexpr char const *stack_message =
         "TotalOverTime(value, stamp_nsec, reset_option) requires three parameters";
      void compute(LgrDate const &stamp, Operand &result);
   };

   // The mean of the period stamped with valueTimestamp; NaN stamped 0 when
   // empty.
   class AvgRunOverTimeWithReset: public ResettingStatistic<AvgRunOverTimeWithReset>
   {
   public:
      static constexpr char const *name = "AvgRunOverTimeWithReset";
      static constexpr char const *stack_message =
         "AvgRunOverTime(value, stamp_nsec, reset_option) requires three parameters";
      void compute(LgrDate const &stamp, Operand &result);
   };

   // The largest value of the period (the oldest of equal ones) with its own
   // stamp; NaN stamped 0 when empty.
   class MaxRunOverTimeWithReset: public ResettingStatistic<MaxRunOverTimeWithReset>
   {
   public:
      static constexpr char const *name = "MaxRunOverTimeWithReset";
      static constexpr char const *stack_message =
         "MaxRunOverTime(value, stamp_nsec, reset_option) requires three parameters";
      void compute(LgrDate const &stamp, Operand &result);
   };

   // The smallest value of the period with its own stamp; NaN stamped 0 when
   // empty.
   class MinRunOverTimeWithReset: public ResettingStatistic<MinRunOverTimeWithReset>
   {
   public:
      static constexpr char const *name = "MinRunOverTimeWithReset";
      static constexpr char const *stack_message =
         "MinRunOverTime(value, stamp_nsec, reset_option) requires three parameters";
      void compute(LgrDate const &stamp, Operand &result);
   };

   // The population standard deviation of the period; NaN stamped with
   // valueTimestamp when empty.
   class StdDevOverTimeWithReset: public ResettingStatistic<StdDevOverTimeWithReset>
   {
   public:
      static constexpr char const *name = "StdDevOverTimeWithReset";
      static constexpr char const *stack_message =
         "StdDevOverTimeWithReset(val, time, reset_option) requires three arguments";
      static constexpr bool invalid_argument = true;
      void compute(LgrDate const &stamp, Operand &result);
   };
}

#endif
