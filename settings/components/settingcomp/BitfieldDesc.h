#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_BITFIELDDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_BITFIELDDESC_H

#include "settings/components/settingcomp/DescBase.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // The description of one field of 0 to 31 bits of a packed word.
   class BitfieldDesc: public DescBase
   {
   public:
      BitfieldDesc():
         DescBase(type_bitfield),
         size(0),
         max_value(0),
         reverse(false),
         hidden(false)
      { }

      // Makes the field, joining the run of previous when that is a field.
      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;

      // "size" is required; above 31: std::out_of_range "unsupported
      // bitfield size".
      void read_xml(Xml::Element &elem, StrAsc const &folder) override;

      bool has_range() const override
      { return true; }
      void format_max(std::ostream &out) const override;
      void format_min(std::ostream &out) const override;

      std::uint32_t get_size() const
      { return size; }
      std::uint32_t get_max_value() const
      { return max_value; }
      bool get_reverse() const
      { return reverse; }
      bool get_hidden() const
      { return hidden; }

   protected:
      std::uint32_t size;
      std::uint32_t max_value;
      bool reverse;
      bool hidden;
   };
}

#endif
