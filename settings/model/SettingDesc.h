#ifndef SETTINGS_MODEL_SETTINGDESC_H
#define SETTINGS_MODEL_SETTINGDESC_H

#include "settings/components/settingcomp/DescBase.h"
#include "settings/components/settingcomp/Factory.h"

#include "core/NodePool.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <list>

namespace Qel::Xml
{
   class Element;
}

namespace Qel::Prydon
{
   // One setting of a device as a "setting" element describes it: identifier,
   // name, repeat count, flags and the descriptions of its components. Complete
   // when read_xml returns and read-only afterwards; shared by every setting
   // made from it.
   class SettingDesc
   {
   public:
      typedef SharedPtr<SettingComp::DescBase> value_type;
      // The nodes come from NodePool: a library holds one a component.
      typedef std::list<value_type, NodeAllocator<value_type>> comps_type;
      typedef comps_type::iterator iterator;
      typedef comps_type::const_iterator const_iterator;

      SettingDesc();
      ~SettingDesc();
      SettingDesc(SettingDesc const &) = delete;
      SettingDesc &operator=(SettingDesc const &) = delete;

      // Reads the attributes, then one component description per child whose
      // name the factory knows (other children are skipped). The first
      // failure leaves with its exception.
      void read_xml(Xml::Element &elem, StrAsc const &library_folder);

      iterator comps_begin() { return comps.begin(); }
      iterator comps_end() { return comps.end(); }
      const_iterator comps_begin() const { return comps.begin(); }
      const_iterator comps_end() const { return comps.end(); }
      // The components of one repeat level.
      std::uint32_t comps_size() const { return std::uint32_t(comps.size()); }

      StrAsc const &get_name() const { return name; }
      std::uint16_t get_identifier() const { return identifier; }
      bool get_read_only() const { return read_only; }
      std::uint32_t get_repeat_count() const { return repeat_count; }
      StrAsc const &get_default_value() const { return default_value; }
      bool get_ignore_not_present() const { return ignore_not_present; }
      bool get_displayable() const { return displayable; }
      bool get_auto_refresh() const { return auto_refresh; }
      bool get_include_after_commit() const { return include_after_commit; }
      StrAsc const &get_tab_name() const { return tab_name; }
      std::uint32_t get_sort_order() const { return sort_order; }
      std::uint32_t get_min_repeat_count() const { return min_repeat_count; }
      bool get_ignore_summary() const { return ignore_summary; }

      // The help text of the component of that name (letter case ignored), of
      // the first one for an empty name. std::invalid_argument "Invalid
      // component name" when there is none.
      StrAsc const &get_comp_description(StrAsc const &comp_name) const;
      bool get_comp_description_is_url(StrAsc const &comp_name) const;

      // The one factory of the process. Install a derived one before the
      // first description is read; a null one makes the next read install a
      // plain factory again.
      static void set_factory(SharedPtr<SettingComp::Factory> const &factory);
      static SharedPtr<SettingComp::Factory> get_factory();

   private:
      SettingComp::DescBase const &find_comp(StrAsc const &comp_name) const;

      StrAsc name;
      std::uint16_t identifier;
      bool read_only;
      std::uint32_t repeat_count;
      StrAsc default_value;
      bool ignore_not_present;
      bool displayable;
      bool auto_refresh;
      comps_type comps;
      bool include_after_commit;
      StrAsc tab_name;
      std::uint32_t sort_order;
      std::uint32_t min_repeat_count;
      bool ignore_summary;
   };
}

#endif
