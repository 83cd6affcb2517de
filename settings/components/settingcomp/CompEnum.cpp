/*
 * Reads enumerated settings from XML and holds their values at one of three widths: an unsigned
 * byte, or a signed 16-bit or 32-bit number. The description keeps the items and does the lookups,
 * formatting and parsing; the component keeps the current value and hands it over with the
 * device's minor version. Text input, the setters and copy accept only a listed value which that
 * version allows, while bytes read from a message are stored unchecked.
 */
#include "settings/components/settingcomp/CompEnum.h"

#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/Conversions.h"

#include "settings/components/Message.h"

#include "core/MsgExcept.h"
#include "core/xml/Element.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <type_traits>

namespace Qel::Prydon::SettingComp
{
   template <class V>
   void EnumDescBase<V>::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      enum: std::uint32_t { case_sensitive_attr = common_attr_count };
      static AttributeNames const names(common_names(), { "case-sensitive" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      case_sensitive = attrs.boolean(case_sensitive_attr, false);
      static StrUni const item_name(L"item");
      enum: std::uint32_t { item_min_minor, item_name_attr, item_value };
      static AttributeNames const item_names{ "min-minor", "name", "value" };
      for(auto &child: elem)
      {
         if(!(child->get_name() == item_name))
            continue;
         AttributeReads const item_attrs(*child, item_names);
         item_type item;
         item.min_minor = 0;
         // Only one-byte items take a minimum minor version; at the other widths it stays 0, which
         // no device version falls below.
         if constexpr(std::is_same_v<V, std::uint8_t>)
         {
            if(item_attrs.has(item_min_minor))
               item.min_minor = item_attrs.number<std::uint8_t>(item_min_minor);
         }
         item.name = item_attrs.text(item_name_attr);
         // One-byte values are read as signed and kept as unsigned, so an item written as -1 is
         // stored as 255. Plain text input converts -1 in the same way and so finds that item.
         if constexpr(std::is_same_v<V, std::uint8_t>)
            item.value = static_cast<std::uint8_t>(item_attrs.number<std::int8_t>(item_value));
         else if constexpr(std::is_same_v<V, std::int32_t>)
            item.value = item_attrs.number<std::int32_t>(item_value);
         else
            item.value = item_attrs.number<std::int16_t>(item_value);
         items.push_back(item);
      }
   }

   template <class V>
   typename EnumDescBase<V>::item_type const *EnumDescBase<V>::find_value(V value) const
   {
      for(auto const &item: items)
         if(item.value == value)
            return &item;
      return nullptr;
   }

   template <class V>
   void EnumDescBase<V>::check_value(V value, std::uint8_t minor_version) const
   {
      // With min_minor 3, a device at minor version 2 is refused and one at 3 is accepted. Only
      // the first item of a value counts.
      item_type const *item = find_value(value);
      if(item == nullptr || item->min_minor > minor_version)
         throw std::out_of_range(name.c_str());
   }

   namespace
   {
      template <class Desc, class Out, class V>
      void write_value(Desc const &desc, Out &out, V value, bool for_display)
      {
         // The plain form skips the lookup, and a display value that no item has falls back to its
         // number. The cast matters for the one-byte width: on a narrow stream a std::uint8_t of
         // 65 would be written as the letter A.
         auto const *item = for_display ? desc.find_value(value) : nullptr;
         if(item != nullptr)
            out << item->name;
         else
            out << static_cast<std::int32_t>(value);
      }
   }

   template <class V>
   void EnumDescBase<V>::format_value_wide(std::wostream &out, V value, bool for_display) const
   { write_value(*this, out, value, for_display); }

   template <class V>
   void EnumDescBase<V>::format_value(std::ostream &out, V value, bool for_display) const
   { write_value(*this, out, value, for_display); }

   template <class V>
   void EnumDescBase<V>::input_value(std::istream &in, V &value, bool for_display, std::uint8_t minor_version) const
   {
      if(for_display)
      {
         StrAsc line;
         line.read_line(in);
         Conversions::trim(line);
         for(auto const &item: items)
         {
            if(item.name.compare(line.c_str(), line.length(), case_sensitive) == 0)
            {
               // The first name that matches decides: if it needs a newer version the input is
               // refused, without trying a later item of the same name.
               if(item.min_minor > minor_version)
                  throw std::out_of_range(name.c_str());
               value = item.value;
               return;
            }
         }
         throw std::out_of_range(name.c_str());
      }
      V candidate;
      if constexpr(std::is_same_v<V, std::uint8_t>)
      {
         // Read as a 16-bit number, because extracting into a std::uint8_t would take a single
         // character: "12" would give the code of "1".
         std::int16_t number;
         in >> number;
         if(in.fail() || in.bad())
            throw MsgExcept("stream read error");
         candidate = static_cast<std::uint8_t>(number);
      }
      else
      {
         // The wider read lets a number such as 40000 reach the range test of the two-byte width
         // and be refused by name, not as a stream read error.
         std::int32_t number;
         in >> number;
         if(in.fail() || in.bad())
            throw MsgExcept("stream read error");
         if constexpr(std::is_same_v<V, std::int16_t>)
         {
            // Must equal a 16-bit item value exactly.
            if(number < -32768 || number > 32767)
               throw std::out_of_range(name.c_str());
         }
         candidate = static_cast<V>(number);
      }
      check_value(candidate, minor_version);
      value = candidate;
   }

   SharedPtr<CompBase> CompEnumDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompEnum(self)); }

   SharedPtr<CompBase> CompEnumI4Desc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompEnumI4(self)); }

   SharedPtr<CompBase> CompEnumI2Desc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompEnumI2(self)); }

   template <class V, class Desc>
   EnumCompBase<V, Desc>::EnumCompBase(SharedPtr<DescBase> const &desc_):
      CompBase(desc_),
      value(0),
      typed_desc(desc_)
   {
      // A new component starts at the first item in document order, whatever minor version that
      // item asks for; without items it stays 0.
      if(!typed_desc->get_items().empty())
         value = typed_desc->get_items().front().value;
   }

   template <class V, class Desc>
   void EnumCompBase<V, Desc>::read(SharedPtr<Message> const &message)
   {
      // The temporary keeps the old value if the read throws. A value that no item has is accepted
      // here.
      V temp;
      message->read_bytes(&temp, sizeof temp, true);
      value = temp;
   }

   template <class V, class Desc>
   void EnumCompBase<V, Desc>::write(SharedPtr<Message> const &message)
   { message->add_bytes(&value, sizeof value, true); }

   template <class V, class Desc>
   void EnumCompBase<V, Desc>::format_wide(std::wostream &out, bool for_display) const
   { typed_desc->format_value_wide(out, value, for_display); }

   template <class V, class Desc>
   void EnumCompBase<V, Desc>::format(std::ostream &out, bool for_display) const
   { typed_desc->format_value(out, value, for_display); }

   template <class V, class Desc>
   void EnumCompBase<V, Desc>::input(std::istream &in, bool for_display)
   {
      V temp = value;
      typed_desc->input_value(in, temp, for_display, minor_version);
      value = temp;
      changed = true;
   }

   template <class V, class Desc>
   void EnumCompBase<V, Desc>::copy(CompBase const &other)
   {
      auto const *source = &copy_source<EnumCompBase>(other);
      // The test uses this component's own minor version, so a value the source holds may still be
      // refused here. changed is left to copy_from.
      typed_desc->check_value(source->value, minor_version);
      value = source->value;
   }

   template <class V, class Desc>
   void EnumCompBase<V, Desc>::store(V v)
   {
      typed_desc->check_value(v, minor_version);
      value = v;
      changed = true;
   }

   // The template members are defined in this source, so each width has to be instantiated here,
   // after those definitions; a further width needs its own two lines or it will not link.
   template class EnumDescBase<std::uint8_t>;
   template class EnumDescBase<std::int32_t>;
   template class EnumDescBase<std::int16_t>;
   template class EnumCompBase<std::uint8_t, CompEnumDesc>;
   template class EnumCompBase<std::int32_t, CompEnumI4Desc>;
   template class EnumCompBase<std::int16_t, CompEnumI2Desc>;

   std::uint8_t CompEnum::get_uint1() const
   { return value; }

   void CompEnum::set_uint1(std::uint8_t v)
   { store(v); }

   std::int16_t CompEnum::get_int2() const
   { return value; }

   void CompEnum::set_int2(std::int16_t v)
   {
      // The unsigned view catches negatives with the same comparison: -1 becomes 65535. The error
      // is std::range_error here, while store_byte throws std::out_of_range.
      if(static_cast<std::uint16_t>(v) > 255)
         throw std::range_error(get_name().c_str());
      store(static_cast<std::uint8_t>(v));
   }

   std::uint16_t CompEnum::get_uint2() const
   { return value; }

   void CompEnum::set_uint2(std::uint16_t v)
   { store_byte(v); }

   std::int32_t CompEnum::get_int4() const
   { return value; }

   void CompEnum::set_int4(std::int32_t v)
   { store_byte(static_cast<std::uint32_t>(v)); }

   std::uint32_t CompEnum::get_uint4() const
   { return value; }

   void CompEnum::set_uint4(std::uint32_t v)
   { store_byte(v); }

   void CompEnum::store_byte(std::uint32_t v)
   {
      // Tested before narrowing, since 256 would turn into 0 and might match an item. A negative
      // from set_int4 arrives as a huge number, -1 as 4294967295, and is refused too.
      if(v > 255)
         throw std::out_of_range(get_name().c_str());
      store(static_cast<std::uint8_t>(v));
   }

   float CompEnum::get_float() const
   { return value; }

   void CompEnum::set_float(float v)
   { set_int4(Conversions::saturate_integer<std::int32_t>(v)); }

   double CompEnum::get_double() const
   { return value; }

   void CompEnum::set_double(double v)
   { set_float(Conversions::to_float(v)); }

   void CompEnum::copy(CompBase const &other)
   {
      auto const *source = &copy_source<CompEnum>(other);
      // An unlisted value gets its own message before the base copy runs; a listed one that needs
      // a newer device is refused there with the component's name.
      if(typed_desc->find_value(source->value) == nullptr)
         throw std::out_of_range("Attempt to set undefined value");
      EnumCompBase::copy(other);
   }

   std::int32_t CompEnumI4::get_int4() const
   { return value; }

   void CompEnumI4::set_int4(std::int32_t v)
   { store(v); }

   std::int16_t CompEnumI2::get_int2() const
   { return value; }

   void CompEnumI2::set_int2(std::int16_t v)
   { store(v); }
}
