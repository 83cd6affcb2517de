#include "settings/components/settingcomp/StringComp.h"

#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/ChoiceComp.h"
#include "settings/components/settingcomp/Conversions.h"

#include "settings/components/Message.h"

#include "core/IBuffStream.h"
#include "core/NumberText.h"
#include "core/OStrAscStream.h"
#include "core/xml/Element.h"

#include <istream>
#include <locale>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      // The text read as a decimal number of T with the classic locale;
      // InvalidComponentConversion when it does not read.
      template <class T>
      T number_of(StrAsc const &text)
      {
         IBuffStream in(text.c_str(), text.length());
         in.imbue(std::locale::classic());
         T value;
         in >> value;
         if(in.fail() || in.bad())
            throw InvalidComponentConversion();
         return value;
      }

      template <class T>
      StrAsc decimal_of(T value)
      {
         OStrAscStream out;
         out.imbue(std::locale::classic());
         out << value;
         return out.str();
      }

      StrAsc floating_text_of(double value)
      {
         OStrAscStream out;
         out.imbue(std::locale::classic());
         format_float(out, value, 7);
         return out.str();
      }
   }

   SharedPtr<CompBase> StringCompDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new StringComp(self)); }

   void StringCompDesc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      enum: std::uint32_t { length_attr = common_attr_count, validate_attr, multi_line_attr, password_attr, browse_attr };
      static AttributeNames const names(common_names(), { "length", "validate", "multi-line", "password", "browse" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      length = attrs.number<std::uint32_t>(length_attr);
      validate = attrs.text(validate_attr);
      multi_line = attrs.boolean(multi_line_attr, false);
      password = attrs.boolean(password_attr, false);
      browse = attrs.boolean(browse_attr, false);
   }

   bool StringCompDesc::check(StrAsc const &text) const
   {
      if(text.length() > length)
         return false;
      if(validate.length() == 0)
         return true;
      std::regex const pattern(std::string(validate.c_str(), validate.length()), std::regex::ECMAScript);
      return std::regex_match(text.c_str(), text.c_str() + text.length(), pattern);
   }

   SharedPtr<CompBase> ChoiceCompDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new ChoiceComp(self)); }

   void ChoiceCompDesc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      StringCompDesc::read_xml(elem, folder);
      static StrUni const item_name(L"item");
      static AttributeNames const names{ "name", "value", "min-minor" };
      for(auto &child: elem)
      {
         if(!(child->get_name() == item_name))
            continue;
         AttributeReads const attrs(*child, names);
         item_type item;
         item.name = attrs.text(0);
         item.value = attrs.text(1);
         item.min_minor = 0;
         if(attrs.has(2))
            item.min_minor = attrs.number<std::uint8_t>(2);
         items.push_back(item);
      }
   }

   void ChoiceCompDesc::format_choice(std::ostream &out, StrAsc const &text, bool for_display) const
   {
      for(auto const &item: items)
      {
         if(item.value.compare(text.c_str(), text.length(), false) == 0)
         {
            out << (for_display ? item.name : item.value);
            return;
         }
      }
   }

   void ChoiceCompDesc::input_choice(std::istream &in, StrAsc &text, bool for_display) const
   {
      StrAsc line;
      line.read_line(in);
      for(auto const &item: items)
      {
         StrAsc const &key = for_display ? item.name : item.value;
         if(key.compare(line.c_str(), line.length(), false) == 0)
         {
            text = item.value;
            return;
         }
      }
      throw std::range_error(name.c_str());
   }

   StringComp::StringComp(SharedPtr<DescBase> const &desc_):
      CompBase(desc_),
      string_desc(desc_)
   { }

   void StringComp::read(SharedPtr<Message> const &message)
   { message->read_str(text); }

   void StringComp::write(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      std::uint32_t const length = string_desc->get_length();
      if(length > 0 && text.length() > length)
         text.cut(Conversions::utf8_cut_length(text, length - 1));
      m.add_str(text.c_str());
   }

   void StringComp::format_wide(std::wostream &out, bool for_display) const
   {
      out << text;
      if(!for_display)
         out << L'\n';
   }

   void StringComp::format(std::ostream &out, bool for_display) const
   {
      out << text;
      if(!for_display)
         out << '\n';
   }

   void StringComp::input(std::istream &in, bool)
   {
      StrAsc temp;
      if(string_desc->get_multi_line())
      {
         Conversions::read_rest(in, temp, UINT32_MAX);
         Conversions::trim_right(temp);
      }
      else
         temp.read_line(in);
      if(!string_desc->check(temp))
         throw std::invalid_argument(get_name().c_str());
      text = temp;
      changed = true;
   }

   std::uint8_t StringComp::get_uint1() const
   {
      std::int32_t const value = number_of<std::int32_t>(text);
      if(value < 0 || value > 255)
         throw InvalidComponentConversion();
      return static_cast<std::uint8_t>(value);
   }

   void StringComp::set_uint1(std::uint8_t v)
   { input_str(decimal_of(static_cast<std::uint32_t>(v))); }

   std::int16_t StringComp::get_int2() const
   { return number_of<std::int16_t>(text); }

   void StringComp::set_int2(std::int16_t v)
   { input_str(decimal_of(v)); }

   std::uint16_t StringComp::get_uint2() const
   { return number_of<std::uint16_t>(text); }

   void StringComp::set_uint2(std::uint16_t v)
   { input_str(decimal_of(v)); }

   std::int32_t StringComp::get_int4() const
   { return number_of<std::int32_t>(text); }

   void StringComp::set_int4(std::int32_t v)
   { input_str(decimal_of(v)); }

   void StringComp::set_uint4(std::uint32_t v)
   { input_str(decimal_of(v)); }

   float StringComp::get_float() const
   { return Conversions::to_float(get_double()); }

   void StringComp::set_float(float v)
   { input_str(floating_text_of(v)); }

   double StringComp::get_double() const
   { return parse_double(text.c_str(), std::locale::classic(), true); }

   void StringComp::set_double(double v)
   { input_str(floating_text_of(v)); }

   StrAsc StringComp::format_str() const
   { return text; }

   void StringComp::input_str(StrAsc const &text_)
   {
      text = text_;
      changed = true;
   }

   void StringComp::copy(CompBase const &other)
   {
      auto const *source = &copy_source<StringComp>(other);
      text = source->text;
   }

   ChoiceComp::ChoiceComp(SharedPtr<DescBase> const &desc_):
      StringComp(desc_),
      choice_desc(desc_)
   {
      if(!choice_desc->get_items().empty())
         text = choice_desc->get_items().front().value;
   }

   void ChoiceComp::format(std::ostream &out, bool for_display) const
   { choice_desc->format_choice(out, text, for_display); }

   void ChoiceComp::input(std::istream &in, bool for_display)
   {
      StrAsc temp = text;
      choice_desc->input_choice(in, temp, for_display);
      text = temp;
      changed = true;
   }
}
