/*
 * Converts serial numbers between their 32-bit value and the prefixed display form. Plain text is
 * passed to CompScalar unchanged, as is display input that begins with a digit. Prefixed input is
 * packed into one number and stored through set_uint4, so range test and changed mark work as for
 * other numbers.
 */
#include "settings/components/settingcomp/CompSerialNo.h"

#include "core/Ascii.h"

#include <istream>
#include <ostream>
#include <stdexcept>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      std::uint32_t const number_mask = 0x00FFFFFF;

      template <class Out, class Char>
      void write_serial(Out &out, std::uint32_t value)
      {
         std::uint32_t const prefix = value >> 24;
         if(prefix != 0)
         {
            // put writes the byte as one character. 1090519140 has the top byte 65 and the low
            // bits 100, which gives A100.
            out.put(static_cast<Char>(static_cast<unsigned char>(prefix)));
            out << (value & number_mask);
         }
         else
            out << value;
      }
   }

   SharedPtr<CompBase> CompSerialNoDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompSerialNo(self)); }

   void CompSerialNo::format_wide(std::wostream &out, bool for_display) const
   {
      if(for_display)
         write_serial<std::wostream, wchar_t>(out, get_uint4());
      else
         CompScalar::format_wide(out, false);
   }

   void CompSerialNo::format(std::ostream &out, bool for_display) const
   {
      if(for_display)
         write_serial<std::ostream, char>(out, get_uint4());
      else
         CompScalar::format(out, false);
   }

   void CompSerialNo::input(std::istream &in, bool for_display)
   {
      if(!for_display)
      {
         CompScalar::input(in, false);
         return;
      }
      auto *buf = in.rdbuf();
      // The buffer is read directly so that the first character can be examined and put back; a
      // missing buffer counts as end of input.
      int c = buf == nullptr ? EOF : buf->sbumpc();
      while(c != EOF && Ascii::is_space(c))
         c = buf->sbumpc();
      if(c == EOF)
      {
         in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
         throw std::invalid_argument(get_name().c_str());
      }
      if(Ascii::is_digit(c))
      {
         // The digit belongs to the number, so it goes back before the base class parses. Such
         // text is the whole 32-bit value: 1090519140 is stored as the same number as A100.
         buf->sungetc();
         CompScalar::input(in, false);
         return;
      }
      std::uint32_t number = 0;
      in >> number;
      if(in.fail() || in.bad())
         throw std::invalid_argument(get_name().c_str());
      // The display form can show no more than 24 bits after a prefix.
      if(number > number_mask)
         throw std::out_of_range(get_name().c_str());
      std::uint32_t const prefix = static_cast<unsigned char>(c);
      // The range applies to the packed value, so "min" and "max" are compared with 1090519140 for
      // A100, not with 100.
      set_uint4((prefix << 24) | number);
   }
}
