/*
 * Computes the bitwise operators on the 64-bit integers their operands convert to. The two-operand
 * ones pass a lambda to one shared helper, which fixes the order of reading and gives the result
 * the later of the two stamps. NOT works alone, because it keeps a double a double.
 */
#include "expression/LogicalOperators.h"

#include "core/NumberText.h"

namespace Qel::Expression
{
   namespace
   {
      // B is read first, as the gcc builds always read it: which unset
      // variable a failure names must not follow the compiler.
      template <class Op>
      void bitwise(Operand const &a, Operand const &b, Operand &result, Op op)
      {
         // A statement of its own fixes the order; the arguments of a single call may be evaluated
         // in either order.
         std::int64_t const y = b.get_val_int8();
         result.set_val_int8(op(a.get_val_int8(), y), later_stamp(a.time_stamp_ref(), b.time_stamp_ref()));
      }
   }

   void AndOperator::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      bitwise(a, b, result, [](std::int64_t x, std::int64_t y) { return x & y; });
   }

   void OrOperator::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      bitwise(a, b, result, [](std::int64_t x, std::int64_t y) { return x | y; });
   }

   void XOrOperator::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      // Tested before any conversion, since a text would otherwise be parsed as a number, as AND
      // and OR do.
      if(a.get_value_type() == OperandValue::value_string || b.get_value_type() == OperandValue::value_string)
         throw MsgExcept("Incompatible XOR operand types");
      bitwise(a, b, result, [](std::int64_t x, std::int64_t y) { return x ^ y; });
   }

   void Equivalence::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      // 5 EQV 3: 5 ^ 3 is 6, and its complement is -7.
      bitwise(a, b, result, [](std::int64_t x, std::int64_t y) { return ~(x ^ y); });
   }

   void Implication::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      // -1 IMP 0 gives 0, while 0 IMP 0 gives -1.
      bitwise(a, b, result, [](std::int64_t x, std::int64_t y) { return ~x | y; });
   }

   void NotOperator::compute_value(Operand const &a, Operand &result)
   {
      if(a.get_value_type() == OperandValue::value_double)
      {
         double const value = a.get_val_double();
         // NaN and the infinities convert to -1, whose complement would be 0, so they bypass the
         // conversion. A finite 2.7 becomes 2, then -3.0.
         if(is_finite(value))
            result.set_val_double(static_cast<double>(~a.get_val_int8()), a.time_stamp_ref());
         else
            result.set_val_double(value, a.time_stamp_ref());
      }
      else
         result.set_val_int8(~a.get_val_int8(), a.time_stamp_ref());
   }
}
