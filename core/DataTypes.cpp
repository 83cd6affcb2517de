/*
 * Looks up the properties of datalogger value types and turns data-file type names into type
 * numbers. One constant table drives the lookups: a row is found by its code or by its alternate
 * number, and one of its columns is returned, or a fallback when no row matches. Parsing a file
 * type name searches a separate list and yields an alternate number, so the result must go through
 * data_type_from_alternate before it can serve as a code.
 */
#include "core/DataTypes.h"

#include "core/Ascii.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace Qel
{
   // Bits are stored, not derived from bytes: QelBool8 takes 1 byte but counts 1 bit. The non-zero
   // alternates are unique, and the closing row with code 0 ends both searches, so new rows go
   // before it.
   DataTypeRow const data_type_table[] = {
      { QelUInt1, 1, 8, "QelUInt1", "BYTE", "xsd:unsignedByte", 1 },
      { QelUInt2, 2, 16, "QelUInt2", "USHORT", "xsd:unsignedShort", 2 },
      { QelUInt4, 4, 32, "QelUInt4", "ULONG", "xsd:unsignedInt", 3 },
      { QelInt1, 1, 8, "QelInt1", "INT1", "xsd:byte", 4 },
      { QelInt2, 2, 16, "QelInt2", "SHORT", "xsd:short", 5 },
      { QelInt4, 4, 32, "QelInt4", "LONG", "xsd:int", 6 },
      { QelInt8, 8, 64, "QelInt8", "LONG", "xsd:long", 0 },
      { QelFs2, 2, 16, "QelFs2", "FP2", "xsd:float", 7 },
      { QelFs3, 3, 24, "QelFs3", "IEEE4", "xsd:float", 15 },
      { QelFs4, 4, 32, "QelFs4", "IEEE4", "xsd:float", 26 },
      { QelFsf, 4, 32, "QelFsf", "IEEE4", "xsd:float", 0 },
      { QelFp4, 4, 32, "QelFp4", "IEEE4", "xsd:float", 8 },
      { QelIeee4, 4, 32, "QelIeee4", "IEEE4", "xsd:float", 9 },
      { QelIeee8, 8, 64, "QelIeee8", "IEEE8", "xsd:double", 18 },
      { QelBool, 1, 8, "QelBool", "BOOL", "xsd:boolean", 10 },
      { QelBool2, 2, 16, "QelBool2", "BOOL", "xsd:boolean", 27 },
      { QelBool4, 4, 32, "QelBool4", "BOOL", "xsd:boolean", 28 },
      { QelBool8, 1, 1, "QelBool8", "BOOL8", "xsd:boolean", 17 },
      { QelSec, 4, 32, "QelSec", "SecNano", "xsd:dateTime", 12 },
      { QelUSec, 6, 48, "QelUSec", "SecNano", "xsd:dateTime", 13 },
      { QelNSec, 8, 64, "QelNSec", "SecNano", "xsd:dateTime", 14 },
      { QelAscii, 1, 8, "QelAscii", "ASCII", "xsd:string", 11 },
      { QelAsciiZ, 1, 8, "QelAsciiZ", nullptr, "xsd:string", 16 },
      { QelInt2Lsf, 2, 16, "QelInt2Lsf", "SHORT", "xsd:short", 19 },
      { QelInt4Lsf, 4, 32, "QelInt4Lsf", "LONG", "xsd:int", 20 },
      { QelUInt2Lsf, 2, 16, "QelUInt2Lsf", "USHORT", "xsd:unsignedShort", 21 },
      { QelUInt4Lsf, 4, 32, "QelUInt4Lsf", "ULONG", "xsd:unsignedInt", 22 },
      { QelNSecLsf, 8, 64, "QelNSecLsf", "SecNano", "xsd:dateTime", 23 },
      { QelIeee4Lsf, 4, 32, "QelIeee4Lsf", "IEEE4", "xsd:float", 24 },
      { QelIeee8Lsf, 8, 64, "QelIeee8Lsf", "IEEE8", "xsd:double", 25 },
      { QelInt8Lsf, 8, 64, "QelInt8Lsf", "LONG", "xsd:long", 0 },
      { QelLgrDate, 8, 64, "QelLgrDate", "SecNano", "xsd:dateTime", 0 },
      { QelLgrDateLsf, 8, 64, "QelLgrDateLsf", "SecNano", "xsd:dateTime", 0 },
      { 0, 0, 0, "", nullptr, nullptr, 0 }
   };

   namespace
   {
      // Linear search that stops before the closing row, so code 0 yields null.
      DataTypeRow const *find_code(std::uint32_t code)
      {
         for(DataTypeRow const *row = data_type_table; row->code != 0; ++row)
            if(row->code == code)
               return row;
         return nullptr;
      }

      // 27 finds QelBool2 here, whereas find_code(27) finds QelFsf.
      DataTypeRow const *find_alternate(std::uint32_t alternate)
      {
         for(DataTypeRow const *row = data_type_table; row->code != 0; ++row)
            if(row->alternate == alternate)
               return row;
         return nullptr;
      }

      struct FileTypeName
      {
         char const *name;
         // An alternate number: BOOL4's 28 stands for QelBool4, whose code is 31.
         std::uint32_t code;
      };

      // Searched in this order; the first match wins.
      FileTypeName const file_type_names[] = {
         { "IEEE4", 24 }, { "IEEE4L", 24 }, { "IEEE4B", 9 }, { "FP2", 7 },
         { "SHORT", 19 }, { "USHORT", 21 }, { "INT2", 5 }, { "UINT2", 2 },
         { "ULONG", 22 }, { "LONG", 20 }, { "UINT4", 3 }, { "INT4", 6 },
         { "SecNano", 23 }, { "NSec", 14 }, { "ASCII", 11 }, { "BOOL4", 28 },
         { "BOOL2", 27 }, { "BOOL", 10 }, { "BYTE", 1 }, { "INT1", 4 },
         { "BOOL8", 17 }, { "IEEE8", 25 }, { "IEEE8L", 18 }
      };

      bool same_name(std::string const &text, char const *name)
      { return Ascii::equal_no_case(text, name); }
   }

   namespace
   {
      // Turns a failed search into the caller's fallback. T is deduced from both member and none,
      // so callers passing nullptr must name T explicitly.
      template <class T>
      T field(DataTypeRow const *row, T DataTypeRow::*member, T none)
      { return row ? row->*member : none; }
   }

   bool is_valid_data_type(std::uint32_t code)
   { return find_code(code) != nullptr; }

   std::uint32_t data_type_alternate_code(std::uint32_t code)
   { return field(find_code(code), &DataTypeRow::alternate, 0u); }

   std::uint32_t data_type_from_alternate(std::uint32_t alternate)
   { return field(find_alternate(alternate), &DataTypeRow::code, 0u); }

   std::uint32_t data_type_bytes(std::uint32_t code)
   { return field(find_code(code), &DataTypeRow::bytes, 0u); }

   std::uint32_t data_type_bits(std::uint32_t code)
   { return field(find_code(code), &DataTypeRow::bits, 0u); }

   char const *data_type_name(std::uint32_t code)
   { return field(find_code(code), &DataTypeRow::name, "unknown"); }

   char const *data_type_name_from_alternate(std::uint32_t alternate)
   { return field(find_alternate(alternate), &DataTypeRow::name, "unknown"); }

   // Null has two causes: an unknown code, or a known type without a file name, such as QelAsciiZ.
   char const *data_type_file_name(std::uint32_t code)
   { return field<char const *>(find_code(code), &DataTypeRow::file_name, nullptr); }

   char const *data_type_xsd_name(std::uint32_t code)
   { return field<char const *>(find_code(code), &DataTypeRow::xsd_name, nullptr); }

   // For "ASCII (20)" the length becomes 20, the cut at the parenthesis leaves "ASCII ", the cut
   // at the space leaves "ASCII", and the code becomes 11. A null text is treated as empty, which
   // matches no entry and throws.
   void parse_file_data_type(char const *text, std::uint32_t &code, std::uint32_t &length)
   {
      length = 0;
      code = 0;
      std::string name(text ? text : "");
      std::size_t const paren = name.find('(');
      if(paren != std::string::npos)
      {
         // A length too big for 32 bits is held at the largest one rather
         // than wrapped to a small, plausible-looking value.
         std::uint64_t value = 0;
         // Stops at the first non-digit, so a closing parenthesis is not required, and "(" without
         // digits gives 0.
         for(std::size_t i = paren + 1; i < name.length() && Ascii::is_digit(name[i]); ++i)
         {
            // As value is held at 4294967295 after each digit, ten times it plus 9 still fits in
            // 64 bits.
            value = value * 10 + static_cast<unsigned>(name[i] - '0');
            if(value > std::numeric_limits<std::uint32_t>::max())
               value = std::numeric_limits<std::uint32_t>::max();
         }
         length = static_cast<std::uint32_t>(value);
         name.erase(paren);
      }
      std::size_t const space = name.find(' ');
      if(space != std::string::npos)
         name.erase(space);
      for(auto const &entry : file_type_names)
      {
         // The whole name must match, ignoring case, so "ieee4b" gives 9 and is not caught by the
         // earlier IEEE4.
         if(same_name(name, entry.name))
         {
            code = entry.code;
            return;
         }
      }
      throw std::invalid_argument("Unknown data type specified");
   }
}
