#ifndef EXPRESSION_LOGICALOPERATORS_H
#define EXPRESSION_LOGICALOPERATORS_H

#include "expression/BuiltinOperator.h"

namespace Qel::Expression
{
   // The bitwise complement of A XOR B, on 64-bit integers.
   class Equivalence: public BuiltinOperator<Equivalence>
   {
   public:
      static constexpr OperatorTraits traits{ "EQV", 2, 9, 2, false, true,
         "Unable to perform EQV, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform EQV" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // Bitwise AND of the 64-bit integers.
   class AndOperator: public BuiltinOperator<AndOperator>
   {
   public:
      static constexpr OperatorTraits traits{ "AND", 1, 9, 2, false, true,
         "Unable to perform AND, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform AND" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // The complement: of a finite double as a double, of anything else but
   // a non-finite double (which passes unchanged) as an integer.
   class NotOperator: public BuiltinOperator<NotOperator>
   {
   public:
      static constexpr OperatorTraits traits{ "NOT", 1, 9, 1, true, false,
         "Unable to perform NOT, stack size must be >= 1 to perform binary operations",
         nullptr };
      static void compute_value(Operand const &a, Operand &result);
   };

   // Bitwise OR of the 64-bit integers.
   class OrOperator: public BuiltinOperator<OrOperator>
   {
   public:
      static constexpr OperatorTraits traits{ "OR", 0, 9, 2, false, true,
         "Unable to perform OR, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform OR" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // Bitwise exclusive OR of the 64-bit integers; a text on either side
   // throws "Incompatible XOR operand types".
   class XOrOperator: public BuiltinOperator<XOrOperator>
   {
   public:
      static constexpr OperatorTraits traits{ "XOR", 0, 9, 2, false, true,
         "Unable to perform XOR, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform XOR" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // (NOT A) OR B, bit by bit.
   class Implication: public BuiltinOperator<Implication>
   {
   public:
      static constexpr OperatorTraits traits{ "IMP", 0, 9, 2, true, false,
         "Unable to perform IMP, stack size must be >= 2 to perform binary operations",
         nullptr };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };
}

#endif
