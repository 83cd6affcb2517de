/*
 * Reads and writes the raw bytes of a field as a time stamp or a number, going by the type code in
 * its description. The stamp and number methods first look up how many bytes the type needs and
 * give up if it has no such meaning or the storage is shorter, so the byte access after that check
 * stays inside the field. Giving up shows as a default stamp, an unchanged field or a false
 * result. Name formatting is passed on to the description.
 */
#include "messaging/broker/Value.h"

#include "core/DataTypes.h"
#include "core/NumberFormats.h"

namespace Ivra::Broker
{
   namespace
   {
      // Bytes the time-stamp types store; 0 for other types.
      std::uint32_t stamp_bytes(std::uint32_t type)
      {
         // The 8 bytes are either one 64-bit nanosecond count or 4 bytes of seconds and 4 of
         // nanoseconds; the 6 bytes count units of 10 microseconds.
         switch(type)
         {
         case Qel::QelLgrDate:
         case Qel::QelLgrDateLsf:
         case Qel::QelNSec:
         case Qel::QelNSecLsf:
            return 8;
         case Qel::QelSec:
            return 4;
         case Qel::QelUSec:
            return 6;
         default:
            return 0;
         }
      }

      void put_msf(std::uint8_t *dest, std::uint64_t value, int bytes)
      {
         // Fills from the last byte back, so the most significant comes first: 0x0102 in 4 bytes
         // gives 00 00 01 02, where put_lsf gives 02 01 00 00. Bits above the given width are
         // dropped.
         for(int i = bytes - 1; i >= 0; --i)
         {
            dest[i] = static_cast<std::uint8_t>(value & 0xff);
            value >>= 8;
         }
      }

      void put_lsf(std::uint8_t *dest, std::uint64_t value, int bytes)
      {
         for(int i = 0; i < bytes; ++i)
         {
            dest[i] = static_cast<std::uint8_t>(value & 0xff);
            value >>= 8;
         }
      }

      // True is -1 and not 1, so callers should compare with zero.
      double truth(bool value)
      { return value ? -1.0 : 0.0; }
   }

   Value::Value(Qel::SharedPtr<ValueDesc> const &description_, void const *bytes, std::uint32_t size):
      description(description_)
   {
      // With no source bytes the storage is still filled to size, which leaves room for
      // set_lgrdate to write a stamp later.
      if(bytes != nullptr)
         storage.append(static_cast<std::uint8_t const *>(bytes), size);
      else
         storage.fill(0, size);
   }

   Qel::LgrDate Value::to_lgrdate() const
   {
      std::uint32_t const type = get_type();
      std::uint32_t const needed = stamp_bytes(type);
      if(needed == 0 || get_size() < needed)
         return Qel::LgrDate();
      std::uint8_t const *bytes = get_storage();
      switch(type)
      {
      case Qel::QelLgrDate:
         return Qel::LgrDate(Qel::read_int8_msf(bytes));
      case Qel::QelLgrDateLsf:
         return Qel::LgrDate(Qel::read_int8_lsf(bytes));
      case Qel::QelNSec:
         return Qel::LgrDate_from_QelNSec(bytes);
      case Qel::QelNSecLsf:
         return Qel::LgrDate_from_QelNSecLsf(bytes);
      case Qel::QelSec:
         return Qel::LgrDate_from_QelSec(bytes);
      // Only QelUSec gets here, since stamp_bytes gave 0 for types outside the list.
      default:
         return Qel::LgrDate_from_QelUSec(bytes);
      }
   }

   void Value::set_lgrdate(Qel::LgrDate const &stamp)
   {
      std::uint32_t const type = get_type();
      std::uint32_t const needed = stamp_bytes(type);
      if(needed == 0 || get_size() < needed)
         return;
      std::uint8_t *bytes = get_storage();
      // The unsigned copy keeps the bit pattern of a negative count, so a stamp before 1990 keeps
      // its sign in the 8-byte forms.
      std::uint64_t const count = static_cast<std::uint64_t>(stamp.ns_since_1990());
      // Whole seconds cut to the 32 bits the field holds. At 1.5 seconds after the start of 1990
      // this is 1, and QelSec stores 00 00 00 01, losing the fraction.
      std::uint64_t const seconds =
         static_cast<std::uint64_t>(stamp.ns_since_1990() / Qel::LgrDate::nsec_per_sec) & 0xffffffffu;
      switch(type)
      {
      case Qel::QelLgrDate:
         put_msf(bytes, count, 8);
         break;
      case Qel::QelLgrDateLsf:
         put_lsf(bytes, count, 8);
         break;
      case Qel::QelNSec:
         put_msf(bytes, seconds, 4);
         put_msf(bytes + 4, stamp.nsec(), 4);
         break;
      case Qel::QelNSecLsf:
         put_lsf(bytes, seconds, 4);
         put_lsf(bytes + 4, stamp.nsec(), 4);
         break;
      case Qel::QelSec:
         put_msf(bytes, seconds, 4);
         break;
      default:
         // Dividing nanoseconds by 10000 gives units of 10 microseconds and drops what is finer:
         // 1.5 seconds become 150000, stored as 00 00 00 02 49 F0.
         put_msf(bytes, static_cast<std::uint64_t>(stamp.ns_since_1990() / 10000), 6);
         break;
      }
   }

