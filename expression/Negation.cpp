/*
 * Negates an operand within its own type, so integers and dates never pass through a double and
 * keep all 64 bits. The token's text comes from the name it holds.
 */
#include "expression/Negation.h"

namespace Qel::Expression
{
   void Negation::compute_value(Operand const &a, Operand &result)
   {
      switch(a.get_value_type())
      {
      case OperandValue::value_double:
         result.set_val_double(kernel(a.get_val_double(), 0), a.time_stamp_ref());
         break;
      case OperandValue::value_int8:
         // Subtracting as unsigned avoids signed overflow: 7 gives -7, and the smallest integer
         // wraps to itself.
         result.set_val_int8(
            static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a.get_val_int8())), a.time_stamp_ref());
         break;
      case OperandValue::value_date:
         result.set_val_date(
            static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a.get_val_date())), a.time_stamp_ref());
         break;
      default:
         // Thrown before the result is touched.
         throw MsgExcept("Invalid negation operand");
      }
   }

   void Negation::format(std::ostream &out) const
   {
      out << name.to_utf8();
   }

   void Negation::get_javascript_constructor(std::ostream &out) const
   {
      out << "new QelNegation()";
   }
}
