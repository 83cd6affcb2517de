#ifndef EXPRESSION_TIMEFUNCTIONS_H
#define EXPRESSION_TIMEFUNCTIONS_H

#include "expression/BuiltinOperator.h"

namespace Qel::Expression
{
   // Timestamp(value): the value's time stamp as a date, stamped with itself.
   class Timestamp: public BuiltinFunction<Timestamp>
   {
   public:
      static constexpr OperatorTraits traits{ "Timestamp", 7, 12, 1, true, false,
         "Timestamp requires one parameter", nullptr, "Timestamp" };
      static constexpr wchar_t const *argument_names[] = { L"value" };
      static void compute_value(Operand const &value, Operand &result);
   };

   // SetTimestamp(value, value_timestamp): the value, of its own kind, with
   // the date of the second argument as its time stamp.
   class SetTimestamp: public BuiltinFunction<SetTimestamp>
   {
   public:
      static constexpr OperatorTraits traits{ "SetTimestamp", 7, 12, 2, true, false,
         "SetTimestamp(value, timestamp) requires two values", nullptr, "SetTimestamp", nullptr, true };
      static constexpr wchar_t const *argument_names[] = { L"value", L"value_timestamp" };
      static void compute_value(Operand const &value, Operand const &stamp, Operand &result);
   };

   // SystemTime(): the library's current time, as a date stamped with itself.
   class SystemTime: public BuiltinFunction<SystemTime>
   {
   public:
      static constexpr OperatorTraits traits{ "SystemTime", 7, 12, 0, true, false, nullptr, nullptr, "SystemTime" };
      static void compute_value(Operand &result);
   };

   // SystemTimeGmt(): the current UTC time, as a date stamped with itself.
   class SystemTimeGmt: public BuiltinFunction<SystemTimeGmt>
   {
   public:
      static constexpr OperatorTraits traits{ "SystemTimeGmt", 7, 12, 0, true, false, nullptr, nullptr,
         "SystemTimeGmt" };
      static void compute_value(Operand &result);
   };

   // FormatTime(time, format): the date formatted under the user's locale,
   // stamped with the time argument's own stamp.
   class FormatTime: public BuiltinFunction<FormatTime>
   {
   public:
      static constexpr OperatorTraits traits{ "FormatTime", 7, 12, 2, true, false,
         "FormatTime() requires two parameters", nullptr, "FormatTime", nullptr, true };
      static constexpr wchar_t const *argument_names[] = { L"time", L"format" };
      static void compute_value(Operand const &time, Operand const &format, Operand &result);
   };
}

#endif
