#ifndef EXPRESSION_OPERAND_H
#define EXPRESSION_OPERAND_H

#include "expression/Token.h"

#include "core/LgrDate.h"
#include "core/StrAsc.h"

#include <cmath>
#include <cstdint>

namespace Qel::Expression
{
   // A typed value: only the member its type selects is meaningful.
   struct OperandValue
   {
      enum value_type_code: std::uint32_t
      {
         value_double = 0,
         value_int8 = 1,
         value_string = 2,
         // nanoseconds since 1990-01-01 00:00:00 in int_value
         value_date = 3
      };

      std::uint32_t type = value_double;
      double double_value = -1.0;
      std::int64_t int_value = 0;
      StrAsc string_value;
   };

   // A value with the time it belongs to. A new operand holds the double -1.0
   // and a zero time stamp.
   class Operand: public Token
   {
   public:
      Operand() = default;
      Operand(double value, LgrDate const &stamp);

      void evaluate(Stack &, ExpressionHandler &) override
      { }
      std::uint16_t get_precedence() const override
      { return 65535; }
      bool is_operand() const override
      { return true; }
      void format(std::ostream &out) const override;
      // Back to the double -1.0 with a zero time stamp.
      void reset() override;
      // A plain operand with the same value and a zero time stamp.
      SharedPtr<Token> clone() const override;

      // Conversions: a text reads as a number under the classic locale ("" is
      // 0, no number NaN). Integers of doubles truncate; NaN and the
      // infinities give -1, other doubles outside the 64-bit range and texts
      // that read as NaN or an infinity give the smallest 64-bit integer.
      virtual double get_val_double() const;
      virtual std::int64_t get_val_int8() const;
      virtual void set_value(OperandValue const &value_, LgrDate const &stamp);
      virtual void set_val_string(StrAsc const &value_, LgrDate const &stamp);
      virtual void set_val_int8(std::int64_t value_, LgrDate const &stamp);
      virtual void set_val_double(double value_, LgrDate const &stamp)
      { store_double(value_, stamp); }
      virtual void set_val_date(std::int64_t nsec, LgrDate const &stamp);
      virtual bool is_constant() const
      { return false; }

      // Doubles as seven significant digits, dates as
      // "%Y-%m-%d %H:%M:%S%x"; not checked for a variable's set state.
      StrAsc get_val_string() const;
      // Texts parse as dates (Qel::MsgExcept "Unknown date format"); not
      // checked for a variable's set state.
      std::int64_t get_val_date() const;
      LgrDate get_time_stamp() const
      { return time_stamp; }
      LgrDate const &time_stamp_ref() const
      { return time_stamp; }
      std::uint32_t get_value_type() const
      { return value.type; }
      OperandValue const &get_value() const
      { return value; }
      void copy_value(OperandValue &dest) const
      { dest = value; }

      // What a compiled program reads and writes in its slots, without the
      // virtual conversions: only for operands whose class does not change
      // them (not for a variable that is unset).
      bool holds_double() const
      { return value.type == OperandValue::value_double; }
      double raw_double() const
      { return value.double_value; }
      double const *raw_double_address() const
      { return &value.double_value; }
      void store_double(double value_, LgrDate const &stamp)
      {
         value.type = OperandValue::value_double;
         value.double_value = value_;
         time_stamp = stamp;
      }

   protected:
      OperandValue value;
      LgrDate time_stamp;
   };

   // Truncates toward zero; a value outside the 64-bit range, NaN included,
   // gives the smallest 64-bit integer.
   inline std::int64_t double_to_int64(double x)
   {
      // -2^63 is exact as a double, 2^63 is the first value beyond the range
      if(x >= -9223372036854775808.0 && x < 9223372036854775808.0)
         return static_cast<std::int64_t>(x);
      return INT64_MIN;
   }

   // The integer of a double operand: truncated, -1 for NaN and the
   // infinities.
   inline std::int64_t double_as_int8(double x)
   { return std::isfinite(x) ? double_to_int64(x) : -1; }

   // The later of two time stamps (either one when they are equal).
   inline LgrDate const &later_stamp(LgrDate const &a, LgrDate const &b)
   { return b > a ? b : a; }
}

#endif
