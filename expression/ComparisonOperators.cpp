/*
 * Evaluates the comparison operators, giving -1 for true and 0 for false, stamped with the later
 * time stamp of the two operands. The kind of the right operand selects integer, text or double
 * comparison. Equality goes through is_equal, while the ordering operators share order, which
 * reduces the operands to a negative, zero or positive number and lets a small test from each
 * operator judge it.
 */
#include "expression/ComparisonOperators.h"

#include "expression/Rounding.h"

#include "core/NumberText.h"

namespace Qel::Expression
{
   namespace
   {
      using V = OperandValue;

      enum class Kind
      {
         number,
         integer,
         text
      };

      // Comparisons follow the kind of the right operand.
      Kind comparison_kind(Operand const &b)
      {
         // The kind of A plays no part: an integer against a text is compared as text, a text
         // against an integer as integers. Dates take the integer path.
         switch(b.get_value_type())
         {
         case V::value_int8:
         case V::value_date:
            return Kind::integer;
         case V::value_string:
            return Kind::text;
         default:
            return Kind::number;
         }
      }

      std::int64_t truth(bool value)
      { return value ? -1 : 0; }

      bool equal_numbers(double a, double b)
      {
         // NaN equals NaN here, unlike with ==, and differs from every number.
         if(is_nan(a) || is_nan(b))
            return is_nan(a) && is_nan(b);
         // An infinity equals only one of the same sign, so just finite pairs reach the rounded
         // comparison.
         if(!is_finite(a) || !is_finite(b))
            return a == b;
         return compare_rounded(a, b, 7) == 0;
      }

      // The operands are read in the order the gcc builds always had (which
      // unset variable a failure names must not follow the compiler): A
      // first for integers, B first for texts and doubles.
      bool is_equal(Operand const &a, Operand const &b, Kind kind)
      {
         switch(kind)
         {
         case Kind::integer:
         {
            std::int64_t const x = a.get_val_int8();
            return x == b.get_val_int8();
         }
         case Kind::text:
         {
            StrAsc const y = b.get_val_string();
            return a.get_val_string() == y;
         }
         default:
         {
            double const y = b.get_val_double();
            return equal_numbers(a.get_val_double(), y);
         }
         }
      }

      // The ordering operators: a double result against a double, else an
      // integer one.
      template <class Test>
      void order(Operand const &a, Operand const &b, Operand &result, Test test)
      {
         LgrDate const &stamp = later_stamp(a.time_stamp_ref(), b.time_stamp_ref());
         switch(comparison_kind(b))
         {
         case Kind::integer:
         {
            std::int64_t const x = a.get_val_int8();
            std::int64_t const y = b.get_val_int8();
            // The sign is found by comparing, as x - y could overflow: 3 against 5 gives -1, which
            // Less accepts.
            result.set_val_int8(truth(test(x < y ? -1 : (x > y ? 1 : 0))), stamp);
            break;
         }
         case Kind::text:
            result.set_val_int8(truth(test(a.get_val_string().compare(b.get_val_string()))), stamp);
            break;
         default:
         {
            double const y = b.get_val_double();
            result.set_val_double(test(compare_rounded(a.get_val_double(), y, 7)) ? -1.0 : 0.0, stamp);
            break;
         }
         }
      }
   }

   void IsEqual::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      // The truth is stored as an integer even when doubles were compared, unlike in order.
      result.set_val_int8(truth(is_equal(a, b, comparison_kind(b))), later_stamp(a.time_stamp_ref(), b.time_stamp_ref()));
   }

   void NotEqual::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      LgrDate const &stamp = later_stamp(a.time_stamp_ref(), b.time_stamp_ref());
      Kind const kind = comparison_kind(b);
      // Not the mere negation of IsEqual: against an integer or a date both sides are read as
      // doubles, compared without rounding, and the truth is stored as a double. So 2.5 differs
      // from the integer 2 here, while IsEqual would first read 2.5 as an integer.
      if(kind == Kind::integer)
      {
         double const x = a.get_val_double();
         result.set_val_double(x != b.get_val_double() ? -1.0 : 0.0, stamp);
      }
      else
         result.set_val_int8(truth(!is_equal(a, b, kind)), stamp);
   }

   void Greater::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      // These tests may look only at the sign of d: a text comparison passes on whatever compare
      // returns, which need not be 1 or -1.
      order(a, b, result, [](std::int64_t d) { return d > 0; });
   }

   void Less::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      order(a, b, result, [](std::int64_t d) { return d < 0; });
   }

   void GreaterEqual::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      order(a, b, result, [](std::int64_t d) { return d >= 0; });
   }

   void LessEqual::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      order(a, b, result, [](std::int64_t d) { return d <= 0; });
   }
}
