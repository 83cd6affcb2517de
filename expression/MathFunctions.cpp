/*
 * Computes the results of the mathematical functions, IIF and the random generator. Each
 * compute_value reads its operands through their converting getters and stores value and stamp
 * together in the result. Where text is refused, the test comes before the first conversion,
 * because the getters would parse it as a number. The random functions share one state per thread,
 * which seed sets and draw advances.
 */
#include "expression/MathFunctions.h"

#include "expression/Rounding.h"

#include <ctime>

namespace Qel::Expression
{
   namespace
   {
      using V = OperandValue;

      // One state per thread, so threads need no lock and a seed affects just the thread that sets
      // it. Without a seed the sequence starts from 1.
      thread_local std::uint32_t random_state = 1;

      std::uint32_t seconds_since_1970()
      { return static_cast<std::uint32_t>(std::time(nullptr)); }

      // Must run before the operand is read as a number: the getters convert text and would hide
      // the wrong type.
      void reject_text(Operand const &a, char const *message)
      {
         if(a.get_value_type() == V::value_string)
            throw MsgExcept(message);
      }

      // Dates count as integers here because both are held as 64-bit integers, which a double
      // cannot represent exactly beyond 2^53.
      bool integer_kind(Operand const &a)
      { return a.get_value_type() == V::value_int8 || a.get_value_type() == V::value_date; }
   }

   void NaturalLog::format(std::ostream &out) const
   {
      out << name.to_utf8();
   }

   void ArcCosine::compute_value(Operand const &a, Operand &result)
   {
      reject_text(a, "Incompatible acos operand");
      // An argument outside -1 to 1 gives NaN, not an exception.
      result.set_val_double(kernel(a.get_val_double(), 0), a.time_stamp_ref());
   }

   void ArcSine::compute_value(Operand const &a, Operand &result)
   {
      reject_text(a, "Incompatible asin operand type");
      result.set_val_double(kernel(a.get_val_double(), 0), a.time_stamp_ref());
   }

   void ArcTangent2::compute_value(Operand const &y, Operand const &x, Operand &result)
   {
      // x is read first, as the gcc builds always read it (which unset
      // variable a failure names must not follow the compiler)
      double const x_value = x.get_val_double();
      result.set_val_double(kernel(y.get_val_double(), x_value), later_stamp(y.time_stamp_ref(), x.time_stamp_ref()));
   }

   StrUni PwrFunction::get_argument_name(int index) const
   {
      // The array has just two entries, so the index is tested before it is used.
      if(index == 0 || index == 1)
         return StrUni(argument_names[index]);
      return StrUni();
   }

   void Fix::compute_value(Operand const &a, Operand &result)
   {
      // Truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
      result.set_val_int8(a.get_val_int8(), a.time_stamp_ref());
   }

   void Int::compute_value(Operand const &a, Operand &result)
   {
      double whole;
      double const fraction = std::modf(a.get_val_double(), &whole);
      if(whole < 0 && fraction != 0)
         whole -= 1;
      result.set_val_int8(double_to_int64(whole), a.time_stamp_ref());
   }

   void Ceiling::compute_value(Operand const &a, Operand &result)
   {
      // 2.1 gives 3 and -2.1 gives -2. NaN, the infinities and results beyond 64 bits become the
      // smallest 64-bit integer, where FIX gives -1 for NaN.
      result.set_val_int8(double_to_int64(std::ceil(a.get_val_double())), a.time_stamp_ref());
   }

   void Floor::compute_value(Operand const &a, Operand &result)
   {
      result.set_val_int8(double_to_int64(std::floor(a.get_val_double())), a.time_stamp_ref());
   }

