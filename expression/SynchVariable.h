#ifndef EXPRESSION_SYNCHVARIABLE_H
#define EXPRESSION_SYNCHVARIABLE_H

#include "expression/Function.h"
#include "expression/Operand.h"

#include <cstdint>
#include <map>

namespace Qel::Expression
{
   class Variable;

   // One occurrence of a name that ValueSynch bound: it stores its
   // variable's values by time stamp (whole seconds, at most max_values)
   // and pushes the value at the time all synchronised variables of the
   // expression share. Made only by ValueSynch, never registered.
   class SynchVariable: public Function
   {
   public:
      static constexpr std::size_t max_values = 100000;

      explicit SynchVariable(SharedPtr<Variable> const &variable_);
      ~SynchVariable() override;

      // Throws ExcSynchValues when nothing is stored at the common time.
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
      // "SynchVariable(" name ")".
      void format(std::ostream &out) const override;
      // Empties the stored values.
      void reset() override;
      // Throws std::invalid_argument "cloning of SynchVariable not allowed".
      SharedPtr<Token> clone() const override;
      int get_argument_count() const override
      { return 0; }
      StrUni get_argument_name(int index) const override;

      SharedPtr<Variable> const &get_variable() const
      { return variable; }
      std::size_t stored_count() const
      { return values.size(); }

   private:
      // Stores the variable's value when it is set; the newest key, or 0
      // when nothing is stored.
      std::int64_t store_current();
      void drop_through(std::int64_t key);

      SharedPtr<Variable> variable;
      std::map<std::int64_t, OperandValue> values;
   };
}

#endif
