#ifndef CORE_JSON_NUMBER_H
#define CORE_JSON_NUMBER_H

#include "core/json/ValueBase.h"

namespace Qel
{
   namespace Json
   {
      class Number: public ValueBase
      {
      public:
         explicit Number(double value_ = 0):
            value(value_)
         { }

         double get_value() const
         { return value; }
         void set_value(double value_)
         { value = value_; }

         ValueBase *clone() const override
         { return new Number(value); }
         value_type get_type() const override
         { return value_number; }
         // Fifteen significant digits in the stream's general notation (the
         // stream keeps that precision); NaN and the infinities as the JSON
         // strings "NAN", "INF" and "-INF".
         void format(std::ostream &out, bool indent = false, int level = 0) const override;
         char parse(std::istream &in, char first, int *row, int *column) override;
         // The same within a document whose source is already open.
         char parse_from(ReadHelpers::Source &source, char first);

      private:
         double value;
      };
   }
}

#endif