   void AbsoluteValue::compute_value(Operand const &a, Operand &result)
   {
      reject_text(a, "Incompatible abs operand type");
      if(integer_kind(a))
      {
         // Works on unsigned values, as negating the smallest signed integer would overflow, which
         // is undefined. For -5 the top bit is set and 0 - value wraps to 5.
         auto const value = static_cast<std::uint64_t>(a.get_val_int8());
         // two's complement: the smallest integer is its own absolute value
         std::uint64_t const magnitude = value >> 63 ? 0 - value : value;
         result.set_val_int8(static_cast<std::int64_t>(magnitude), a.time_stamp_ref());
      }
      else
         result.set_val_double(kernel(a.get_val_double(), 0), a.time_stamp_ref());
   }

   void FractionalPart::compute_value(Operand const &a, Operand &result)
   {
      reject_text(a, "Invalid FRAC operand type");
      // An integer has no fraction, so its value is not even read.
      if(integer_kind(a))
         result.set_val_int8(0, a.time_stamp_ref());
      else
         result.set_val_double(kernel(a.get_val_double(), 0), a.time_stamp_ref());
   }

   void IsFinite::compute_value(Operand const &a, Operand &result)
   {
      reject_text(a, "Invalid IsFinite operand type");
      result.set_val_double(kernel(a.get_val_double(), 0), a.time_stamp_ref());
   }

   void Sign::compute_value(Operand const &a, Operand &result)
   {
      reject_text(a, "Incompatible SIGN operand type");
      // The conversion to double may round a large integer but cannot change its sign or make it
      // 0, so one kernel serves both kinds.
      double const sign = kernel(a.get_val_double(), 0);
      if(integer_kind(a))
         result.set_val_int8(static_cast<std::int64_t>(sign), a.time_stamp_ref());
      else
         result.set_val_double(sign, a.time_stamp_ref());
   }

   double Round::kernel(double x, double places)
   {
      // Narrows the count just as compute_value does, and the two must agree: 4294967298, which is
      // 2^32 + 2, means 2 places, and -2.0 stays -2.
      auto const count = static_cast<std::int32_t>(static_cast<std::uint32_t>(double_as_int8(places)));
      return round_to_places(x, count);
   }

   void Round::compute_value(Operand const &number, Operand const &places, Operand &result)
   {
      double const x = number.get_val_double();
      auto const count = static_cast<std::int32_t>(static_cast<std::uint32_t>(places.get_val_int8()));
      result.set_val_double(round_to_places(x, count), number.time_stamp_ref());
   }

   void IIF::compute_value(Operand const &predicate, Operand const &if_true, Operand const &if_false, Operand &result)
   {
      // The predicate is truncated to an integer first, so 0.5 counts as false.
      Operand const &chosen = predicate.get_val_int8() != 0 ? if_true : if_false;
      // The value not chosen contributes its stamp too, so the result can be stamped later than
      // the value it copies.
      LgrDate const &stamp = later_stamp(
         later_stamp(predicate.time_stamp_ref(), if_true.time_stamp_ref()), if_false.time_stamp_ref());
      // Copies the value with its type, so a text or a date passes through unconverted.
      result.set_value(chosen.get_value(), stamp);
   }

   Random::Random()
   {
      // Restarts the sequence for the whole thread, including tokens that already exist; tokens
      // made within the same second start from the same seed.
      seed(seconds_since_1970());
   }

   void Random::seed(std::uint32_t value)
   {
      random_state = value;
   }

   std::uint32_t Random::draw()
   {
      // Unsigned arithmetic supplies the modulo 2^32 by wrapping. From state 1 the new state is
      // 2745024, and the draw is 41.
      random_state = random_state * 214013u + 2531011u;
      // The low 16 bits are dropped because they repeat with short periods in a generator of this
      // kind.
      return (random_state >> 16) & 0x7fffu;
   }

   void Random::compute_value(Operand &result)
   {
      // A draw of 16383 gives exactly 0.5, but 32767 gives slightly more than 1, so a caller must
      // not assume a result below 1.
      result.set_val_double(static_cast<double>(draw()) / 32766.0, LgrDate());
   }
}
