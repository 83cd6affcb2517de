#ifndef CORE_JSON_DATE_H
#define CORE_JSON_DATE_H

#include "core/LgrDate.h"
#include "core/json/ValueBase.h"

namespace Qel
{
   namespace Json
   {
      // A time stamp written as a JSON string, "1990-01-01T00:00:00.5" (the
      // fraction only when there is one). The document reader never makes
      // one: a quoted time stamp reads as a String.
      class Date: public ValueBase
      {
      public:
         explicit Date(LgrDate const &value_ = LgrDate()):
            value(value_)
         { }

         LgrDate const &get_value() const
         { return value; }
         void set_value(LgrDate const &value_)
         { value = value_; }

         ValueBase *clone() const override
         { return new Date(value); }
         value_type get_type() const override
         { return value_date; }
         void format(std::ostream &out, bool indent = false, int level = 0) const override;
         // Reads a string as the String reader does (with its rules and
         // messages) and takes the time stamp from its text; a text that is
         // no time stamp throws parse_exception "Unknown date format" and
         // leaves the value as it was.
         char parse(std::istream &in, char first, int *row, int *column) override;

      private:
         LgrDate value;
      };
   }
}

#endif
