#ifndef EXPRESSION_STATISTICFUNCTION_H
#define EXPRESSION_STATISTICFUNCTION_H

#include "expression/BuiltinOperator.h"
#include "expression/Function.h"
#include "expression/Operand.h"

#include <cstdint>
#include <iterator>
#include <ostream>
#include <vector>

namespace Qel::Expression
{
   // The frame of the statistics functions that remember earlier
   // evaluations: each occurrence is a clone of its own that starts empty.
   // Self provides name, argument_names and
   // compute (Operand const *const *args, Operand &result); the arguments are
   // popped and checked here (too few: stack_message, as a Qel::MsgExcept or,
   // with invalid_argument, a std::invalid_argument).
   template <class Self>
   class StatisticFunction: public Function
   {
   public:
      static constexpr std::uint32_t count = static_cast<std::uint32_t>(std::size(Self::argument_names));

      void evaluate(Stack &stack, ExpressionHandler &) override
      {
         SharedPtr<Token> held[count];
         Operand const *args[count];
         pop_operands(stack, count, Self::stack_message, Self::invalid_argument, held, args);
         SharedPtr<Operand> result(static_cast<Self *>(this)->make_result());
         static_cast<Self *>(this)->compute(args, *result);
         stack.push_back(result);
      }
      void format(std::ostream &out) const override
      { out << Self::name; }
      bool is_stateful() const override
      { return true; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Self); }
      StrAsc get_javascript_file() const override
      { return script_file_of(Self::name); }
      void get_javascript_constructor(std::ostream &out) const override
      { write_script_constructor(out, Self::name); }
      int get_category() const override
      { return 13; }
      int get_argument_count() const override
      { return static_cast<int>(count); }
      StrUni get_argument_name(int index) const override
      {
         if(index < 0 || index >= get_argument_count())
            throw_invalid_argument_index();
         return StrUni(Self::argument_names[index]);
      }

      static constexpr bool invalid_argument = false;

      // A plain operand; the resetting ones use a constant.
      SharedPtr<Operand> make_result() const
      { return SharedPtr<Operand>(new Operand); }
   };

   // A stored value record as a double: texts read under the classic
   // locale; a date as its nanoseconds or, without dates_count, as 0.
   double record_double(OperandValue const &record, bool dates_count);

   // The standard deviation of n values from their sum and sum of squares,
   // divided by n; NaN for none. Not clamped: a variance rounding below zero
   // gives NaN.
   double population_deviation(double sum, double sum_squares, std::size_t n);

   // The median of the values, NaN for none.
   double median_of(std::vector<double> values);

   // Whether newest - oldest reaches the interval (over), or goes beyond it,
   // without overflow.
   bool span_reaches(std::int64_t newest, std::int64_t oldest, std::int64_t interval);
   bool span_exceeds(std::int64_t newest, std::int64_t oldest, std::int64_t interval);
}

#endif
