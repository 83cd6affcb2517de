#ifndef EXPRESSION_CONSTANT_H
#define EXPRESSION_CONSTANT_H

#include "expression/Operand.h"

#include "core/StrUni.h"

namespace Qel::Expression
{
   // A registered constant (with a name and a category), a literal of an
   // expression, or the result an operator or function pushes (no name).
   class Constant: public Operand
   {
   public:
      Constant(double value_, StrUni const &name_, int category_);
      Constant(std::int64_t value_, StrUni const &name_, int category_);
      // A literal: "&H…" and "&B…" integers (32 bits, held at 4294967295),
      // $"…" texts, else a number ("." reads 0, a dangling exponent is
      // ignored); a text that is none of these keeps the double -1.0.
      explicit Constant(StrUni const &literal);
      explicit Constant(StrAsc const &literal);

      int get_category() const override
      { return category; }
      void format(std::ostream &out) const override;
      bool is_constant() const override
      { return true; }
      StrAsc get_javascript_file() const override
      { return "QelConstant.js"; }

      StrUni const &get_name() const
      { return name; }

   private:
      void read_literal(StrAsc const &literal);

      StrUni name;
      int category = 0;
   };

   // The double a number word reads as: white space, a sign, digits with a
   // point, an exponent; whatever follows the number is ignored and a text
   // without digits reads 0. Locale-independent.
   double read_number_text(char const *text, std::uint32_t length);
}

#endif
