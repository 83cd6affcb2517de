#ifndef SETTINGS_MODEL_SETTINGCATALOG_H
#define SETTINGS_MODEL_SETTINGCATALOG_H

#include "settings/model/SettingDesc.h"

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
   // The setting descriptions of one major version of one device, in document
   // order with the settings of an include file where its "include" stood.
   // Complete when read_xml returns; afterwards only find_setting_name with
   // the create flag changes it, by appending.
   class SettingCatalog
   {
   public:
      typedef SharedPtr<SettingDesc> value_type;
      // The nodes come from NodePool: a library holds one a setting.
      typedef std::list<value_type, NodeAllocator<value_type>> settings_type;
      typedef settings_type::iterator iterator;
      typedef settings_type::const_iterator const_iterator;

      SettingCatalog();
      ~SettingCatalog();
      SettingCatalog(SettingCatalog const &) = delete;
      SettingCatalog &operator=(SettingCatalog const &) = delete;

      // Reads the "setting-catalog" element; an include's href names a file
      // relative to the library folder.
      void read_xml(Xml::Element &elem, StrAsc const &library_folder);

      iterator begin() { return settings.begin(); }
      iterator end() { return settings.end(); }
      const_iterator begin() const { return settings.begin(); }
      const_iterator end() const { return settings.end(); }
      std::uint32_t size() const { return std::uint32_t(settings.size()); }

      std::uint8_t get_major_version() const { return major_version; }
      StrAsc const &get_library_folder() const { return library_folder; }

      // The first description with the identifier, or end.
      iterator find_setting_id(std::uint16_t identifier);

      // The first description of the name (letter case ignored). With create
      // set, an unknown name gets a new description appended: the next
      // identifier after the largest, one string component of length 100.
      iterator find_setting_name(StrAsc const &name, bool create = false);

   private:
      void read_setting(Xml::Element &elem);

      settings_type settings;
      std::uint8_t major_version;
      StrAsc library_folder;
   };
}

#endif
