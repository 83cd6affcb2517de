#ifndef EXPRESSION_FUNCTION_H
#define EXPRESSION_FUNCTION_H

#include "expression/Token.h"

#include "core/StrUni.h"

namespace Qel::Expression
{
   // Base of every function token.
   class Function: public Token
   {
   public:
      std::uint16_t get_precedence() const override
      { return 7; }
      bool is_operator() const override
      { return true; }
      bool is_function() const override
      { return true; }

      // The minimum where the maximum differs.
      virtual int get_argument_count() const = 0;
      // -1 means no upper limit.
      virtual int get_max_argument_count() const
      { return get_argument_count(); }
      virtual StrUni get_argument_name(int index) const = 0;
      virtual int get_argument_kind(int) const
      { return 0; }
      virtual bool is_start_option() const
      { return false; }
      virtual bool is_alias() const
      { return false; }
      virtual bool is_value_synch() const
      { return false; }
   };

   // Throws std::invalid_argument "invalid argument index".
   [[noreturn]] void throw_invalid_argument_index();
}

#endif
