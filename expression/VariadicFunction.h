#ifndef EXPRESSION_VARIADICFUNCTION_H
#define EXPRESSION_VARIADICFUNCTION_H

#include "expression/BuiltinOperator.h"
#include "expression/Function.h"

#include <cstdint>
#include <ostream>

namespace Qel::Expression
{
   // The frame of the functions that take as many arguments as the
   // expression gives them: the postfix conversion counts them (1 at the
   // opening parenthesis, one more for each comma directly inside), so every
   // occurrence is a clone of its own, which starts with the count 0. Self
   // provides name, script_name, category and minimum_count.
   template <class Self>
   class VariadicFunction: public Function
   {
   public:
      void format(std::ostream &out) const override
      { out << Self::name; }
      bool is_stateful() const override
      { return true; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Self); }
      StrAsc get_javascript_file() const override
      { return script_file_of(Self::script_name); }
      // "new Qel" name "(" count ")".
      void get_javascript_constructor(std::ostream &out) const override
      { out << "new Qel" << Self::script_name << '(' << argument_count << ')'; }
      void start_arguments() override
      { argument_count = 1; }
      void add_argument() override
      { ++argument_count; }
      int get_category() const override
      { return Self::category; }
      int get_argument_count() const override
      { return Self::minimum_count; }
      int get_max_argument_count() const override
      { return -1; }

      std::uint32_t get_counted_arguments() const
      { return argument_count; }

   protected:
      std::uint32_t argument_count = 0;
   };
}

#endif
