/*
 * A JSON null has no state, so a clone is simply another Null and reading changes nothing in the
 * object. parse starts from a stream, parse_from from a Source already in use.
 */
#ifndef CORE_JSON_NULL_H
#define CORE_JSON_NULL_H

#include "core/json/ValueBase.h"

namespace Qel
{
   namespace Json
   {
      class Null: public ValueBase
      {
      public:
         ValueBase *clone() const override
         { return new Null; }
         value_type get_type() const override
         { return value_null; }
         void format(std::ostream &out, bool indent = false, int level = 0) const override;
         char parse(std::istream &in, char first, int *row, int *column) override;
         // The same within a document whose source is already open.
         char parse_from(ReadHelpers::Source &source, char first);
      };
   }
}

#endif
