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
      struct names_type
      {
         StrUni const read_only{ L"read-only" };
         StrUni const name{ L"name" };
         StrUni const id{ L"id" };
         StrUni const repeat_count{ L"repeat-count" };
         StrUni const default_value{ L"default" };
         StrUni const ignore_not_present{ L"ignore-not-present" };
         StrUni const displayable{ L"displayable" };
         StrUni const auto_refresh{ L"auto-refresh" };
         StrUni const include_after_commit{ L"include-after-commit" };
         StrUni const tab_name{ L"tab-name" };
         StrUni const sort_order{ L"sort-order" };
         StrUni const min_repeat_count{ L"min-repeat-count" };
         StrUni const ignore_summary{ L"ignore-summary" };
      };

      // made once: a library reads these for each of its settings
      names_type const &names()
      {
         static names_type const rtn;
         return rtn;
      }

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
      names_type const &n = names();
      read_only = read_flag(elem, n.read_only);
      name = attr_text(elem, n.name);
      identifier = read_uint2(elem, n.id);
      StrAsc const repeat_text = attr_text(elem, n.repeat_count);
      if(repeat_text.length() == 0)
         repeat_count = 1;
      else
      {
         repeat_count = leading_uint4(repeat_text);
         if(repeat_count == 0)
            throw MsgExcept("Invalid repeat count specified");
      }
      default_value = attr_text(elem, n.default_value);
      ignore_not_present = read_flag(elem, n.ignore_not_present);
      displayable = read_boolean(elem, n.displayable, displayable);
      auto_refresh = read_boolean(elem, n.auto_refresh, auto_refresh);
      include_after_commit = read_boolean(elem, n.include_after_commit, include_after_commit);
      if(elem.has_attribute(n.tab_name))
         tab_name = attr_text(elem, n.tab_name);
      if(elem.has_attribute(n.sort_order))
         sort_order = read_uint4(elem, n.sort_order);
      if(elem.has_attribute(n.min_repeat_count))
         min_repeat_count = read_uint4(elem, n.min_repeat_count);
      ignore_summary = read_boolean(elem, n.ignore_summary, ignore_summary);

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
