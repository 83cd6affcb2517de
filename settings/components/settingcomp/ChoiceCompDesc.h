#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_CHOICECOMPDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_CHOICECOMPDESC_H

#include "settings/components/settingcomp/StringCompDesc.h"

#include <cstdint>
#include <iosfwd>
#include <list>

namespace Qel::Prydon::SettingComp
{
   // A "choice": a string limited to the values of its items, each shown by
   // its name.
   class ChoiceCompDesc: public StringCompDesc
   {
   public:
      struct item_type
      {
         StrAsc name;
         StrAsc value;
         std::uint8_t min_minor;
      };
      typedef std::list<item_type> items_type;

      ChoiceCompDesc():
         StringCompDesc(type_choice)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
      void read_xml(Xml::Element &elem, StrAsc const &folder) override;

      // The name (display) or value of the item whose value is the text,
      // letter case ignored; nothing when none is.
      virtual void format_choice(std::ostream &out, StrAsc const &text, bool for_display) const;

      // One line naming an item by name (display) or value, case ignored;
      // text becomes the item's value. std::range_error (the name) when no
      // item matches.
      virtual void input_choice(std::istream &in, StrAsc &text, bool for_display) const;

      items_type const &get_items() const
      { return items; }

   protected:
      items_type items;
   };
}

#endif
