/*
 * Reads what all component descriptions have in common from their XML element: the shared
 * attributes, the help text or help file path, the enable expression and the validation rules.
 * read_xml looks the attributes up once and passes that look to read_common, which then walks the
 * children a single time. A derived reader with attributes of its own can make a larger look and
 * call read_common itself. The free functions at the end read single attributes without adding
 * absent ones to the element.
 */
#include "settings/components/settingcomp/DescBase.h"

#include "settings/components/settingcomp/AttributeReads.h"

#include "core/CrtNumPut.h"
#include "core/IBuffStreamw.h"
#include "core/MsgExcept.h"
#include "core/StrUni.h"
#include "core/Utf16.h"
#include "core/xml/Element.h"
#include "core/xml/NumberText.h"

#include <charconv>
#include <limits>
#include <type_traits>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      // The UTF-8 form of the text at the end of out, each unit encoded as
      // StrUni::to_utf8 encodes it; a help text is mostly ASCII.
      void append_utf8(StrAsc &out, StrUni const &text)
      {
         char piece[256];
         std::uint32_t used = 0;
         for(wchar_t const unit: text)
         {
            // Flushed while at least four bytes are still free, the longest UTF-8 form of one
            // character. With 252 bytes used the next unit still fits; with 253 it might not.
            if(used > sizeof(piece) - 4)
            {
               out.append(piece, used);
               used = 0;
            }
            if(static_cast<std::uint32_t>(unit) < 0x80)
               piece[used++] = static_cast<char>(unit);
            else
               used += encode_utf8_into(piece + used, static_cast<std::uint32_t>(unit));
         }
         out.append(piece, used);
      }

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
         // i runs one past the last character so that the final part is checked too. In "a/../b"
         // the part from 2 to 4 is ".." and the href is refused, while "a..b" is one part of four
         // characters and passes.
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

   // The order must follow the enum in the class, because the values are fetched by index:
   // "read-only" stands at 3, which is read_only_attr.
   AttributeNames const &DescBase::common_names()
   {
      // made once: a library reads these for every component
      static AttributeNames const names{ "name", "format-prefix", "format-postfix", "read-only" };
      return names;
   }

   void DescBase::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      AttributeReads const attrs(elem, common_names());
      read_common(elem, attrs, folder);
   }

   void DescBase::read_common(Xml::Element &elem, AttributeReads const &attrs, StrAsc const &folder)
   {
      static StrUni const description_name(L"description");
      static StrUni const description_url_name(L"description-url");
      static StrUni const enable_expr_name(L"enable-expr");
      static StrUni const validate_name(L"validate");
      static StrUni const rule_name(L"rule");
      static StrUni const href_name(L"href");
      // The name has to be read before the children are walked, since the description text built
      // there starts with it.
      attrs.text(name_attr, name);
      attrs.text(format_prefix_attr, format_prefix);
      attrs.text(format_postfix_attr, format_postfix);
      read_only = attrs.boolean(read_only_attr, false);
      // the first "validate" is read after the texts, found on the same walk
      Xml::Element *validate = nullptr;
      for(auto &child: elem)
      {
         StrUni const &child_name = child->get_name();
         if(child_name == validate_name)
         {
            if(validate == nullptr)
               validate = child.get_rep();
         }
         else if(child_name == description_name)
         {
            StrUni const &text = child->get_cdata_wstr();
            description.clear();
            // The 15 are the fixed pieces of markup: 3 + 8 + 4 bytes. Text that is not ASCII takes
            // more than one byte a unit and may still make the string grow.
            description.reserve(name.length() + text.length() + 15);
            description.append("<b>", 3);
            description.append(name);
            description.append("</b>\n<p>", 8);
            append_utf8(description, text);
            description.append("</p>", 4);
         }
         else if(child_name == description_url_name)
         {
            // The library's files are found with "/" here; an href written
            // for the original platform may still use "\".
            StrAsc href = attr_text(*child, href_name);
            // This must come before stays_inside, which splits at "/" only: "..\x" would otherwise
            // pass as a single harmless part.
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
         else if(child_name == enable_expr_name)
            enable_expr = child->get_cdata_str();
      }
      // Cleared before the early return, so that an element without "validate" ends up with no
      // rules, even if this object held some before.
      rules.clear();
      if(validate == nullptr)
         return;
      for(auto &rule: *validate)
      {
         // Other children of "validate" are skipped; the rules keep the order they have in the
         // element.
         if(!(rule->get_name() == rule_name))
            continue;
         rule_type entry;
         entry.predicate = first_child_text(*rule, L"predicate");
         entry.message = first_child_text(*rule, L"message");
         rules.push_back(entry);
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

// The template's body is visible only here, so each number type that other sources use needs its
// instantiation in this list; a type left out fails at link time.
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
