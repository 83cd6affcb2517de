#include "settings/components/settingcomp/DescBase.h"

#include "core/CrtNumPut.h"
#include "core/IBuffStreamw.h"
#include "core/MsgExcept.h"
#include "core/StrUni.h"
#include "core/xml/Element.h"
#include "core/xml/NumberText.h"

#include <charconv>
#include <limits>
#include <type_traits>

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

      // Whether an href (with "/" separators) stays inside the folder it is
      // joined to: not absolute, and no ".." among its parts.
      bool stays_inside(StrAsc const &href)
      {
         if(href.length() > 0 && href[0] == '/')
            return false;
         std::uint32_t part_start = 0;
         for(std::uint32_t i = 0; i <= href.length(); ++i)
         {
            if(i < href.length() && href[i] != '/')
               continue;
            if(i - part_start == 2 && href[part_start] == '.' && href[part_start + 1] == '.')
               return false;
            part_start = i + 1;
         }
         return true;
      }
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
            StrAsc const text = child->get_cdata_str();
            description.clear();
            description.reserve(name.length() + text.length() + 15);
            description += "<b>";
            description += name;
            description += "</b>\n<p>";
            description += text;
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
            // A help file lies inside the library: an href that leaves it names none.
            if(!stays_inside(href))
               continue;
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
      StrUni value;
      if(elem.get_attr_value(name, value))
         value.to_utf8(rtn);
      return rtn;
   }

   template <class T>
   T attr_number(Xml::Element &elem, StrUni const &name)
   {
      StrUni value;
      T rtn = 0;
      if(elem.get_attr_value(name, value) && Xml::read_number(value.c_str(), value.length(), rtn))
         return rtn;
      throw elem.attribute_error(name);
   }

#define QEL_SETTINGCOMP_NUMBER(T)                                                                                     \
   template T attr_number<T>(Xml::Element &, StrUni const &);
   QEL_SETTINGCOMP_NUMBER(std::int8_t)
   QEL_SETTINGCOMP_NUMBER(std::uint8_t)
   QEL_SETTINGCOMP_NUMBER(std::int16_t)
   QEL_SETTINGCOMP_NUMBER(std::uint16_t)
   QEL_SETTINGCOMP_NUMBER(std::int32_t)
   QEL_SETTINGCOMP_NUMBER(std::uint32_t)
   QEL_SETTINGCOMP_NUMBER(std::int64_t)
   QEL_SETTINGCOMP_NUMBER(std::uint64_t)
   QEL_SETTINGCOMP_NUMBER(float)
   QEL_SETTINGCOMP_NUMBER(double)
#undef QEL_SETTINGCOMP_NUMBER
}
