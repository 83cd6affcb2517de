/*
 * Adds a set flag to Operand: the setters store through the base and then raise the flag, the
 * checked getters throw while it is down, and reset lowers it. The plain string and date getters
 * are not overridden, so a caller who needs the check uses get_checked_string or get_checked_date.
 */
#include "expression/Variable.h"

#include "expression/datasources/Request.h"

#include "core/MsgExcept.h"

#include <ostream>

namespace Qel::Expression
{
   Variable::Variable(StrAsc const &name_):
      name(name_)
   { }

   Variable::~Variable() = default;

   void Variable::reset()
   {
      Operand::reset();
      set_flag = false;
   }

   void Variable::format(std::ostream &out) const
   {
      out << '(' << name << '=';
      Operand::format(out);
      out << ')';
   }

   void Variable::check_set() const
   {
      if(!set_flag)
      {
         StrAsc message("The variable \"");
         message += name;
         message += "\" in expression has not been set.";
         throw MsgExcept(message);
      }
   }

   double Variable::get_val_double() const
   {
      check_set();
      return Operand::get_val_double();
   }

   std::int64_t Variable::get_val_int8() const
   {
      check_set();
      return Operand::get_val_int8();
   }

   StrAsc Variable::get_checked_string() const
   {
      check_set();
      return get_val_string();
   }

   std::int64_t Variable::get_checked_date() const
   {
      check_set();
      return get_val_date();
   }

   void Variable::set_value(OperandValue const &value_, LgrDate const &stamp)
   {
      Operand::set_value(value_, stamp);
      // Raised only once the base has stored the value, so a throw from there leaves the flag as
      // it was.
      set_flag = true;
   }

   void Variable::set_val_string(StrAsc const &value_, LgrDate const &stamp)
   {
      Operand::set_val_string(value_, stamp);
      set_flag = true;
   }

   void Variable::set_val_int8(std::int64_t value_, LgrDate const &stamp)
   {
      Operand::set_val_int8(value_, stamp);
      set_flag = true;
   }

   void Variable::set_val_double(double value_, LgrDate const &stamp)
   {
      Operand::set_val_double(value_, stamp);
      set_flag = true;
   }

   void Variable::set_val_lgrdate(LgrDate const &date, LgrDate const &stamp)
   {
      // Variable does not override set_val_date, so the flag has to be raised here.
      Operand::set_val_date(date.ns_since_1990(), stamp);
      set_flag = true;
   }

   void Variable::get_javascript_constructor(std::ostream &out) const
   {
      // An index of 3 writes variables[3]. The index starts at 0, so variables must be numbered
      // before the script is written, or they all refer to variables[0].
      out << "variables[" << script_index << "]";
   }

   void Variable::set_request(SharedPtr<Ivra::DataSources::Request> const &request_)
   {
      // The request is shared, not copied, and reset leaves it in place.
      request = request_;
   }
}
