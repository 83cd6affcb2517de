#ifndef EXPRESSION_BUILTINOPERATOR_H
#define EXPRESSION_BUILTINOPERATOR_H

#include "expression/Constant.h"
#include "expression/Operand.h"
#include "expression/Token.h"

#include "core/MsgExcept.h"

#include <ostream>

namespace Qel::Expression
{
   // The frame shared by the operators: Self names its text, precedence,
   // category, operand count, messages and result class, and computes with
   // a static compute_value. Evaluating checks the stack and the operands,
   // then computes exactly as the handler's compiled program does.
   //
   // Self provides:
   //   static constexpr char const *text, *stack_message, *operand_message;
   //   static constexpr std::uint16_t precedence; static constexpr int category;
   //   static constexpr std::uint32_t operand_count;
   //   static constexpr bool cast_check;      // std::bad_cast instead of the operand message
   //   static constexpr bool constant_result; // pushes a Constant, else a plain Operand
   //   static void compute_value(Operand const &a[, Operand const &b], Operand &result);
   // and may provide static double kernel(double, double) for double_kernel.
   template <class Self>
   class BuiltinOperator: public Token, public DirectToken
   {
   public:
      void evaluate(Stack &stack, ExpressionHandler &) override
      {
         constexpr std::uint32_t count = Self::operand_count;
         if(stack.size() < count)
            throw MsgExcept(Self::stack_message);
         SharedPtr<Token> popped[count];
         for(std::uint32_t i = count; i-- > 0;)
            popped[i] = pop_token(stack);
         Operand const *args[count];
         for(std::uint32_t i = 0; i < count; ++i)
         {
            if(!Self::cast_check && !popped[i]->is_operand())
               throw MsgExcept(Self::operand_message);
            args[i] = &operand_cast(popped[i]);
         }
         SharedPtr<Operand> result(make_result_holder());
         compute(args, *result);
         stack.push_back(result);
      }

      std::uint16_t get_precedence() const override
      { return Self::precedence; }
      bool is_operator() const override
      { return true; }
      void format(std::ostream &out) const override
      { out << Self::text; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Self); }
      int get_category() const override
      { return Self::category; }

      std::type_info const &direct_type() const override
      { return typeid(Self); }
      std::uint32_t direct_operand_count() const override
      { return Self::operand_count; }
      SharedPtr<Operand> make_result_holder() const override
      {
         if constexpr(Self::constant_result)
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
         if constexpr(Self::operand_count == 1)
            Self::compute_value(*args[0], result);
         else
            Self::compute_value(*args[0], *args[1], result);
      }
   };
}

#endif
