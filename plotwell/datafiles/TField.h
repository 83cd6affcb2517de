#ifndef PLOTWELL_DATAFILES_TFIELD_H
#define PLOTWELL_DATAFILES_TFIELD_H

#include "plotwell/datafiles/TobFormat.h"
#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Plotwell
{
   // One field of a binary table file as the binary reader knows it: its
   // texts, its type, and where its bytes lie in a formatted record.
   class TField: public TObject
   {
   public:
      std::int32_t FFieldIndex = 0;
      std::string FFieldName, FProcessing, FUnit;
      bool FFrameField = false;
      // The field's record interval; a tagged value, at first the 64-bit integer 0.
      std::variant<std::int64_t, double, std::string> FInterval{std::int64_t(0)};
      TFieldDataType FDataType = dtIEEE4;
      std::uint32_t FFieldOffset = 0;
      // Bytes of the field ("ASCII(n)": n); 0 for a type name outside the table.
      std::uint32_t FFieldSize = 0;
   };
}

#endif
