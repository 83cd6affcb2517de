#ifndef CORE_NUMBERFORMATS_H
#define CORE_NUMBERFORMATS_H

#include "core/StrAsc.h"

#include <cstdint>

// The compact number formats of the dataloggers: the two-byte float FP2, the
// four-byte float FP4, the three-byte final-storage value FS3 and the words
// of final-storage data (FSF). Every function reads or writes the bytes at
// the caller's pointer; the caller guarantees the byte count unless a count
// is passed.
namespace Qel
{
   // Kinds of a final-storage word, as fsf_word_kind and fsf_to_float give them.
   enum FsfWordKind : int
   {
      fsf_two_byte_value = 1,
      fsf_four_byte_value = 2,
      fsf_array_id = 3,
      fsf_not_first_7f = 4,   // written as empty text
      fsf_not_first_3c = 5,
      fsf_too_short = 6,      // fewer bytes than the value needs
      fsf_not_first_7d = 7
   };

   float fp2_to_float(void const *bytes);
   void float_to_fp2(double value, void *dest);
   char const *fp2_to_text(StrAsc &dest, void const *bytes);

   float fp4_to_float(void const *bytes);
   // Both throw std::out_of_range "conversion to QelFp4 invalid" for values
   // FP4 cannot hold (negative zero, infinities, NaN, out of range) and
   // write nothing then.
   void float_to_fp4(float value, void *dest);
   void double_to_fp4(double value, void *dest);
   char const *fp4_to_text(StrAsc &dest, void const *bytes);

   float fs3_to_float(void const *bytes);
   double fs3_to_double(void const *bytes);
   char const *fs3_to_text(StrAsc &dest, void const *bytes);

   int fsf_word_kind(void const *bytes);
   // Never throws: short input gives kind fsf_too_short and 0.
   float fsf_to_float(void const *bytes, std::uint32_t count, int &kind);
   // Both throw Qel::MsgExcept for short input or for a word that can only
   // be the second half of a value.
   double fsf_to_double(void const *bytes, std::uint32_t count, std::uint32_t &used);
   char const *fsf_to_text(StrAsc &dest, void const *bytes, std::uint32_t count, std::uint32_t &used);

   // Stored time stamps as nanoseconds since 1990-01-01 00:00:00, the count
   // a Qel::LgrDate holds: QelSec (unsigned seconds), QelUSec (six bytes of
   // 10-microsecond ticks), QelNSec and QelNSecLsf (signed seconds, then
   // unsigned nanoseconds).
   std::int64_t nsec_from_QelSec(void const *bytes);
   std::int64_t nsec_from_QelUSec(void const *bytes);
   std::int64_t nsec_from_QelNSec(void const *bytes);
   std::int64_t nsec_from_QelNSecLsf(void const *bytes);

   // Plain readers of stored values.
   std::uint8_t read_uint1(void const *bytes);
   bool read_bool1(void const *bytes);
   std::uint16_t read_uint2_msf(void const *bytes);
   std::uint16_t read_uint2_lsf(void const *bytes);
   std::uint32_t read_uint4_msf(void const *bytes);
   std::uint32_t read_uint4_lsf(void const *bytes);
   std::uint64_t read_uint8_msf(void const *bytes);
   std::uint64_t read_uint8_lsf(void const *bytes);
   std::int16_t read_int2_msf(void const *bytes);
   std::int16_t read_int2_lsf(void const *bytes);
   std::int32_t read_int4_msf(void const *bytes);
   std::int32_t read_int4_lsf(void const *bytes);
   std::int64_t read_int8_msf(void const *bytes);
   std::int64_t read_int8_lsf(void const *bytes);
   float read_ieee4_msf(void const *bytes);
   float read_ieee4_lsf(void const *bytes);
   double read_ieee8_msf(void const *bytes);
   double read_ieee8_lsf(void const *bytes);
}

#endif
