#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPENUMDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPENUMDESC_H

#include "settings/components/settingcomp/DescBase.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <list>

namespace Qel::Prydon::SettingComp
{
   // The description of an enumerated component whose value has the width
   // of V: named items in document order; lookups take the first match.
   template <class V>
   class EnumDescBase: public DescBase
   {
   public:
      struct item_type
      {
         StrAsc name;
         V value;
         std::uint8_t min_minor;
      };
      typedef std::list<item_type> items_type;

      explicit EnumDescBase(std::uint32_t type_):
         DescBase(type_),
         case_sensitive(false)
      { }

      void read_xml(Xml::Element &elem, StrAsc const &folder) override;

      // For display the first item's name of that value, else the number.
      virtual void format_value_wide(std::wostream &out, V value, bool for_display) const;
      virtual void format_value(std::ostream &out, V value, bool for_display) const;

      // An item by name (display) or by number (plain) that the device's
      // minor version accepts; std::out_of_range with the name, or
      // Qel::MsgExcept "stream read error" for a number that does not read.
      virtual void input_value(std::istream &in, V &value, bool for_display, std::uint8_t minor_version) const;

      items_type const &get_items() const
      { return items; }
      bool get_case_sensitive() const
      { return case_sensitive; }

      // The first item of the value, null when there is none.
      item_type const *find_value(V value) const;

      // The value when an item has it and the minor version accepts it, else
      // std::out_of_range (the name).
      void check_value(V value, std::uint8_t minor_version) const;

   protected:
      items_type items;
      bool case_sensitive;
   };

   class CompEnumDesc: public EnumDescBase<std::uint8_t>
   {
   public:
      CompEnumDesc():
         EnumDescBase(type_enum)
      { }
      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
   };

   class CompEnumI4Desc: public EnumDescBase<std::int32_t>
   {
   public:
      CompEnumI4Desc():
         EnumDescBase(type_enumi4)
      { }
      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
   };

   class CompEnumI2Desc: public EnumDescBase<std::int16_t>
   {
   public:
      CompEnumI2Desc():
         EnumDescBase(type_enumi2)
      { }
      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
   };
}

#endif
