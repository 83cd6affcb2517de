#ifndef PLOTWELL_RUNTIME_STRINGLOADERFILLABLE_H
#define PLOTWELL_RUNTIME_STRINGLOADERFILLABLE_H

#include "plotwell/runtime/IInterface.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // A component that takes its own texts from the string loader; form
   // translation hands it the context and the language's character set and
   // leaves everything else of it alone.
   class iStringLoaderFillable: public virtual IInterface
   {
   public:
      static constexpr char const *IID = "{AC3058A4-C70E-4C7F-97BC-ADE83D9AD7BE}";

      virtual void StringLoaderFill(std::string const &context, std::uint8_t charset) = 0;

   protected:
      ~iStringLoaderFillable() = default;
   };
}

#endif
