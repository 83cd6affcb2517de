/*
 * Holds one bool as a JSON value behind the ValueBase interface. The two readers differ only in
 * their input: parse starts from a stream, parse_from from a Source that an enclosing reader is
 * already using, and both return the character that ended the word.
 */
#ifndef CORE_JSON_BOOLEAN_H
#define CORE_JSON_BOOLEAN_H

#include "core/json/ValueBase.h"

namespace Qel
{
   namespace Json
   {
      class Boolean: public ValueBase
      {
      public:
         explicit Boolean(bool value_ = false):
            value(value_)
         { }

         bool get_value() const
         { return value; }
         void set_value(bool value_)
         { value = value_; }

         ValueBase *clone() const override
         { return new Boolean(value); }
         value_type get_type() const override
         { return value_boolean; }
         void format(std::ostream &out, bool indent = false, int level = 0) const override;
         char parse(std::istream &in, char first, int *row, int *column) override;
         // The same within a document whose source is already open.
         char parse_from(ReadHelpers::Source &source, char first);

      private:
         bool value;
      };
   }
}

#endif
