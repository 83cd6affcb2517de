#include "settings/model/SettingDesc.h"

#include "settings/model/ReadHelpers.h"

#include "core/MsgExcept.h"
#include "core/StrUni.h"
#include "core/xml/Element.h"

#include <stdexcept>

namespace Qel::Prydon
{
   namespace
   {
      SharedPtr<SettingComp::Factory> &component_factory()
      {
         static SharedPtr<SettingComp::Factory> factory;
         return factory;
      }
   }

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
      using namespace ModelHelpers;
      read_only = read_flag(elem, L"read-only");
      name = elem.get_attr_str(L"name");
      identifier = elem.get_attr_uint2(L"id");
      StrAsc const repeat_text = elem.get_attr_str(L"repeat-count");
      if(repeat_text.length() == 0)
         repeat_count = 1;
      else
      {
         repeat_count = leading_uint4(repeat_text);
         if(repeat_count == 0)
            throw MsgExcept("Invalid repeat count specified");
      }
      default_value = elem.get_attr_str(L"default");
      ignore_not_present = read_flag(elem, L"ignore-not-present");
      displayable = read_boolean(elem, L"displayable", displayable);
      auto_refresh = read_boolean(elem, L"auto-refresh", auto_refresh);
      include_after_commit = read_boolean(elem, L"include-after-commit", include_after_commit);
      if(elem.has_attribute(L"tab-name"))
         tab_name = elem.get_attr_str(L"tab-name");
      if(elem.has_attribute(L"sort-order"))
         sort_order = elem.get_attr_uint4(L"sort-order");
      if(elem.has_attribute(L"min-repeat-count"))
         min_repeat_count = elem.get_attr_uint4(L"min-repeat-count");
      ignore_summary = read_boolean(elem, L"ignore-summary", ignore_summary);

      SharedPtr<SettingComp::Factory> &factory = component_factory();
      if(factory.get_rep() == nullptr)
         factory.bind(new SettingComp::Factory);
      // a factory replaced while this runs must live until the loop is done
      SharedPtr<SettingComp::Factory> const used(factory);
      for(auto &child: elem)
      {
         SharedPtr<SettingComp::DescBase> comp(used->create_desc(child->get_name()));
         if(comp.get_rep() == nullptr)
            continue;
         comp->read_xml(*child, library_folder);
         comps.push_back(comp);
      }
   }

   SettingComp::DescBase const &SettingDesc::find_comp(StrAsc const &comp_name) const
   {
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
