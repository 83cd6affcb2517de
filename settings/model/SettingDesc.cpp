/*
 * Turns one setting element into a description: first the attributes, then a component description
 * for each child the factory can make. Attributes are fetched by number from a name table made
 * once, and absent optional ones leave the constructor's values standing. The component factory
 * sits in one slot shared by the whole process, which set_factory replaces and read_xml fills when
 * it is empty. The component queries all go through find_comp.
 */
#include "settings/model/SettingDesc.h"

#include "settings/model/ReadHelpers.h"

#include "settings/components/settingcomp/AttributeReads.h"

#include "core/MsgExcept.h"
#include "core/StrUni.h"
#include "core/xml/Element.h"

#include <stdexcept>
#include <utility>

namespace Qel::Prydon
{
   namespace
   {
      // The attributes of a setting element, in reading order.
      namespace setting_attr
      {
         // Each value is the position of its name in setting_attribute_names, so a new attribute
         // must go into both lists at the same place. For example sort_order is 10, and
         // "sort-order" stands at index 10 there.
         enum: std::uint32_t
         {
            read_only,
            name,
            id,
            repeat_count,
            default_value,
            ignore_not_present,
            displayable,
            auto_refresh,
            include_after_commit,
            tab_name,
            sort_order,
            min_repeat_count,
            ignore_summary
         };
      }

      // made once: a library reads these for each of its settings
      SettingComp::AttributeNames const &setting_attribute_names()
      {
         static SettingComp::AttributeNames const rtn{ "read-only", "name", "id", "repeat-count", "default",
            "ignore-not-present", "displayable", "auto-refresh", "include-after-commit", "tab-name", "sort-order",
            "min-repeat-count", "ignore-summary" };
         return rtn;
      }

      SharedPtr<SettingComp::Factory> &component_factory()
      {
         // Made on first use, so a set_factory call from another source file's static
         // initialisation already finds it. It is handed out by reference because callers replace
         // what it holds.
         static SharedPtr<SettingComp::Factory> factory;
         return factory;
      }
   }

   // These values count for a description whose element leaves the optional attributes out;
   // displayable and include_after_commit are the two flags that start as true.
   SettingDesc::SettingDesc():
      identifier(0),
      read_only(false),
      repeat_count(1),
      ignore_not_present(false),
      displayable(true),
      auto_refresh(false),
      include_after_commit(true),
      sort_order(0),
      min_repeat_count(0),
      ignore_summary(false)
   { }

   SettingDesc::~SettingDesc() = default;

   void SettingDesc::read_xml(Xml::Element &elem, StrAsc const &library_folder)
   {
      // one look at the element's attributes, then each read in its order
      namespace a = setting_attr;
      SettingComp::AttributeReads const attrs(elem, setting_attribute_names());
      read_only = attrs.flag(a::read_only);
      name = attrs.text(a::name);
      identifier = attrs.number<std::uint16_t>(a::id);
      StrAsc const repeat_text = attrs.text(a::repeat_count);
      // A missing or empty attribute means one level, while a count that reads as 0 is refused, so
      // repeat_count is at least 1 once this step is passed.
      if(repeat_text.length() == 0)
         repeat_count = 1;
      else
      {
         repeat_count = ModelHelpers::leading_uint4(repeat_text);
         if(repeat_count == 0)
            throw MsgExcept("Invalid repeat count specified");
      }
      default_value = attrs.text(a::default_value);
      ignore_not_present = attrs.flag(a::ignore_not_present);
      // The present value goes in as the fallback, which here is still the constructor's: true for
      // displayable, false for auto_refresh.
      displayable = attrs.boolean(a::displayable, displayable);
      auto_refresh = attrs.boolean(a::auto_refresh, auto_refresh);
      include_after_commit = attrs.boolean(a::include_after_commit, include_after_commit);
      if(attrs.has(a::tab_name))
         tab_name = attrs.text(a::tab_name);
      if(attrs.has(a::sort_order))
         sort_order = attrs.number<std::uint32_t>(a::sort_order);
      if(attrs.has(a::min_repeat_count))
         min_repeat_count = attrs.number<std::uint32_t>(a::min_repeat_count);
      ignore_summary = attrs.boolean(a::ignore_summary, ignore_summary);

      SharedPtr<SettingComp::Factory> &factory = component_factory();
      // The plain factory is stored in the shared slot, so later descriptions use the same one
      // until set_factory replaces it.
      if(factory.get_rep() == nullptr)
         factory.bind(new SettingComp::Factory);
      // a factory replaced while this runs must live until the loop is done
      SharedPtr<SettingComp::Factory> const used(factory);
      for(auto &child: elem)
      {
         SharedPtr<SettingComp::DescBase> comp(used->create_desc(child->get_name()));
         if(comp.get_rep() == nullptr)
            continue;
         // Read before it is appended, so a component that throws is not left in the list; those
         // before it stay.
         comp->read_xml(*child, library_folder);
         comps.push_back(std::move(comp));
      }
   }

   SettingComp::DescBase const &SettingDesc::find_comp(StrAsc const &comp_name) const
   {
      // An empty name matches at the first pass of the loop, so it throws only when the setting
      // has no components. The reference returned points into this description and is good only
      // while that lives.
      for(auto const &comp: comps)
      {
         if(comp_name.length() == 0 || comp->get_name().compare(comp_name, false) == 0)
            return *comp;
      }
      throw std::invalid_argument("Invalid component name");
   }

   StrAsc const &SettingDesc::get_comp_description(StrAsc const &comp_name) const
   { return find_comp(comp_name).get_description(); }

   bool SettingDesc::get_comp_description_is_url(StrAsc const &comp_name) const
   { return find_comp(comp_name).get_description_is_url(); }

   void SettingDesc::set_factory(SharedPtr<SettingComp::Factory> const &factory)
   { component_factory() = factory; }

   SharedPtr<SettingComp::Factory> SettingDesc::get_factory()
   { return component_factory(); }
}
