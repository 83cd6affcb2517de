#ifndef EXPRESSION_BUILTINOPERATOR_H
#define EXPRESSION_BUILTINOPERATOR_H

#include "expression/Constant.h"
#include "expression/Function.h"
#include "expression/Operand.h"
#include "expression/Token.h"

#include "core/MsgExcept.h"

#include <ostream>
#include <stdexcept>

namespace Qel::Expression
{
   // What a built-in operator or function is, apart from its computation.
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
      // the script forms "Qel" name ".js" and "new Qel" name "()"; none
      // keeps the token's defaults
      char const *script_name = nullptr;
      // a script file other than the one script_name gives
      char const *script_file = nullptr;
      // the two messages are std::invalid_argument, else Qel::MsgExcept
      bool stack_invalid_argument = false;
      bool operand_invalid_argument = false;
   };

   // Throws the message as Qel::MsgExcept or as std::invalid_argument.
   [[noreturn]] void throw_builtin(char const *message, bool invalid_argument);

   // Pops count tokens (the last argument first) into held, held[0] the
   // first argument, and their operands into args. Throws stack_message (as
   // throw_builtin does) when the stack holds fewer, std::bad_cast "bad cast"
   // for a token that is no operand.
   void pop_operands(
      Stack &stack, std::uint32_t count, char const *stack_message, bool invalid_argument, SharedPtr<Token> *held,
      Operand const **args);

   // "Qel" name ".js".
   StrAsc script_file_of(char const *name);
   // "new Qel" name "()".
   void write_script_constructor(std::ostream &out, char const *name);

   // The script file of a script name: "Qel" name ".js".
   StrAsc builtin_script_file(OperatorTraits const &traits);
   // "new Qel" name "()", or the token's default throw without a name.
   void builtin_script_constructor(OperatorTraits const &traits, std::ostream &out);

   // The frame shared by the built-in stateless tokens: Self provides static
   // constexpr OperatorTraits traits and a static compute_value (its
   // operands, result), and may provide static double kernel (double,
   // double), or (double, double, double) for three operands, for the double
   // kernels. Evaluating checks the stack and the operands, then computes
   // exactly as the handler's compiled program does.
   template <class Self, class Base>
   class BuiltinToken: public Base, public DirectToken
   {
   public:
      static constexpr std::uint32_t count = Self::traits.operand_count;

      void evaluate(Stack &stack, ExpressionHandler &) override
      {
         if(stack.size() < count)
            throw_builtin(Self::traits.stack_message, Self::traits.stack_invalid_argument);
         SharedPtr<Token> popped[count > 0 ? count : 1];
         for(std::uint32_t i = count; i-- > 0;)
            popped[i] = pop_token(stack);
         Operand const *args[count > 0 ? count : 1];
         for(std::uint32_t i = 0; i < count; ++i)
         {
            if(!Self::traits.cast_check && !popped[i]->is_operand())
               throw_builtin(Self::traits.operand_message, Self::traits.operand_invalid_argument);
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
      StrAsc get_javascript_file() const override
      { return builtin_script_file(Self::traits); }
      void get_javascript_constructor(std::ostream &out) const override
      { builtin_script_constructor(Self::traits, out); }

      std::type_info const &direct_type() const override
      { return typeid(Self); }
      std::uint32_t direct_operand_count() const override
      { return count; }
      SharedPtr<Operand> make_result_holder() const override
      {
         if constexpr(Self::traits.constant_result)
            return SharedPtr<Operand>(new Constant(-1.0, StrUni(), 0));
         else
            return SharedPtr<Operand>(new Operand);
      }
      // A token whose result keeps one operand's stamp (Round keeps its
      // number's) offers no kernel: the shortcuts stamp with the latest.
      DoubleKernel double_kernel() const override
      {
         if constexpr(requires { Self::kernel(0.0, 0.0); } && !requires { Self::stamped_by_first; })
            return &Self::kernel;
         else
            return nullptr;
      }
      DoubleKernel3 double_kernel3() const override
      {
         if constexpr(requires { Self::kernel(0.0, 0.0, 0.0); })
            return &Self::kernel;
         else
            return nullptr;
      }
      void compute(Operand const *const *args, Operand &result) const override
      {
         if constexpr(count == 0)
            Self::compute_value(result);
         else if constexpr(count == 1)
            Self::compute_value(*args[0], result);
         else if constexpr(count == 2)
            Self::compute_value(*args[0], *args[1], result);
         else if constexpr(count == 3)
            Self::compute_value(*args[0], *args[1], *args[2], result);
         else
            Self::compute_value(args, result);
      }
   };

   template <class Self>
   using BuiltinOperator = BuiltinToken<Self, Token>;

   // A built-in stateless function: its argument count is the operand count
   // and Self::argument_names names them (an index outside throws
   // std::invalid_argument "invalid argument index").
   template <class Self>
   class BuiltinFunction: public BuiltinToken<Self, Function>
   {
   public:
      int get_argument_count() const override
      { return static_cast<int>(Self::traits.operand_count); }
      StrUni get_argument_name(int index) const override
      {
         if constexpr(Self::traits.operand_count > 0)
         {
            if(index >= 0 && index < get_argument_count())
               return StrUni(Self::argument_names[index]);
         }
         throw_invalid_argument_index();
      }
   };
}

#endif
