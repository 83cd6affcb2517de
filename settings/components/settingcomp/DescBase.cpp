#include "settings/components/settingcomp/DescBase.h"

#include "core/StrUni.h"
#include "core/xml/Element.h"

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      bool is_name(Xml::Element const &elem, wchar_t const *name)
      { return elem.get_name() == name; }

      // The character data of the first child of that name, added empty when
      // the element has none.
      StrAsc first_child_text(Xml::Element &elem, wchar_t const *name)
      { return elem.find_elem(name, 0, true)->get_cdata_str(); }
   }

   DescBase::DescBase(std::uint32_t type_):
      description_is_url(false),
      type(type_),
      read_only(false)
   { }

   void DescBase::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      // made once: a library reads these for every component
      static StrUni const name_name(L"name");
      static StrUni const prefix_name(L"format-prefix");
      static StrUni const postfix_name(L"format-postfix");
      static StrUni const read_only_name(L"read-only");
      static StrUni const href_name(L"href");
      name = attr_text(elem, name_name);
      format_prefix = attr_text(elem, prefix_name);
      format_postfix = attr_text(elem, postfix_name);
      read_only = read_optional_bool(elem, read_only_name);
      for(auto &child: elem)
      {
         if(is_name(*child, L"description"))
         {
            description = "<b>";
            description += name;
            description += "</b>\n<p>";
            description += child->get_cdata_str();
            description += "</p>";
         }
         else if(is_name(*child, L"description-url"))
         {
            // The library's files are found with "/" here; an href written
            // for the original platform may still use "\".
            StrAsc href = attr_text(*child, href_name);
            for(std::uint32_t i = 0; i < href.length(); ++i)
               if(href[i] == '\\')
                  href[i] = '/';
            description = folder;
            if(description.length() == 0 || description.last() != '/')
               description += '/';
            description += href;
            description_is_url = true;
         }
         else if(is_name(*child, L"enable-expr"))
            enable_expr = child->get_cdata_str();
      }
      rules.clear();
      for(auto &child: elem)
      {
         if(!is_name(*child, L"validate"))
            continue;
         for(auto &rule: *child)
         {
            if(!is_name(*rule, L"rule"))
               continue;
            rule_type entry;
            entry.predicate = first_child_text(*rule, L"predicate");
            entry.message = first_child_text(*rule, L"message");
            rules.push_back(entry);
         }
         break;
      }
   }

   bool read_optional_bool(Xml::Element &elem, StrUni const &name)
   {
      if(!elem.has_attribute(name))
         return false;
      return elem.get_attr_bool(name);
   }

   StrAsc attr_text(Xml::Element &elem, StrUni const &name)
   {
      StrAsc rtn;
      auto const it = elem.find_attribute(name);
      if(it != elem.attr_end())
         it->second.to_utf8(rtn);
      return rtn;
   }
}