   void Value::clear_stamp()
   {
      std::uint32_t const needed = stamp_bytes(get_type());
      if(needed == 0 || get_size() < needed)
         return;
      // Clears just the bytes of the stamp; storage beyond them keeps its content.
      for(std::uint32_t i = 0; i < needed; ++i)
         get_storage()[i] = 0;
   }

   // Writes dest only on success, so a caller's default survives a false result.
   bool Value::to_double(double &dest) const
   {
      std::uint32_t const type = get_type();
      std::uint32_t const needed = Qel::data_type_bytes(type);
      if(needed == 0 || get_size() < needed)
         return false;
      std::uint8_t const *b = get_storage();
      double value;
      switch(type)
      {
      case Qel::QelUInt1: value = Qel::read_uint1(b); break;
      case Qel::QelUInt2: value = Qel::read_uint2_msf(b); break;
      case Qel::QelUInt4: value = Qel::read_uint4_msf(b); break;
      case Qel::QelUInt2Lsf: value = Qel::read_uint2_lsf(b); break;
      case Qel::QelUInt4Lsf: value = Qel::read_uint4_lsf(b); break;
      // The cast brings in the sign: 0xFF is -1 here and 255 as QelUInt1.
      case Qel::QelInt1: value = static_cast<std::int8_t>(b[0]); break;
      case Qel::QelInt2: value = Qel::read_int2_msf(b); break;
      case Qel::QelInt4: value = Qel::read_int4_msf(b); break;
      // A double holds integers exactly up to 2^53; larger 64-bit values are rounded.
      case Qel::QelInt8: value = static_cast<double>(Qel::read_int8_msf(b)); break;
      case Qel::QelInt2Lsf: value = Qel::read_int2_lsf(b); break;
      case Qel::QelInt4Lsf: value = Qel::read_int4_lsf(b); break;
      case Qel::QelInt8Lsf: value = static_cast<double>(Qel::read_int8_lsf(b)); break;
      case Qel::QelFs2: value = Qel::fp2_to_float(b); break;
      case Qel::QelFs3: value = Qel::fs3_to_double(b); break;
      case Qel::QelFp4: value = Qel::fp4_to_float(b); break;
      case Qel::QelIeee4: value = Qel::read_ieee4_msf(b); break;
      case Qel::QelIeee8: value = Qel::read_ieee8_msf(b); break;
      case Qel::QelIeee4Lsf: value = Qel::read_ieee4_lsf(b); break;
      case Qel::QelIeee8Lsf: value = Qel::read_ieee8_lsf(b); break;
      case Qel::QelBool: value = truth(b[0] != 0); break;
      case Qel::QelBool2: value = truth(Qel::read_uint2_msf(b) != 0); break;
      case Qel::QelBool4: value = truth(Qel::read_uint4_msf(b) != 0); break;
      // Unlike the other boolean types this yields the byte itself, 0 to 255, and not -1 for true.
      case Qel::QelBool8: value = b[0]; break;
      case Qel::QelFsf:
      {
         int kind = 0;
         // This type's length depends on its content, so the decoder gets the size and reports the
         // kind it found; only two-byte and four-byte values count as numbers.
         value = Qel::fsf_to_float(b, get_size(), kind);
         if(kind != Qel::fsf_two_byte_value && kind != Qel::fsf_four_byte_value)
            return false;
         break;
      }
      // Types that have a size but no numeric reading end here.
      default:
         return false;
      }
      dest = value;
      return true;
   }

   void Value::format_name(
      std::ostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
      Qel::StrAsc const &separator_a, Qel::StrAsc const &close) const
   {
      // The flag is negated because the value records whether to drop the last subscript, while
      // the description's argument has the opposite sense.
      description->format_name(out, with_subscripts, open, separator_b, separator_a, close, !drop_last_subscript);
   }

   void Value::format_name_w(
      std::wostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
      Qel::StrAsc const &separator_a, Qel::StrAsc const &close) const
   {
      description->format_name_w(out, with_subscripts, open, separator_b, separator_a, close, !drop_last_subscript);
   }
}
