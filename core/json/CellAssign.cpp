/*
 * Converts a JSON value into a cell of a fixed type, choosing the conversion by the value's class.
 * The floating point cells go through cell_number, which takes a Number or the text of a String
 * and throws for the rest. The bool, bit and text cells look for one class and otherwise leave the
 * cell alone, except that a strict text cell throws.
 */
#include "core/json/CellAssign.h"

#include "core/json/Boolean.h"
#include "core/json/Number.h"
#include "core/json/String.h"

#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>

namespace Qel
{
   namespace Json
   {
      namespace
      {
         template <class Cell>
         void assign_bool(ValueBase const &value, Cell &cell)
         {
            // The complement of a narrow cell is computed as an int, so the cast brings it back to
            // the cell's width: true gives 0xFF, 0xFFFF or 0xFFFFFFFF.
            if(auto const *boolean = dynamic_cast<Boolean const *>(&value))
               cell = boolean->get_value() ? static_cast<Cell>(~Cell(0)) : Cell(0);
         }

         // Rounds to single precision as the hardware does, without the
         // undefined behaviour of narrowing a value beyond the float range.
         float to_single(double x)
         {
            double const largest = std::numeric_limits<float>::max();
            if(!is_finite(x) || std::fabs(x) <= largest)
               return static_cast<float>(x);
            // Half a unit in the last place above the largest float still
            // rounds down to it.
            double const limit = largest + std::ldexp(1.0, 103);
            // A value exactly at the limit lies halfway between the largest float and 2 to the
            // 128th, and the tie goes to the even one, which is infinity; hence the comparison is
            // < and not <=.
            float const magnitude =
               std::fabs(x) < limit ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
            return x < 0 ? -magnitude : magnitude;
         }
      }

      void assign_bool_cell(ValueBase const &value, std::uint8_t &cell)
      { assign_bool(value, cell); }

      void assign_bool_cell(ValueBase const &value, std::uint16_t &cell)
      { assign_bool(value, cell); }

      void assign_bool_cell(ValueBase const &value, std::uint32_t &cell)
      { assign_bool(value, cell); }

      double cell_number(ValueBase const &value)
      {
         if(auto const *number = dynamic_cast<Number const *>(&value))
            return number->get_value();
         if(auto const *string = dynamic_cast<String const *>(&value))
            return parse_double(string->get_value().c_str(), std::locale::classic(), false);
         throw std::invalid_argument("cannot convert json value to numeric");
      }

      void assign_ieee8_cell(ValueBase const &value, double &cell)
      { cell = cell_number(value); }

      void assign_ieee4_cell(ValueBase const &value, float &cell)
      { cell = to_single(cell_number(value)); }

      void assign_bits_cell(ValueBase const &value, std::uint8_t &cell)
      {
         auto const *string = dynamic_cast<String const *>(&value);
         if(string == nullptr)
            return;
         StrAsc const &text = string->get_value();
         std::uint8_t bits = 0;
         // Each character pushes the earlier ones up by one bit, so a short string fills the low
         // end: "1" gives 1, while "10000000" gives 128. An empty string clears the cell.
         for(std::uint32_t i = 0; i < text.length() && i < 8; ++i)
            bits = static_cast<std::uint8_t>((bits << 1) | (text.c_str()[i] == '1' ? 1 : 0));
         cell = bits;
      }

      void assign_text_cell(ValueBase const &value, StrAsc &cell, bool strict)
      {
         if(auto const *string = dynamic_cast<String const *>(&value))
            cell = string->get_value().c_str();
         else if(strict)
            throw std::invalid_argument("invalid value data type");
      }

      void assign_text_cell(ValueBase const &value, StrUni &cell, bool strict)
      {
         if(auto const *string = dynamic_cast<String const *>(&value))
            cell.set_utf8(string->get_value().c_str());
         else if(strict)
            throw std::invalid_argument("invalid value data type");
      }
   }
}
