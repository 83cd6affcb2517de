/*
 * Matches the values of several variables by the second of their time stamps. Each token keeps a
 * history of its variable, and evaluate updates the histories of all such tokens in the postfix
 * before it looks up its own value at their common key. The last token in the postfix then clears
 * what has been used.
 */
#include "expression/SynchVariable.h"

#include "expression/ExcSynchValues.h"
#include "expression/ExpressionHandler.h"
#include "expression/Variable.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace Qel::Expression
{
   SynchVariable::SynchVariable(SharedPtr<Variable> const &variable_):
      variable(variable_)
   { }

   SynchVariable::~SynchVariable() = default;

   std::int64_t SynchVariable::store_current()
   {
      if(variable->is_set())
      {
         LgrDate const stamp = variable->get_time_stamp();
         // Taking off the nanosecond part leaves whole seconds, so a later value within the same
         // second replaces the earlier one.
         std::int64_t const key = stamp.ns_since_1990() - std::int64_t(stamp.nsec());
         variable->copy_value(values[key]);
         // The keys are ordered, so the oldest second goes first.
         while(values.size() > max_values)
            values.erase(values.begin());
      }
      return values.empty() ? 0 : values.rbegin()->first;
   }

   void SynchVariable::drop_through(std::int64_t key)
   {
      values.erase(values.begin(), values.upper_bound(key));
   }

   void SynchVariable::evaluate(Stack &stack, ExpressionHandler &handler)
   {
      std::int64_t common = std::numeric_limits<std::int64_t>::max();
      SynchVariable *last = nullptr;
      for(auto const &token: handler.get_postfix())
      {
         auto *synch = dynamic_cast<SynchVariable *>(token.get_rep());
         if(synch == nullptr)
            continue;
         std::int64_t const newest = synch->store_current();
         // The smallest of the newest keys is taken, since the variables ahead must wait for the
         // slowest: 12, 10 and 15 give 10. An empty history sets 0.
         common = synch->values.empty() ? 0 : std::min(common, newest);
         last = synch;
      }
      // Without the reset the next evaluation would store this value again, even after it has been
      // dropped.
      variable->reset();
      auto const found = values.find(common);
      bool const matched = found != values.end();
      if(matched)
      {
         SharedPtr<Operand> result(new Operand);
         result->set_value(found->second, LgrDate(found->first));
         stack.push_back(result);
      }
      // Only the last token drops entries, because the earlier ones still look up the common key
      // in the same pass.
      if(last == this)
      {
         for(auto const &token: handler.get_postfix())
         {
            if(auto *synch = dynamic_cast<SynchVariable *>(token.get_rep()))
               synch->drop_through(common);
         }
      }
      // Thrown last, so the reset and the dropping also take place without a match.
      if(!matched)
         throw ExcSynchValues();
   }

   void SynchVariable::format(std::ostream &out) const
   {
      out << "SynchVariable(" << variable->get_name() << ')';
   }

   void SynchVariable::reset()
   {
      values.clear();
   }

   SharedPtr<Token> SynchVariable::clone() const
   {
      throw std::invalid_argument("cloning of SynchVariable not allowed");
   }

   StrUni SynchVariable::get_argument_name(int) const
   {
      throw_invalid_argument_index();
   }
}
