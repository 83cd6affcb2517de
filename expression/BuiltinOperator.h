#ifndef EXPRESSION_BUILTINOPERATOR_H
#define EXPRESSION_BUILTINOPERATOR_H

#include "expression/Constant.h"
#include "expression/Operand.h"
#include "expression/Token.h"

#include "core/MsgExcept.h"

#include <ostream>

namespace Qel::Expression
{
   // What an operator is, apart from its computation.
   struct OperatorTraits
   {
      char const *text;
      std::uint16_t precedence;
      int category;
      std::uint32_t operand_count;
      // a popped token that is no operand throws std::bad_cast, not operand_message
      bool cast_check;
      // pushes a Constant, else a plain Operand
      bool constant_result;
      char const *stack_message;
      char const *operand_message;
   };

   // The frame shared by the operators: Self provides static constexpr
   // OperatorTraits traits and a static compute_value (a[, b], result), and
   // may provide static double kernel (double, double) for double_kernel.
   // Evaluating checks the stack and the operands, then computes exactly as
   // the handler's compiled program does.
   template <class Self>
   class BuiltinOperator: public Token, public DirectToken
   {
   public:
      void evaluate(Stack &stack, ExpressionHandler &) override
      {
         constexpr std::uint32_t count = Self::traits.operand_count;
         if(stack.size() < count)
            throw MsgExcept(Self::traits.stack_message);
         SharedPtr<Token> popped[count];
         for(std::uint32_t i = count; i-- > 0;)
            popped[i] = pop_token(stack);
         Operand const *args[count];
         for(std::uint32_t i = 0; i < count; ++i)
         {
            if(!Self::traits.cast_check && !popped[i]->is_operand())
               throw MsgExcept(Self::traits.operand_message);
            args[i] = &operand_cast(popped[i]);
         }
         SharedPtr<Operand> result(make_result_holder());
         compute(args, *result);
         stack.push_back(result);
      }

      std::uint16_t get_precedence() const override
      { return Self::traits.precedence; }
      bool is_operator() const override
      { return true; }
      void format(std::ostream &out) const override
      { out << Self::traits.text; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Self); }
      int get_category() const override
      { return Self::traits.category; }

      std::type_info const &direct_type() const override
      { return typeid(Self); }
      std::uint32_t direct_operand_count() const override
      { return Self::traits.operand_count; }
      SharedPtr<Operand> make_result_holder() const override
      {
         if constexpr(Self::traits.constant_result)
            return SharedPtr<Operand>(new Constant(-1.0, StrUni(), 0));
         else
            return SharedPtr<Operand>(new Operand);
      }
      DoubleKernel double_kernel() const override
      {
         if constexpr(requires { Self::kernel(0.0, 0.0); })
            return &Self::kernel;
         else
            return nullptr;
      }
      void compute(Operand const *const *args, Operand &result) const override
      {
         if constexpr(Self::traits.operand_count == 1)
            Self::compute_value(*args[0], result);
         else
            Self::compute_value(*args[0], *args[1], result);
      }
   };
}

#endif
