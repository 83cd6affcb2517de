#ifndef EXPRESSION_ARITHMETICOPERATORS_H
#define EXPRESSION_ARITHMETICOPERATORS_H

#include "expression/BuiltinOperator.h"

#include "core/StrUni.h"

namespace Qel::Expression
{
   // A ^ B in doubles (pow), always a double.
   class Exponentiation: public BuiltinOperator<Exponentiation>
   {
   public:
      static constexpr char const *text = "^";
      static constexpr char const *stack_message =
         "Unable to perform Exponentiation, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "";
      static constexpr std::uint16_t precedence = 5;
      static constexpr int category = 1;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = true;
      static constexpr bool constant_result = false;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b);
   };

   // Arithmetic by the kind of A (of B when A is a text); two texts throw.
   class Multiplication: public BuiltinOperator<Multiplication>
   {
   public:
      static constexpr char const *text = "*";
      static constexpr char const *stack_message =
         "Unable to perform multiplication, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform multiplication";
      static constexpr std::uint16_t precedence = 4;
      static constexpr int category = 1;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b);
   };

   // Division by the kind of A (of B when A is a text); a zero divisor gives
   // +infinity, or NaN when the dividend is zero too.
   class Division: public BuiltinOperator<Division>
   {
   public:
      static constexpr char const *text = "/";
      static constexpr char const *stack_message =
         "Unable to perform division, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform division";
      static constexpr std::uint16_t precedence = 4;
      static constexpr int category = 1;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b);
   };

   // The remainder, with the sign of A: fmod unless both are integers (or
   // a date by an integer); a zero divisor gives NaN.
   class Modulo: public BuiltinOperator<Modulo>
   {
   public:
      static constexpr char const *text = "MOD";
      static constexpr char const *stack_message =
         "Unable to perform modulo, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform modulo";
      static constexpr std::uint16_t precedence = 4;
      static constexpr int category = 2;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = false;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);

      // "dividend" and "divisor".
      virtual int get_argument_count() const
      { return 2; }
      virtual StrUni get_argument_name(int index) const;
   };

   // A + B by the kind of A; a text on the left appends B as text.
   class Addition: public BuiltinOperator<Addition>
   {
   public:
      static constexpr char const *text = "+";
      static constexpr char const *stack_message =
         "Unable to perform addition, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform addition";
      static constexpr std::uint16_t precedence = 3;
      static constexpr int category = 1;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b);
   };

   // A - B by the kind of A (of B when A is a text); two texts throw.
   class Subtraction: public BuiltinOperator<Subtraction>
   {
   public:
      static constexpr char const *text = "-";
      static constexpr char const *stack_message =
         "Unable to perform subtraction, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform subtraction";
      static constexpr std::uint16_t precedence = 3;
      static constexpr int category = 1;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b);
   };
}

#endif
