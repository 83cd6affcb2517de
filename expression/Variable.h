#ifndef EXPRESSION_VARIABLE_H
#define EXPRESSION_VARIABLE_H

#include "expression/Operand.h"

namespace Ivra::DataSources
{
   class Request;
}

namespace Qel::Expression
{
   // A name of an expression that stands for a value set from outside. One
   // object stands for every occurrence of its name in one expression.
   class Variable: public Operand
   {
   public:
      // name_ as written in the expression, UTF-8. Not set until a value is.
      explicit Variable(StrAsc const &name_);
      ~Variable() override;

      bool is_variable() const override
      { return true; }
      // Also makes the variable unset.
      void reset() override;
      // "(", the name, "=", the value, ")".
      void format(std::ostream &out) const override;
      // Both throw the set check's Qel::MsgExcept while the variable is unset.
      double get_val_double() const override;
      std::int64_t get_val_int8() const override;
      // The four setters mark the variable as set.
      void set_value(OperandValue const &value_, LgrDate const &stamp) override;
      void set_val_string(StrAsc const &value_, LgrDate const &stamp) override;
      void set_val_int8(std::int64_t value_, LgrDate const &stamp) override;
      // final, so that a caller holding a Variable sets it without a virtual call
      void set_val_double(double value_, LgrDate const &stamp) final
      {
         store_double(value_, stamp);
         set_flag = true;
      }
      StrAsc get_javascript_file() const override
      { return "QelVariable.js"; }
      // "variables[" index "]".
      void get_javascript_constructor(std::ostream &out) const override;

      StrAsc get_checked_string() const;
      std::int64_t get_checked_date() const;
      void set_val_lgrdate(LgrDate const &date, LgrDate const &stamp);

      // Throws Qel::MsgExcept
      // The variable "NAME" in expression has not been set.
      void check_set() const;
      bool is_set() const
      { return set_flag; }
      StrAsc const &get_name() const
      { return name; }

      int get_script_index() const
      { return script_index; }
      void set_script_index(int index)
      { script_index = index; }

      void set_request(SharedPtr<Ivra::DataSources::Request> const &request_);
      SharedPtr<Ivra::DataSources::Request> const &get_request() const
      { return request; }

   private:
      StrAsc name;
      bool set_flag = false;
      int script_index = 0;
      SharedPtr<Ivra::DataSources::Request> request;
   };
}

#endif
