#ifndef CORE_JSON_CELLASSIGN_H
#define CORE_JSON_CELLASSIGN_H

#include "core/NumberText.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/json/ValueBase.h"

#include <cstdint>
#include <type_traits>

// Assignment of JSON values into cells of the datalogger data types. Stored
// files and peers rely on the truncation rules, so they stay as they are.
// A cell keeps its old contents when an assignment throws.
namespace Qel
{
   namespace Json
   {
      // QelBool, QelBool2, QelBool4: a Boolean sets every bit for true and
      // clears them for false; any other value leaves the cell unchanged.
      void assign_bool_cell(ValueBase const &value, std::uint8_t &cell);
      void assign_bool_cell(ValueBase const &value, std::uint16_t &cell);
      void assign_bool_cell(ValueBase const &value, std::uint32_t &cell);

      // The number of a Number, or of a String read with parse_double (classic
      // locale, not strict); std::invalid_argument "cannot convert json value
      // to numeric" for any other value.
      double cell_number(ValueBase const &value);

      // QelInt1 to QelInt8 and the unsigned ones: the number truncated toward
      // zero to 64 bits, then kept in the cell's width (300 into one byte
      // gives 44, -1 sets every bit).
      template <class Int>
      void assign_integer_cell(ValueBase const &value, Int &cell)
      {
         static_assert(std::is_integral_v<Int> && sizeof(Int) <= 8);
         cell = static_cast<Int>(static_cast<std::uint64_t>(truncate_to_int64(cell_number(value))));
      }

      // QelIeee8 and QelIeee4 (the number rounded to single precision).
      void assign_ieee8_cell(ValueBase const &value, double &cell);
      void assign_ieee4_cell(ValueBase const &value, float &cell);

      // QelBool8: a String's first eight characters as bits, the first one
      // highest, "1" a set bit and anything else a clear one ("101" gives 5);
      // any other value leaves the cell unchanged.
      void assign_bits_cell(ValueBase const &value, std::uint8_t &cell);

      // Text cells: a String's characters (UTF-8, decoded for a wide cell).
      // Any other value leaves a lenient cell unchanged and makes a strict
      // one throw std::invalid_argument "invalid value data type".
      void assign_text_cell(ValueBase const &value, StrAsc &cell, bool strict);
      void assign_text_cell(ValueBase const &value, StrUni &cell, bool strict);
   }
}

#endif
