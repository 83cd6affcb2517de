#ifndef EXPRESSION_DATASOURCES_COLUMNNAME_H
#define EXPRESSION_DATASOURCES_COLUMNNAME_H

#include "core/StrUni.h"

#include <cstdint>
#include <vector>

namespace Ivra::DataSources
{
   // A column name as a request selects values by it: a name and, in
   // parentheses, its subscripts (Temp(2,3)).
   class ColumnName
   {
   public:
      ColumnName() = default;
      // Throws std::invalid_argument "invalid value name syntax" where a
      // subscript should start and "invalid column name syntax" after one.
      // A text that ends inside the subscripts keeps those already ended;
      // whatever follows ")" is ignored.
      explicit ColumnName(Qel::StrUni const &text);

      void parse(Qel::StrUni const &text);

      Qel::StrUni const &get_name() const
      { return name; }
      std::vector<std::uint32_t> const &get_subscripts() const
      { return subscripts; }

   private:
      Qel::StrUni name;
      std::vector<std::uint32_t> subscripts;
   };
}

#endif
