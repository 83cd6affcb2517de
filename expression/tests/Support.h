/*
 * Shared helpers for the expression tests, which turn operands, results and parse errors into
 * short strings that can be compared in one line. Each helper that parses makes its own handler,
 * so nothing remembered by one call reaches the next.
 */
#ifndef EXPRESSION_TESTS_SUPPORT_H
#define EXPRESSION_TESTS_SUPPORT_H

#include "expression/ExcParseError.h"
#include "expression/ExpressionHandler.h"
#include "expression/Operand.h"
#include "expression/Variable.h"

#include "core/NumberText.h"
#include "core/OStrAscStream.h"
#include "core/StrUni.h"

#include <gtest/gtest.h>

#include <string>

namespace expression_tests
{
   using namespace Qel::Expression;
   using Qel::SharedPtr;

   inline Qel::StrUni wide(char const *text)
   { return Qel::StrUni(text); }

   // The operand's kind and value as text: "d:7", "i:3", "s:abc", "t:5".
   inline std::string describe(Operand const &operand)
   {
      Qel::OStrAscStream out;
      switch(operand.get_value_type())
      {
      case OperandValue::value_double:
         out << "d:";
         // Fifteen significant digits, so expected texts must be written to that length, as in
         // 1.63299316185545.
         Qel::format_float(out, operand.get_value().double_value, 15, false);
         break;
      case OperandValue::value_int8:
         out << "i:" << operand.get_value().int_value;
         break;
      case OperandValue::value_string:
         out << "s:" << operand.get_value().string_value;
         break;
      // Remaining kinds, dates among them, are printed from the integer member.
      default:
         out << "t:" << operand.get_value().int_value;
         break;
      }
      return out.str().c_str();
   }

   // Parses and evaluates once, on the compiled program or on the stack.
   inline std::string value_of(char const *text, bool program = true)
   {
      ExpressionHandler handler;
      // Chosen before the parse, so that it already applies to the text being parsed.
      handler.set_program_enabled(program);
      handler.parse(wide(text));
      return describe(*handler.evaluate());
   }

   // The parse error's position and message, or "none".
   inline std::string parse_error_of(char const *text)
   {
      ExpressionHandler handler;
      try
      {
         // Only a parse error becomes text; any other exception reaches the calling test.
         handler.parse(wide(text));
      }
      catch(ExcParseError const &e)
      {
         return std::to_string(e.get_position()) + " " + e.what();
      }
      return "none";
   }
}

#endif
