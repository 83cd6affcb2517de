#ifndef CORE_JSON_ARRAY_H
#define CORE_JSON_ARRAY_H

#include "core/NodePool.h"
#include "core/json/ValueBase.h"

#include <cstddef>
#include <deque>

namespace Qel
{
   namespace Json
   {
      // Elements in insertion order; an element may be a null pointer, which
      // is written as null but cannot be cloned.
      class Array: public ValueBase
      {
      public:
         // deque blocks come from NodePool: a document has one per array
         using values_type = std::deque<value_handle, NodeAllocator<value_handle>>;
         using iterator = values_type::iterator;
         using const_iterator = values_type::const_iterator;

         Array()
         { }
         ~Array() override;

         iterator begin()
         { return values.begin(); }
         iterator end()
         { return values.end(); }
         const_iterator begin() const
         { return values.begin(); }
         const_iterator end() const
         { return values.end(); }

         void push_back(value_handle const &value)
         { values.push_back(value); }
         std::size_t size() const
         { return values.size(); }
         bool empty() const
         { return values.empty(); }
         value_handle &operator[](std::size_t index)
         { return values[index]; }
         value_handle const &operator[](std::size_t index) const
         { return values[index]; }
         // Releases the elements from the last to the first.
         void clear();

         // Throws SharedPtrException<ValueBase> for a null element.
         ValueBase *clone() const override;
         value_type get_type() const override
         { return value_array; }
         void format(std::ostream &out, bool indent = false, int level = 0) const override;
         char parse(std::istream &in, char first, int *row, int *column) override;
         // The same within a document whose source is already open.
         char parse_from(ReadHelpers::Source &source, char first);

      private:
         values_type values;
      };
   }
}

#endif
