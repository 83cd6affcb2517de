#ifndef CORE_DATATYPES_H
#define CORE_DATATYPES_H

#include <cstdint>

namespace Qel
{
   // Codes of the value types that dataloggers store and exchange (the
   // numbers that server messages carry).
   enum DataTypeCode : std::uint32_t
   {
      QelUInt1 = 1,
      QelUInt2 = 2,
      QelUInt4 = 3,
      QelInt1 = 4,
      QelInt2 = 5,
      QelInt4 = 6,
      QelFs2 = 7,
      QelFp4 = 8,
      QelIeee4 = 9,
      QelBool = 10,
      QelAscii = 11,
      QelSec = 12,
      QelUSec = 13,
      QelNSec = 14,
      QelFs3 = 15,
      QelAsciiZ = 16,
      QelBool8 = 17,
      QelIeee8 = 18,
      QelInt2Lsf = 19,
      QelInt4Lsf = 20,
      QelUInt2Lsf = 21,
      QelUInt4Lsf = 22,
      QelNSecLsf = 23,
      QelIeee4Lsf = 24,
      QelIeee8Lsf = 25,
      QelFs4 = 26,
      QelFsf = 27,
      QelLgrDateLsf = 28,
      QelLgrDate = 29,
      QelBool2 = 30,
      QelBool4 = 31,
      QelInt8 = 32,
      QelInt8Lsf = 33
   };

   struct DataTypeRow
   {
      std::uint32_t code;
      std::uint32_t bytes;
      std::uint32_t bits;
      char const *name;
      char const *file_name; // null when the type has no data-file name
      char const *xsd_name;
      // The number in the second numbering, the one data-file type names
      // give; 0 when the type has none. Never mix the two numberings: 27 and
      // 28 mean different types in each.
      std::uint32_t alternate;
   };

   // Ends with a row whose code is 0 and whose name is empty.
   extern DataTypeRow const data_type_table[];

   bool is_valid_data_type(std::uint32_t code);
   std::uint32_t data_type_alternate_code(std::uint32_t code);
   std::uint32_t data_type_from_alternate(std::uint32_t alternate);
   std::uint32_t data_type_bytes(std::uint32_t code);
   std::uint32_t data_type_bits(std::uint32_t code);
   char const *data_type_name(std::uint32_t code);                      // "unknown" when none
   char const *data_type_name_from_alternate(std::uint32_t alternate);  // "unknown" when none
   char const *data_type_file_name(std::uint32_t code);                 // null when none
   char const *data_type_xsd_name(std::uint32_t code);                  // null when none

   // Reads a data-file type name such as "IEEE4" or "ASCII(20)" into its
   // alternate code and the parenthesised length (0 without one). Throws
   // std::invalid_argument for a name it does not know, after setting the
   // length and setting the code to 0.
   void parse_file_data_type(char const *text, std::uint32_t &code, std::uint32_t &length);
}

#endif
