#ifndef EXPRESSION_PROGRAM_H
#define EXPRESSION_PROGRAM_H

#include "expression/Operand.h"
#include "expression/Token.h"

#include <cstdint>
#include <vector>

namespace Qel::Expression
{
   // A postfix list of built-in stateless tokens compiled to a flat run of
   // steps over operand slots it keeps between evaluations: no stack, no
   // heap and no shared-pointer work per step. It gives exactly what
   // evaluating the list on the stack gives, since every step calls the
   // token's own compute.
   class Program
   {
   public:
      // False, leaving the program empty, when a token cannot run direct or
      // the list does not leave exactly one operand.
      bool compile(std::vector<SharedPtr<Token>> const &postfix);
      void clear();
      bool is_ready() const
      { return ready; }

      // The result: the final slot, renewed first when a caller still holds
      // it from an earlier run, or the list's operand itself when the list
      // is nothing else.
      SharedPtr<Operand> run();

   private:
      struct Step
      {
         DirectToken const *token;
         std::uint32_t first_argument;
         Operand *result;
      };

      std::vector<Step> steps;
      std::vector<Operand const *> arguments;
      std::vector<SharedPtr<Operand>> slots;
      SharedPtr<Operand> result;
      bool ready = false;
   };
}

#endif
