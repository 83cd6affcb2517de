/*
 * Computes the built-in arithmetic operators on two operands and stamps each result with the later
 * of their time stamps. The operand kinds choose between integer, date, text and double work,
 * except in exponentiation, which uses doubles throughout. The compute_value methods read the
 * operands and store the result, while the wrap functions and the double kernels do the sums.
 * BuiltinToken also hands those kernels out for shortcuts, so a change to a kernel changes both
 * paths.
 */
#include "expression/ArithmeticOperators.h"

#include "expression/Function.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Qel::Expression
{
   namespace
   {
      using V = OperandValue;

      // Integer arithmetic wraps, as the 64-bit registers do: the builtins
      // store the wrapped result whether or not it overflowed.
      std::int64_t wrap_add(std::int64_t a, std::int64_t b)
      {
         // A plain signed + would be undefined on overflow; here the largest 64-bit value plus 1
         // gives the smallest.
         std::int64_t rtn;
         __builtin_add_overflow(a, b, &rtn);
         return rtn;
      }
      std::int64_t wrap_sub(std::int64_t a, std::int64_t b)
      {
         std::int64_t rtn;
         __builtin_sub_overflow(a, b, &rtn);
         return rtn;
      }
      std::int64_t wrap_mul(std::int64_t a, std::int64_t b)
      {
         std::int64_t rtn;
         __builtin_mul_overflow(a, b, &rtn);
         return rtn;
      }
      // The caller has ruled out a zero divisor.
      std::int64_t wrap_div(std::int64_t a, std::int64_t b)
      { return b == -1 ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a)) : a / b; }

      double const infinity = std::numeric_limits<double>::infinity();
      double const nan = std::numeric_limits<double>::quiet_NaN();

      // The kind the arithmetic follows: A's, or B's when A is a text.
      std::uint32_t arithmetic_kind(Operand const &a, Operand const &b)
      {
         // A text times an integer is thus integer work. Two texts leave value_string, which the
         // callers reject, and a kind not listed below counts as a double.
         std::uint32_t const kind = a.get_value_type() == V::value_string ? b.get_value_type() : a.get_value_type();
         switch(kind)
         {
         case V::value_int8:
         case V::value_string:
         case V::value_date:
            return kind;
         default:
            return V::value_double;
         }
      }

      // Where an operator reads both operands in one expression, B is read
      // first (the order the gcc builds always had): which unset variable a
      // failure names must not follow a compiler's order of arguments.

      // A - B and A * B, which share their kinds.
      template <class DoubleOp, class IntOp>
      void subtract_or_multiply(
         Operand const &a, Operand const &b, Operand &result, DoubleOp double_op, IntOp int_op, char const *texts_message)
      {
         LgrDate const &stamp = later_stamp(a.time_stamp_ref(), b.time_stamp_ref());
         switch(arithmetic_kind(a, b))
         {
         case V::value_int8:
         {
            std::int64_t const y = b.get_val_int8();
            result.set_val_int8(int_op(a.get_val_int8(), y), stamp);
            break;
         }
         case V::value_date:
         {
            // Both sides are read as dates and the result is stored as a date, even for a date
            // minus a date.
            std::int64_t const y = b.get_val_date();
            result.set_val_date(int_op(a.get_val_date(), y), stamp);
            break;
         }
         case V::value_string:
            throw std::invalid_argument(texts_message);
         default:
         {
            double const y = b.get_val_double();
            result.set_val_double(double_op(a.get_val_double(), y), stamp);
            break;
         }
         }
      }
   }

   double Exponentiation::kernel(double a, double b)
   { return std::pow(a, b); }

   void Exponentiation::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      // No kind is chosen here: integers pass through doubles too, so 2 ^ 3 gives 8.0.
      double const y = b.get_val_double();
      result.set_val_double(kernel(a.get_val_double(), y), later_stamp(a.time_stamp_ref(), b.time_stamp_ref()));
   }

   void Multiplication::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      subtract_or_multiply(
         a, b, result, Multiplication::kernel, wrap_mul, "invalid multiply operand types");
   }

   void Subtraction::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      subtract_or_multiply(
         a, b, result, Subtraction::kernel, wrap_sub, "invalid subtraction operand types");
   }

   void Addition::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      LgrDate const &stamp = later_stamp(a.time_stamp_ref(), b.time_stamp_ref());
      // The kind of A alone decides, without arithmetic_kind: the texts "1" and "2" join to "12",
      // where multiplication would throw.
      switch(a.get_value_type())
      {
      case V::value_int8:
      {
         std::int64_t const y = b.get_val_int8();
         result.set_val_int8(wrap_add(a.get_val_int8(), y), stamp);
         break;
      }
      case V::value_date:
      {
         std::int64_t const y = b.get_val_date();
         result.set_val_date(wrap_add(a.get_val_date(), y), stamp);
         break;
      }
      case V::value_string:
      {
         // This case reads A before B, the reverse of the others, so with both unset the failure
         // comes from A.
         StrAsc text(a.get_val_string());
         text += b.get_val_string();
         result.set_val_string(text, stamp);
         break;
      }
      default:
      {
         double const y = b.get_val_double();
         result.set_val_double(kernel(a.get_val_double(), y), stamp);
         break;
      }
      }
   }

   void Division::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      LgrDate const &stamp = later_stamp(a.time_stamp_ref(), b.time_stamp_ref());
      // For a text A, arithmetic_kind answers with the kind of B, so this flag is what tells a
      // text dividend from a real integer or date further down.
      bool const text_dividend = a.get_value_type() == V::value_string;
      switch(arithmetic_kind(a, b))
      {
      case V::value_string:
         throw std::invalid_argument("invalid divide operand types");
      case V::value_double:
      {
         // The kernel tests for zero itself and ignores the sign of the dividend: -5.0 / 0 gives
         // +infinity, where the plain IEEE division would give -infinity.
         double const divisor = b.get_val_double();
         result.set_val_double(kernel(a.get_val_double(), divisor), stamp);
         return;
      }
      default:
         break;
      }
      // the integer-tested paths: an integer or date dividend, or a text
      // divided by an integer or a date
      std::int64_t const divisor = b.get_val_int8();
      // B was read as an integer whatever its kind, so a fraction in a double divisor takes no
      // part. Zero must be caught here because wrap_div does not test for it.
      if(divisor == 0)
      {
         // A text over an integer zero gives NaN without A being read. A text over a zero date
         // goes to the other branch, which reads A as an integer and gives NaN only when that is
         // 0. Both branches store a double, though the path is an integer one.
         if(text_dividend && b.get_value_type() == V::value_int8)
            result.set_val_double(nan, stamp);
         else
            result.set_val_double(a.get_val_int8() == 0 ? nan : infinity, stamp);
         return;
      }
      // The kind of the result follows the pair: a date dividend gives an integer, a text over a
      // date gives a date, and the rest give an integer. Quotients are cut toward zero, so -7 / 2
      // gives -3. For a divisor of -1, wrap_div negates in unsigned arithmetic, since the smallest
      // 64-bit value has no positive counterpart and the plain division would be undefined.
      if(a.get_value_type() == V::value_date)
      {
         std::int64_t const date_divisor = b.get_val_date();
         std::int64_t const date_dividend = a.get_val_date();
         // the date of B can be zero where its integer is not (a text that
         // reads as a number but parses as the date 0)
         if(date_divisor == 0)
            result.set_val_double(date_dividend == 0 ? nan : infinity, stamp);
         else
            result.set_val_int8(wrap_div(date_dividend, date_divisor), stamp);
      }
      else if(text_dividend && b.get_value_type() == V::value_date)
         result.set_val_date(wrap_div(a.get_val_int8(), divisor), stamp);
      else
         result.set_val_int8(wrap_div(a.get_val_int8(), divisor), stamp);
   }

   void Modulo::compute_value(Operand const &a, Operand const &b, Operand &result)
   {
      LgrDate const &stamp = later_stamp(a.time_stamp_ref(), b.time_stamp_ref());
      // The kinds are taken as they are, not through arithmetic_kind: a text on either side
      // throws, and so does a date as divisor.
      std::uint32_t const a_kind = a.get_value_type();
      std::uint32_t const b_kind = b.get_value_type();
      bool const b_number = b_kind == V::value_double || b_kind == V::value_int8;
      if(a_kind == V::value_string || !b_number)
         throw MsgExcept("Unsupported modulo operand type");
      // The integer path needs an integer B; a double on either side goes on to fmod.
      if(b_kind == V::value_int8 && (a_kind == V::value_int8 || a_kind == V::value_date))
      {
         std::int64_t const divisor = b.get_val_int8();
         std::int64_t const dividend = a.get_val_int8();
         // Both special divisors must be caught before the %, which is undefined for 0 and for the
         // smallest 64-bit value by -1. Any number leaves 0 when divided by -1. Otherwise the sign
         // follows the dividend: -7 MOD 3 gives -1.
         if(divisor == 0)
            result.set_val_double(nan, stamp);
         else if(divisor == -1)
            result.set_val_int8(0, stamp);
         else
            result.set_val_int8(dividend % divisor, stamp);
         return;
      }
      // A zero divisor needs no test here, since fmod gives NaN for it; 5.5 MOD 2 gives 1.5.
      double const divisor = b.get_val_double();
      result.set_val_double(std::fmod(a.get_val_double(), divisor), stamp);
   }

   StrUni Modulo::get_argument_name(int index) const
   {
      if(index == 0)
         return StrUni(L"dividend");
      if(index == 1)
         return StrUni(L"divisor");
      throw_invalid_argument_index();
   }
}
