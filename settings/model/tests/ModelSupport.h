/*
 * Turns XML literals into model objects, and model objects back into std::string, which the tests
 * can compare and print. The setting helper goes through parse_xml, while device_desc hands the
 * raw text to DeviceDesc. The helpers keep no state between calls, and they are inline so that
 * several test sources can include them.
 */
#ifndef SETTINGS_MODEL_TESTS_MODELSUPPORT_H
#define SETTINGS_MODEL_TESTS_MODELSUPPORT_H

#include "settings/model/DeviceDesc.h"
#include "settings/model/Setting.h"
#include "settings/model/SettingCatalog.h"
#include "settings/model/SettingDesc.h"

#include "core/OStrAscStream.h"
#include "core/xml/Element.h"

#include <sstream>
#include <string>

namespace model_support
{
   using Qel::SharedPtr;
   using Qel::Prydon::DeviceDesc;
   using Qel::Prydon::Setting;
   using Qel::Prydon::SettingCatalog;
   using Qel::Prydon::SettingDesc;

   inline std::string text(Qel::StrAsc const &s)
   { return std::string(s.c_str(), s.length()); }

   inline SharedPtr<Qel::Xml::Element> parse_xml(std::string const &xml)
   {
      // The name "x" is only a placeholder: reading the input replaces it with the root element's
      // own name, which error messages then quote.
      SharedPtr<Qel::Xml::Element> elem(new Qel::Xml::Element(L"x"));
      std::istringstream in(xml);
      elem->input(in);
      return elem;
   }

   // The folder is the base to which relative help links are joined, for example "/lib" and
   // "help\s.html" give "/lib/help/s.html".
   inline SharedPtr<SettingDesc> setting_desc(std::string const &xml, std::string const &folder = "")
   {
      auto elem = parse_xml(xml);
      SharedPtr<SettingDesc> desc(new SettingDesc);
      desc->read_xml(*elem, folder.c_str());
      return desc;
   }

   inline SharedPtr<DeviceDesc> device_desc(std::string const &xml, std::string const &folder = "/lib")
   { return SharedPtr<DeviceDesc>(new DeviceDesc(xml.data(), xml.size(), folder.c_str())); }

   // A description file's text around a root's attributes and children.
   inline std::string device_xml(std::string const &attributes, std::string const &children = "")
   { return "<device-description device-type=\"7\" " + attributes + ">" + children + "</device-description>"; }

   inline std::string format(Setting const &setting, bool for_display)
   {
      Qel::OStrAscStream out;
      setting.format(out, for_display);
      return text(out.str());
   }

   // The components' plain texts, level by level: "1,2|3,4".
   inline std::string levels_of(Setting const &setting)
   {
      std::string rtn;
      bool first = true;
      std::uint32_t level = 0;
      for(auto it = setting.comps_begin(); it != setting.comps_end(); ++it)
      {
         // The separator goes in front of a component, so the first has none. With levels 0, 0, 1
         // the third differs from the stored 0 and gets "|". The stored level must therefore be
         // updated after this comparison.
         if(!first)
            rtn += (*it)->get_repeat_level() != level ? "|" : ",";
         level = (*it)->get_repeat_level();
         rtn += text((*it)->format_str());
         first = false;
      }
      return rtn;
   }
}

#endif
