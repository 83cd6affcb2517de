/*
 * Supplies what the concrete setting components share: typed accessors that refuse by default, a
 * plain text form built on the virtual format and input, and the checked way to copy a value. A
 * component type overrides just the accessors it can honour. The derived class holds the value
 * itself, while the description, the changed flag and the device version live here.
 */
#include "settings/components/settingcomp/CompBase.h"

#include "core/IBuffStream.h"
#include "core/OStrAscStream.h"

#include <locale>
#include <stdexcept>

namespace Qel::Prydon::SettingComp
{
   // Version 255.255 stands until set_versions is called; with it no minimum minor version of an
   // enumeration item is too high.
   CompBase::CompBase(SharedPtr<DescBase> const &desc_):
      desc(desc_),
      changed(true),
      read_only(desc_->get_read_only()),
      repeat_level(0),
      major_version(255),
      minor_version(255)
   { }

   CompBase::~CompBase()
   { rules.clear(); }

   std::uint8_t CompBase::get_uint1() const
   { throw InvalidComponentConversion(); }

   void CompBase::set_uint1(std::uint8_t)
   { throw InvalidComponentConversion(); }

   std::int16_t CompBase::get_int2() const
   { throw InvalidComponentConversion(); }

   void CompBase::set_int2(std::int16_t)
   { throw InvalidComponentConversion(); }

   std::uint16_t CompBase::get_uint2() const
   { throw InvalidComponentConversion(); }

   void CompBase::set_uint2(std::uint16_t)
   { throw InvalidComponentConversion(); }

   std::int32_t CompBase::get_int4() const
   { throw InvalidComponentConversion(); }

   void CompBase::set_int4(std::int32_t)
   { throw InvalidComponentConversion(); }

   std::uint32_t CompBase::get_uint4() const
   { throw InvalidComponentConversion(); }

   void CompBase::set_uint4(std::uint32_t)
   { throw InvalidComponentConversion(); }

   float CompBase::get_float() const
   { throw InvalidComponentConversion(); }

   void CompBase::set_float(float)
   { throw InvalidComponentConversion(); }

   double CompBase::get_double() const
   { throw InvalidComponentConversion(); }

   void CompBase::set_double(double)
   { throw InvalidComponentConversion(); }

   StrAsc CompBase::format_str() const
   {
      OStrAscStream out;
      // A locale with digit grouping could otherwise write 1234 as 1,234.
      out.imbue(std::locale::classic());
      format(out, false);
      return out.str();
   }

   void CompBase::input_str(StrAsc const &text)
   {
      IBuffStream in(text.c_str(), text.length());
      input(in, false);
   }

   bool CompBase::is_read_only() const
   {
      // Either flag is enough, so set_read_only(false) cannot open a component whose description
      // is read-only.
      if(read_only)
         return true;
      return desc->get_read_only();
   }

   void CompBase::throw_unrelated()
   { throw std::invalid_argument("Cannot copy unrelated component types"); }

   void CompBase::copy_from(CompBase const &other)
   {
      if(desc.get_rep() != other.desc.get_rep())
         throw_unrelated();
      // A copy that throws leaves changed as it was, since the flag is set only afterwards.
      copy(other);
      changed = true;
   }
}
