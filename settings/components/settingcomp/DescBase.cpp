#include "settings/components/settingcomp/DescBase.h"

#include "core/CrtNumPut.h"
#include "core/IBuffStreamw.h"
#include "core/MsgExcept.h"
#include "core/StrUni.h"
#include "core/xml/Element.h"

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

   namespace
   {
      bool is_space(wchar_t c)
      { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

      bool is_digit(wchar_t c)
      { return c >= L'0' && c <= L'9'; }

      // What the stream gives for the text: the measure of every case the
      // quick paths leave to it.
      template <class T>
      bool stream_number(wchar_t const *text, std::size_t length, T &value)
      {
         using read_type = std::conditional_t<std::is_same_v<T, std::int8_t>, std::int16_t,
            std::conditional_t<std::is_same_v<T, std::uint8_t>, std::uint16_t, T>>;
         IBuffStreamw in(text, length);
         in.imbue(crt_classic_locale());
         read_type read = 0;
         in >> read;
         if(in.fail())
            return false;
         value = static_cast<T>(read);
         return true;
      }

      // The characters the stream takes for a number, as plain ones: false
      // when there are more than fit (the stream then decides).
      template <std::size_t size>
      bool copy_run(wchar_t const *begin, wchar_t const *end, char (&out)[size], std::size_t &count)
      {
         count = static_cast<std::size_t>(end - begin);
         if(count > size)
            return false;
         for(std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<char>(begin[i]);
         return true;
      }
   }

   template <class T>
   bool read_number(wchar_t const *text, std::size_t length, T &value)
   {
      wchar_t const *pos = text;
      wchar_t const *const end = text + length;
      while(pos != end && is_space(*pos))
         ++pos;
      wchar_t const *const start = pos;
      char run[40];
      std::size_t count = 0;
      if constexpr(std::is_floating_point_v<T>)
      {
         // sign, digits, one point, digits, an exponent after a digit with its sign
         if(pos != end && (*pos == L'+' || *pos == L'-'))
            ++pos;
         bool digits = false, point = false, exponent = false;
         while(pos != end)
         {
            if(is_digit(*pos))
               digits = true;
            else if(*pos == L'.' && !point && !exponent)
               point = true;
            else if((*pos == L'e' || *pos == L'E') && digits && !exponent)
            {
               exponent = true;
               if(pos + 1 != end && (pos[1] == L'+' || pos[1] == L'-'))
                  ++pos;
            }
            else
               break;
            ++pos;
         }
         if(copy_run(start, pos, run, count))
         {
            char const *first = run;
            if(count > 0 && *first == '+')
               ++first;
            T converted = 0;
            auto const [stop, error] = std::from_chars(first, run + count, converted, std::chars_format::general);
            if(error == std::errc() && stop == run + count)
            {
               value = converted;
               return true;
            }
         }
      }
      else if constexpr(sizeof(T) == 1)
      {
         using read_type = std::conditional_t<std::is_signed_v<T>, std::int16_t, std::uint16_t>;
         read_type read = 0;
         if(!read_number(text, length, read))
            return false;
         value = static_cast<T>(read);
         return true;
      }
      else
      {
         // [+|-]digits; a "-" before an unsigned number goes to the stream
         bool plus = false;
         if(pos != end && *pos == L'+')
         {
            plus = true;
            ++pos;
         }
         else if(pos != end && *pos == L'-' && std::is_signed_v<T>)
            ++pos;
         wchar_t const *const first_digit = pos;
         while(pos != end && is_digit(*pos))
            ++pos;
         if(pos != first_digit && copy_run(plus ? first_digit : start, pos, run, count))
         {
            T converted = 0;
            auto const [stop, error] = std::from_chars(run, run + count, converted);
            if(error == std::errc() && stop == run + count)
            {
               value = converted;
               return true;
            }
            // too large: the stream fails as well
            if(error == std::errc::result_out_of_range)
               return false;
         }
      }
      return stream_number(text, length, value);
   }

   template <class T>
   T attr_number(Xml::Element &elem, StrUni const &name)
   {
      StrUni value;
      T rtn = 0;
      if(elem.get_attr_value(name, value) && read_number(value.c_str(), value.length(), rtn))
         return rtn;
      StrAsc message("Failed to get attribute \"");
      message += name.to_utf8();
      message += "\" from element \"";
      message += elem.get_name().to_utf8();
      message += "\"";
      throw MsgExcept(message);
   }

#define QEL_SETTINGCOMP_NUMBER(T)                                                                                     \
   template bool read_number<T>(wchar_t const *, std::size_t, T &);                                                   \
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
