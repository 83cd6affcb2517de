/*
 * Fills the list of setting descriptions from a catalog element and looks descriptions up in it.
 * read_xml walks the children in document order and hands the setting elements, its own and those
 * of an include file, to read_setting, which parses and appends them. Both searches run from the
 * front of the list, so the earlier of two matching entries wins.
 */
#include "settings/model/SettingCatalog.h"

#include "settings/model/ReadHelpers.h"

#include "core/OsException.h"
#include "core/StrUni.h"
#include "core/ifstream.h"
#include "core/xml/Element.h"

#include <utility>

namespace Qel::Prydon
{
   namespace
   {
      struct names_type
      {
         StrUni const major_version{ L"major-version" };
         StrUni const setting{ L"setting" };
         StrUni const include{ L"include" };
         StrUni const href{ L"href" };
      };

      names_type const &names()
      {
         static names_type const rtn;
         return rtn;
      }
   }

   SettingCatalog::SettingCatalog():
      major_version(0)
   { }

   SettingCatalog::~SettingCatalog() = default;

   void SettingCatalog::read_setting(Xml::Element &elem)
   {
      SharedPtr<SettingDesc> setting(make_shared_ptr<SettingDesc>());
      // Parsed before it joins the list: when this throws, the list keeps the settings read so far
      // and gets no half-filled one.
      setting->read_xml(elem, library_folder);
      settings.push_back(std::move(setting));
   }

   void SettingCatalog::read_xml(Xml::Element &elem, StrAsc const &library_folder_)
   {
      // Set before the loop, because read_setting and the include path both use the member.
      library_folder = library_folder_;
      // kept in eight bits: 260 is major version 4
      names_type const &n = names();
      major_version = std::uint8_t(ModelHelpers::read_uint2(elem, n.major_version));
      for(auto &child: elem)
      {
         if(child->get_name() == n.setting)
            read_setting(*child);
         else if(child->get_name() == n.include)
         {
            StrAsc const file_name = ModelHelpers::join_path(library_folder, ModelHelpers::attr_text(*child, n.href));
            Qel::ifstream in;
            ModelHelpers::open_library_file(in, file_name);
            Xml::Element include(L"settings-include");
            if(!in)
               throw Win32::OsException("Failed to open include file");
            include.input(in);
            // an include file includes nothing further
            for(auto &setting: include)
            {
               if(setting->get_name() == n.setting)
                  read_setting(*setting);
            }
         }
      }
   }

   SettingCatalog::iterator SettingCatalog::find_setting_id(std::uint16_t identifier)
   {
      for(auto it = settings.begin(); it != settings.end(); ++it)
      {
         if((*it)->get_identifier() == identifier)
            return it;
      }
      return settings.end();
   }

   SettingCatalog::iterator SettingCatalog::find_setting_name(StrAsc const &name, bool create)
   {
      for(auto it = settings.begin(); it != settings.end(); ++it)
      {
         if((*it)->get_name().compare(name, false) == 0)
            return it;
      }
      if(!create)
         return settings.end();
      // The list is in document order, not sorted by identifier, so the largest has to be searched
      // for: 3, 12 and 7 give 13 for the new setting, an empty list gives 1.
      std::uint16_t highest = 0;
      for(auto const &setting: settings)
      {
         if(setting->get_identifier() > highest)
            highest = setting->get_identifier();
      }
      // Built as an element and passed through read_setting, so the new description gets its
      // defaults and its component the same way as one from a file.
      Xml::Element elem(L"setting");
      elem.set_attr_str(name, L"name");
      elem.set_attr_uint2(std::uint16_t(highest + 1), L"id");
      auto comp = elem.add_element(L"string");
      comp->set_attr_str(name, L"name");
      comp->set_attr_str("100", L"length");
      read_setting(elem);
      // read_setting appends at the back, so the last entry is the new one.
      return std::prev(settings.end());
   }
}
