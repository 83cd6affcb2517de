#ifndef EXPRESSION_LOGICALOPERATORS_H
#define EXPRESSION_LOGICALOPERATORS_H

#include "expression/BuiltinOperator.h"

namespace Qel::Expression
{
   // The bitwise complement of A XOR B, on 64-bit integers.
   class Equivalence: public BuiltinOperator<Equivalence>
   {
   public:
      static constexpr char const *text = "EQV";
      static constexpr char const *stack_message =
         "Unable to perform EQV, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform EQV";
      static constexpr std::uint16_t precedence = 2;
      static constexpr int category = 9;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // Bitwise AND of the 64-bit integers.
   class AndOperator: public BuiltinOperator<AndOperator>
   {
   public:
      static constexpr char const *text = "AND";
      static constexpr char const *stack_message =
         "Unable to perform AND, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform AND";
      static constexpr std::uint16_t precedence = 1;
      static constexpr int category = 9;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // The complement: of a finite double as a double, of anything else but
   // a non-finite double (which passes unchanged) as an integer.
   class NotOperator: public BuiltinOperator<NotOperator>
   {
   public:
      static constexpr char const *text = "NOT";
      static constexpr char const *stack_message =
         "Unable to perform NOT, stack size must be >= 1 to perform binary operations";
      static constexpr char const *operand_message = "";
      static constexpr std::uint16_t precedence = 1;
      static constexpr int category = 9;
      static constexpr std::uint32_t operand_count = 1;
      static constexpr bool cast_check = true;
      static constexpr bool constant_result = false;
      static void compute_value(Operand const &a, Operand &result);
   };

   // Bitwise OR of the 64-bit integers.
   class OrOperator: public BuiltinOperator<OrOperator>
   {
   public:
      static constexpr char const *text = "OR";
      static constexpr char const *stack_message =
         "Unable to perform OR, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform OR";
      static constexpr std::uint16_t precedence = 0;
      static constexpr int category = 9;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // Bitwise exclusive OR of the 64-bit integers; a text on either side
   // throws "Incompatible XOR operand types".
   class XOrOperator: public BuiltinOperator<XOrOperator>
   {
   public:
      static constexpr char const *text = "XOR";
      static constexpr char const *stack_message =
         "Unable to perform XOR, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "Expression syntax error - unable to perform XOR";
      static constexpr std::uint16_t precedence = 0;
      static constexpr int category = 9;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = false;
      static constexpr bool constant_result = true;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // (NOT A) OR B, bit by bit.
   class Implication: public BuiltinOperator<Implication>
   {
   public:
      static constexpr char const *text = "IMP";
      static constexpr char const *stack_message =
         "Unable to perform IMP, stack size must be >= 2 to perform binary operations";
      static constexpr char const *operand_message = "";
      static constexpr std::uint16_t precedence = 0;
      static constexpr int category = 9;
      static constexpr std::uint32_t operand_count = 2;
      static constexpr bool cast_check = true;
      static constexpr bool constant_result = false;
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };
}

#endif
