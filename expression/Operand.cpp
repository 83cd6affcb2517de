/*
 * Holds one value with a type tag and a time stamp. The tag decides which field counts:
 * double_value, string_value, or int_value, which integers and dates share. The setters write tag,
 * field and stamp together, and the getters convert from the tagged field to the type asked for,
 * so a read never changes the operand.
 */
#include "expression/Operand.h"

#include "core/NumberText.h"
#include "core/OStrAscStream.h"

#include <cinttypes>
#include <cstdio>
#include <ostream>

namespace Qel::Expression
{
   namespace
   {
      char const date_format[] = "%Y-%m-%d %H:%M:%S%x";
      char const quoted_date_format[] = "\"%Y-%m-%d %H:%M:%S%x\"";
   }

   // Truncates toward zero, so -2.9 gives -2. The range is tested first because casting a double
   // outside it is undefined; NaN fails both comparisons and so gets INT64_MIN as well.
   std::int64_t double_to_int64(double x)
   {
      // -2^63 is exact as a double, 2^63 is the first value beyond the range
      if(x >= -9223372036854775808.0 && x < 9223372036854775808.0)
         return static_cast<std::int64_t>(x);
      return INT64_MIN;
   }

   Operand::Operand(double value_, LgrDate const &stamp):
      time_stamp(stamp)
   {
      value.double_value = value_;
   }

   // Puts texts and dates in quotes, while get_val_string returns them bare.
   void Operand::format(std::ostream &out) const
   {
      switch(value.type)
      {
      case OperandValue::value_double:
         format_float(out, value.double_value, 7, false);
         break;
      case OperandValue::value_int8:
         out << value.int_value;
         break;
      case OperandValue::value_string:
         out << '"' << value.string_value << '"';
         break;
      case OperandValue::value_date:
         LgrDate(value.int_value).format(out, quoted_date_format);
         break;
      default:
         break;
      }
   }

   // Leaves an earlier text in string_value, where the double tag keeps it from being read.
   void Operand::reset()
   {
      value.type = OperandValue::value_double;
      value.double_value = -1.0;
      time_stamp = LgrDate();
   }

   SharedPtr<Token> Operand::clone() const
   {
      auto *rtn = new Operand;
      // Takes ownership before the value is copied, so the new operand is freed if copying its
      // text throws.
      SharedPtr<Token> holder(rtn);
      // Just the value is copied; the clone keeps the stamp of a default-made operand.
      rtn->value = value;
      return holder;
   }

   double Operand::get_val_double() const
   {
      switch(value.type)
      {
      case OperandValue::value_double:
         return value.double_value;
      case OperandValue::value_int8:
      case OperandValue::value_date:
         // Integers beyond 2^53 in magnitude may be rounded here, so exact work should use
         // get_val_int8 or get_val_date.
         return static_cast<double>(value.int_value);
      case OperandValue::value_string:
         // The classic locale keeps the decimal separator a point, whatever the user's settings.
         return parse_double(value.string_value.c_str(), std::locale::classic(), false);
      default:
         return 0.0;
      }
   }

   std::int64_t Operand::get_val_int8() const
   {
      switch(value.type)
      {
      case OperandValue::value_double:
         // NaN and the infinities give -1, but a finite value out of range, such as 1e30, gives
         // INT64_MIN.
         return is_finite(value.double_value) ? double_to_int64(value.double_value) : -1;
      case OperandValue::value_int8:
      case OperandValue::value_date:
         return value.int_value;
      case OperandValue::value_string:
         // The qualified name calls this class's own conversion even if a derived class overrides
         // it. A text skips the finite test above, so a non-finite number would give INT64_MIN,
         // not -1.
         return double_to_int64(Operand::get_val_double());
      default:
         return -1;
      }
   }

   std::int64_t Operand::get_val_date() const
   {
      switch(value.type)
      {
      case OperandValue::value_double:
         // There is no finite test, so NaN gives INT64_MIN here, where get_val_int8 gives -1.
         return double_to_int64(value.double_value);
      case OperandValue::value_int8:
      case OperandValue::value_date:
         return value.int_value;
      case OperandValue::value_string:
         // A text is parsed as a date, not as a number, and becomes nanoseconds since 1990.
         return LgrDate::from_str(value.string_value.c_str()).ns_since_1990();
      default:
         return 0;
      }
   }

   StrAsc Operand::get_val_string() const
   {
      StrAsc rtn;
      switch(value.type)
      {
      case OperandValue::value_double:
         format_float(rtn, value.double_value, 7, false);
         break;
      case OperandValue::value_int8:
      {
         // The longest value, -9223372036854775808, takes 20 characters and the terminator.
         char buffer[24];
         std::snprintf(buffer, sizeof(buffer), "%" PRId64, value.int_value);
         rtn = buffer;
         break;
      }
      case OperandValue::value_string:
         rtn = value.string_value;
         break;
      case OperandValue::value_date:
         LgrDate(value.int_value).format(rtn, date_format);
         break;
      default:
         break;
      }
      return rtn;
   }

   // Takes over the type along with the value, unlike the setters below, which each fix the type.
   void Operand::set_value(OperandValue const &value_, LgrDate const &stamp)
   {
      value = value_;
      time_stamp = stamp;
   }

   void Operand::set_val_string(StrAsc const &value_, LgrDate const &stamp)
   {
      value.type = OperandValue::value_string;
      value.string_value = value_;
      time_stamp = stamp;
   }

   void Operand::set_val_int8(std::int64_t value_, LgrDate const &stamp)
   {
      value.type = OperandValue::value_int8;
      value.int_value = value_;
      time_stamp = stamp;
   }

   void Operand::set_val_double(double value_, LgrDate const &stamp)
   {
      value.type = OperandValue::value_double;
      value.double_value = value_;
      time_stamp = stamp;
   }

   void Operand::set_val_date(std::int64_t nsec, LgrDate const &stamp)
   {
      // The tag alone tells a date from an integer, since both are kept in int_value.
      value.type = OperandValue::value_date;
      value.int_value = nsec;
      time_stamp = stamp;
   }
}
