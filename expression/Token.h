#ifndef EXPRESSION_TOKEN_H
#define EXPRESSION_TOKEN_H

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <typeinfo>
#include <vector>

namespace Qel::Expression
{
   class ExpressionHandler;
   class Operand;
   class Token;

   // The evaluation stack: its back is the top.
   using Stack = std::vector<SharedPtr<Token>>;

   // Every element of an expression: operands, operators, functions and the
   // structural tokens. Registered tokens without state are shared by every
   // expression of one factory, so evaluate must keep no state unless the
   // token says is_stateful (then each use gets its own clone).
   class Token
   {
   public:
      virtual ~Token() = default;

      // Pops the token's arguments off the back of the stack (the last
      // argument first) and pushes its result.
      virtual void evaluate(Stack &stack, ExpressionHandler &handler) = 0;
      virtual std::uint16_t get_precedence() const = 0;
      virtual bool is_left_paren() const
      { return false; }
      virtual bool is_right_paren() const
      { return false; }
      virtual bool is_operator() const
      { return false; }
      virtual bool is_variable() const
      { return false; }
      virtual bool is_operand() const
      { return false; }
      virtual bool is_comma() const
      { return false; }
      virtual bool is_function() const
      { return false; }
      virtual bool is_semicolon() const
      { return false; }
      virtual void format(std::ostream &out) const = 0;
      virtual bool is_stateful() const
      { return false; }
      virtual void reset()
      { }
      virtual SharedPtr<Token> clone() const = 0;
      virtual bool is_option() const
      { return false; }
      virtual StrAsc get_javascript_file() const
      { return StrAsc(); }
      // Throws std::invalid_argument "Unsupported javascript generation".
      virtual void get_javascript_constructor(std::ostream &out) const;
      // Called while converting to postfix order, so that functions with a
      // variable number of arguments can count them.
      virtual void start_arguments()
      { }
      virtual void add_argument()
      { }
      virtual int get_category() const
      { return 0; }
   };

   // A built-in token whose result depends on its operands alone. The
   // handler's compiled program calls compute with operands it holds itself
   // instead of going through the stack; evaluate must give exactly what
   // compute gives. A class derived from such a token runs direct only when
   // it is the very class that direct_type names, so an override of evaluate
   // in a derived class is never skipped.
   class DirectToken
   {
   public:
      virtual ~DirectToken() = default;

      virtual std::type_info const &direct_type() const = 0;
      virtual std::uint32_t direct_operand_count() const = 0;
      // A new holder of the class the token pushes.
      virtual SharedPtr<Operand> make_result_holder() const = 0;
      // args[0] is the first (deepest) operand. Sets every part of result
      // that the token's result holder would carry.
      virtual void compute(Operand const *const *args, Operand &result) const = 0;

      // What compute gives when every operand is a double (a set one, for a
      // variable): the double result of the operands (the second is 0 for a
      // one-operand token), stamped with their later time stamp. Null when
      // the token has no such shortcut.
      using DoubleKernel = double (*)(double, double);
      virtual DoubleKernel double_kernel() const
      { return nullptr; }
   };

   // The token popped off the top; the caller has checked that there is one.
   SharedPtr<Token> pop_token(Stack &stack);

   // The token's operand, or std::bad_cast "bad cast" when it is none.
   Operand &operand_cast(SharedPtr<Token> const &token);
}

#endif
